/*
 * Slides a view into or out of sight over the lock screen by moving the window it is seen through,
 * not the view itself. A transition puts the view into the clipping view, arranges the status
 * bars, then hands the caller's animator a stepper that places everything for an offset and a
 * completion that cleans up. Offsets run from 0, nothing shown, to minus the lock screen's height,
 * all shown. Steppers and completions may outlive the controller, so they reach it through a
 * shared slot that the destructor empties.
 */
#include "legacylock/KSLockScreenClippedSlideController.h"

#include "legacylock/KSLockScreenView.h"
#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"

#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKView.h"

#include <string>

namespace {

constexpr unsigned kFullScreenAlertAnimationLevel = 5;
constexpr const char* kClassName = "KSLockScreenClippedSlideController";

double applicationStatusBarHeight() {
    // The portrait height is used whatever the current orientation.
    const auto& bar = TKStatusBar::applicationStatusBar();
    return TKStatusBar::heightForStyleOrientation(bar.style(), TKInterfaceOrientation::Portrait);
}

void removeFromSuperviewIfNeeded(const std::shared_ptr<TKView>& view) {
    if (view && view->superview())
        view->removeFromSuperview();
}

} // namespace

KSLockScreenClippedSlideController::KSLockScreenClippedSlideController(
    std::shared_ptr<KSLockScreenViewControllerBase> lockScreenViewController)
    : _lockscreenVC(std::move(lockScreenViewController)),
      _alive(std::make_shared<KSLockScreenClippedSlideController*>(this)) {
    const auto view = _lockscreenVC->view();
    _clippingView = std::make_shared<TKView>(view->bounds());
    _clippingView->setClipsToBounds(true);
    view->addSubview(_clippingView);
}

// The slot is emptied first, so a stepper or completion still held by an animation finds null and
// does nothing from here on.
KSLockScreenClippedSlideController::~KSLockScreenClippedSlideController() {
    *_alive = nullptr;
    _cleanup();
}

void KSLockScreenClippedSlideController::setViewToClip(std::shared_ptr<TKView> view) {
    if (view == _viewToClip)
        return;
    // Only the old view is taken out here; the new one joins the clipping view when a transition
    // starts.
    removeFromSuperviewIfNeeded(_viewToClip);
    _viewToClip = std::move(view);
}

void KSLockScreenClippedSlideController::performTransitionWithAnimator(int transition, const Animator& animator) {
    // Without an animator nothing would ever run the completion, so no view is added and no
    // assertion taken.
    if (!animator)
        return;
    if (_viewToClip)
        _clippingView->addSubview(_viewToClip);
    const auto lockScreenView = std::dynamic_pointer_cast<KSLockScreenView>(_lockscreenVC->view());
    // The fake bar needs the foreground view of a KSLockScreenView; with another kind of view it
    // is left out, even when wanted.
    if (_wantsFakeStatusBar && lockScreenView) {
        const Rect frame{Point{0, 0}, Size{lockScreenView->bounds().size.width, applicationStatusBarHeight()}};
        _fakeStatusBar = std::make_shared<KSFakeStatusBarView>(frame, true);
        _fakeStatusBar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
        _fakeStatusBar->layer()->setEdgeAntialiasingMask(0);
        _fakeStatusBar->setStyleRequest(std::make_shared<const TKStatusBarStyleRequest>(
            TKStatusBar::applicationStatusBar().style(), false, 0, nullptr));
        _statusBarContainer = std::make_shared<TKView>(frame);
        _statusBarContainer->setAlpha(1);
        _statusBarContainer->addSubview(_fakeStatusBar);
        if (!_hideStatusBarAssertion)
            _hideStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
                true, kFullScreenAlertAnimationLevel, std::string(kClassName) + ": showing fake status bar");
        lockScreenView->foregroundView()->addSubview(_statusBarContainer);
        lockScreenView->foregroundView()->bringSubviewToFront(_statusBarContainer);
    }
    // One assertion serves both purposes, so none is taken here if the fake bar has already hidden
    // the real one.
    if (_hidesKestrineStatusBarInitially && !_hideStatusBarAssertion)
        _hideStatusBarAssertion =
            std::make_shared<KSAppStatusBarSettingsAssertion>(true, kFullScreenAlertAnimationLevel, kClassName);
    if (_statusBarAssertion)
        _statusBarAssertion->invalidate();
    _statusBarAssertion = std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(kClassName);
    // Called last, because the animator may use the stepper at once and needs the views in place.
    animator(_stepperForTransition(transition), _completionForTransition());
}

