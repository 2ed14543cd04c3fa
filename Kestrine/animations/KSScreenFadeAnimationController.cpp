/*
 * Runs a fade-out as two parallel animations, the backlight ramp and the black overlay; the first
 * to finish ends the fade. Both ends, and an interruption, lead to the same handler, which
 * detaches the overlay, runs the caller's completion and drops the window. A token raised for each
 * fade lets the callbacks of a replaced fade recognise that they are stale. A completion can start
 * a new fade from inside these calls, so the handler clears its state before running it.
 */
#include "animations/KSScreenFadeAnimationController.h"

#include "backlight/KSBacklightController.h"
#include "core/KSActiveInterfaceOrientationFollowingWindow.h"
#include "settings/KSFadeAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <utility>

namespace {

// A fade-out darkens every other window of the shell, alerts and HUDs included.
constexpr TKWindowLevel kFadeOutWindowLevel = TKWindowLevelAlert + 2;

} // namespace

std::shared_ptr<KSScreenFadeAnimationController> KSScreenFadeAnimationController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSScreenFadeAnimationController>::get(
        [] { return std::make_shared<KSScreenFadeAnimationController>(); });
}

std::shared_ptr<KSScreenFadeAnimationController> KSScreenFadeAnimationController::sharedInstanceIfExists() {
    return SharedInstance<KSScreenFadeAnimationController>::ifExists();
}

// Takes a window that is still up off the screen. The pending completion is not run, and the
// callbacks that end a fade hold only weak references, so they do nothing afterwards.
KSScreenFadeAnimationController::~KSScreenFadeAnimationController() {
    if (_fadeWindow) {
        _fadeWindow->setHidden(true);
    }
}

double KSScreenFadeAnimationController::backlightFadeDurationForSourceIsFadeIn(KSBacklightChangeSource source,
                                                                               bool isFadeIn) {
    const auto settings = KSPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings();
    double speed =
        source == KSBacklightChangeSourceLiftToWake ? settings->speedMultiplierForLiftToWake() : 1.0;
    if (isFadeIn) {
        speed *= settings->speedMultiplierForFadeIn();
    }
    // The speeds multiply and then divide the duration, so neither may be 0. A base of 0.6 s with
    // multipliers of 2 for lift to wake and 1.5 for fade-in gives 0.6 / 3 = 0.2 s.
    return settings->backlightFadeDuration() / speed;
}

void KSScreenFadeAnimationController::fadeOutForSourceCompletion(KSBacklightChangeSource source,
                                                                 std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // The caller of a fade-out that this one replaces learns that it ended.
    // Swapped in first, so a fade-out that this completion starts replaces this one in turn.
    if (const auto replaced = std::exchange(_fadeOutCompletionBlock, std::move(completion))) {
        replaced();
    }
    _createFadeWindowIfNecessary();
    _overlayView->setFrame(_fadeWindow->bounds());
    if (_overlayView->superview() != _fadeWindow) {
        _fadeWindow->addSubview(_overlayView);
    }
    // The overlay is reused and a finished fade leaves it at alpha 1, so each fade starts it from
    // clear again.
    _overlayView->setAlpha(0);
    // Both fields are set before the animations start, because starting them reads the source and
    // gives up unless a fade counts as in progress.
    _animatingForFadeOut = true;
    _lastBacklightChangeSource = source;
    _startFadeOutAnimations();
}

bool KSScreenFadeAnimationController::interruptFadeOutIfNeeded() {
    KS_ASSERT_MAIN_THREAD();
    if (!isFadeOutAnimationInProgress()) {
        return false;
    }
    // The caller's completion has run by the time this returns.
    _cleanUpInterruptedFadeOut();
    return true;
}