KSLockScreenClippedSlideController::Stepper KSLockScreenClippedSlideController::_stepperForTransition(int transition) {
    const auto view = _lockscreenVC->view();
    const Rect bounds = view->bounds();
    const auto lockScreenView = std::dynamic_pointer_cast<KSLockScreenView>(view);
    // A reveal starts with nothing shown, the other transition with the whole view shown.
    const double startY = transition == kTransitionReveal ? 0 : -bounds.size.height;
    const auto alive = _alive;
    const auto step = [alive, bounds, lockScreenView](double y) {
        auto* self = *alive;
        if (!self)
            return;
        if (self->_shouldSlideLockScreenView && lockScreenView)
            lockScreenView->slideForegroundVerticallyBy(y);
        const double x = bounds.origin.x;
        const double width = bounds.size.width;
        const double height = bounds.size.height;
        // The window stays against the bottom edge, and the view is shifted back by as much as the
        // window moved down, so its picture stands still. With a height of 800 and y at -300, the
        // window covers 500 to 800 and the view sits at -500 inside it, which is 0 on the lock
        // screen.
        self->_clippingView->setFrame(Rect{Point{x, bounds.origin.y + height + y}, Size{width, -y}});
        if (self->_viewToClip)
            self->_viewToClip->setFrame(Rect{Point{x, -height - y}, Size{width, height}});
    };
    return [step, startY](double y) {
        // The start is set without animation before each step, so a step made inside an animation
        // block runs from the start position to y, not from wherever the views happened to be.
        TKView::performWithoutAnimation([&] { step(startY); });
        step(y);
    };
}

KSLockScreenClippedSlideController::Completion KSLockScreenClippedSlideController::_completionForTransition() {
    const auto alive = _alive;
    return [alive](bool) {
        auto* self = *alive;
        if (!self)
            return;
        // The flag is read when the animation ends, so it can still be changed while the
        // transition runs. Whether the animation finished or was cut short makes no difference.
        if (self->_cleanupManually)
            self->_needsCleanup = true;
        else
            self->_cleanup();
    };
}

void KSLockScreenClippedSlideController::performTransitionDurationDelayCompletion(int transition, double duration,
                                                                                  double delay,
                                                                                  std::function<void()> completion) {
    const auto host = _lockscreenVC;
    performTransitionWithAnimator(transition, [=](const Stepper& stepper, const Completion& finish) {
        // The target is the opposite end from the stepper's start: minus the height for a reveal,
        // otherwise 0. The animations block captures by reference and so must run before this call
        // returns.
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration, delay, 0,
            [&] { stepper(transition == kTransitionReveal ? -host->view()->bounds().size.height : 0); },
            [finish, completion](bool finished) {
                // Finishing first means the caller's completion finds the clean-up done, unless it
                // is left to be done manually.
                finish(finished);
                if (completion)
                    completion();
            });
    });
}

void KSLockScreenClippedSlideController::cleanupIfNecessary() {
    // In manual mode this cleans up even before the animation has ended. The second test covers a
    // clean-up still owed after manual mode was switched off.
    if (_cleanupManually || _needsCleanup)
        _cleanup();
}

// May run more than once, as the destructor calls it too: the assertions are cleared once
// invalidated, and views without a superview are skipped.
void KSLockScreenClippedSlideController::_cleanup() {
    _needsCleanup = false;
    if (_statusBarAssertion) {
        _statusBarAssertion->invalidate();
        _statusBarAssertion = nullptr;
    }
    // The fake bar goes just before the assertion that hides the real one is given up, so the two
    // do not overlap.
    removeFromSuperviewIfNeeded(_statusBarContainer);
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
        _hideStatusBarAssertion = nullptr;
    }
    removeFromSuperviewIfNeeded(_clippingView);
    removeFromSuperviewIfNeeded(_viewToClip);
}