// The overlay is made once and kept; the window goes when a fade ends, unless another fade has
// taken it over.
void KSScreenFadeAnimationController::_createFadeWindowIfNecessary() {
    if (!_overlayView) {
        _overlayView = std::make_shared<TKView>(TKScreen::mainScreen()->bounds());
        _overlayView->setBackgroundColor(TKColor::blackColor());
        _overlayView->setUserInteractionEnabled(false);
        _overlayView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    }
    if (_fadeWindow) {
        return;
    }
    _fadeWindow = KSActiveInterfaceOrientationFollowingWindow::withScreenDebugName(nullptr, kFadeWindowName);
    _fadeWindow->setBackgroundColor(TKColor::clearColor());
    _fadeWindow->setUserInteractionEnabled(false);
    _fadeWindow->setWindowLevel(kFadeOutWindowLevel);
    _fadeWindow->setHidden(false);
}

void KSScreenFadeAnimationController::_startFadeOutAnimations() {
    const std::uint32_t token = ++_animationToken;
    const KSBacklightChangeSource source = _lastBacklightChangeSource;
    std::weak_ptr<KSScreenFadeAnimationController> weakSelf = sharedFromThis<KSScreenFadeAnimationController>();

    KSBacklightController::sharedInstance()->animateBacklightToFactor(
        0.0F, backlightFadeDurationForSourceIsFadeIn(source, false), source, [weakSelf, token] {
            // Once the backlight is off there is nothing left to see: the fade is done.
            const auto self = weakSelf.lock();
            if (self && token == self->_animationToken && self->isFadeOutAnimationInProgress() &&
                !KSBacklightController::sharedInstance()->screenIsOn()) {
                self->_cleanUpInterruptedFadeOut();
            }
        });
    // The callback above can run inside the call, and the completion it triggers may start a newer
    // fade; in both cases the overlay must not be animated for this one.
    if (token != _animationToken || !isFadeOutAnimationInProgress()) {
        // The backlight was off already: the fade ended before it began.
        return;
    }

    _animatingOverlay = true;
    const auto overlay = _overlayView;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        backlightFadeDurationForSourceIsFadeIn(source, false), 0, TKViewAnimationOptionBeginFromCurrentState,
        [overlay] { overlay->setAlpha(1); },
        [weakSelf, token](bool) {
            // The finished flag is ignored: an overlay animation cut short under the current token
            // ends the fade just as a full one does.
            const auto self = weakSelf.lock();
            if (!self || token != self->_animationToken) {
                return;
            }
            self->_animatingOverlay = false;
            self->_handleFadeOutCompletionIfNecessary();
        });
}

void KSScreenFadeAnimationController::_handleFadeOutCompletionIfNecessary() {
    // A missing window means that the fade has ended already, so a second call for the same fade
    // does nothing.
    if (_animatingOverlay || !_fadeWindow) {
        return;
    }
    _overlayView->removeFromSuperview();
    // Cleared before the completion runs, so finding it set afterwards means that a new fade has
    // begun.
    _animatingForFadeOut = false;
    _runFadeOutCompletion();
    // The completion may have started another fade-out in the same window.
    if (!_animatingForFadeOut) {
        _tearDownFadeWindow();
    }
}

void KSScreenFadeAnimationController::_cleanUpInterruptedFadeOut() {
    const std::uint32_t token = _animationToken;
    // Cleared first, or the handler would take the overlay as still animating and leave the fade
    // unfinished.
    _animatingOverlay = false;
    _overlayView->layer()->removeAllAnimations();
    // The removed animation's completion may have ended this fade, and even
    // started the next one, already.
    if (token == _animationToken) {
        _handleFadeOutCompletionIfNecessary();
    }
}

void KSScreenFadeAnimationController::_runFadeOutCompletion() {
    if (!_fadeOutCompletionBlock) {
        return;
    }
    // Taken out before it runs, so it runs once even if it starts another fade-out.
    const auto completion = std::move(_fadeOutCompletionBlock);
    _fadeOutCompletionBlock = nullptr;
    completion();
}

void KSScreenFadeAnimationController::_tearDownFadeWindow() {
    _fadeWindow->setHidden(true);
    _fadeWindow.reset();
}
