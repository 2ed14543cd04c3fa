/*
 * Fades the lock screen in or out by running layer animations over a separate window that holds a
 * full-size overlay and, on a fade-in, a copy of the lock screen's date. A fade-in is prepared
 * first and starts once the backlight is active; a fade-out starts at once. Both end in one
 * completion handler, which waits for a set of per-layer flags before it runs the caller's block
 * and drops the window. A token, raised at each start and each interruption, keeps callbacks of an
 * older fade from touching the current one. Public entry points must be called on the main thread.
 */
#include "lock/KSScreenFadeAnimationController.h"

#include "assistant/KSAssistantController.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSDateTimeController.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "base/KSViewAnimationRemoval.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSLockScreenManager.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSFadeAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSInterfaceOrientationHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/AffineTransform.h"
#include "graphics/TKColor.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"

#include <cmath>
#include <utility>

namespace {

// A fade-out darkens every other window of the shell, alerts and HUDs included.
constexpr TKWindowLevel kFadeOutWindowLevel = TKWindowLevelHUD + 2;
// A fade-in covers the lock screen only.
constexpr TKWindowLevel kFadeInWindowLevel = KSPrototypeController::kLockScreenWindowLevel + 20;
constexpr const char* kBacklightActivationCompleteNotification =
    "KSBacklightPreFadeBacklightActivationCompleteNotification";
// A date alpha this close to 0 keeps the copied date's subtitle hidden.
constexpr double kAlphaEpsilon = 1.1920928955078125e-07;
constexpr double kAssistantDateFadeDuration = 0.3;
const Rect kUnitContentsRect = Rect::make(0, 0, 1, 1);

// The subtitle is either shown or hidden, with no partial alpha: a date alpha of 0.5 shows it, and
// 0 keeps it hidden. The time's alpha is passed separately.
bool subtitleVisibleForAlpha(double dateAlpha) {
    return std::fabs(dateAlpha) > kAlphaEpsilon;
}

} // namespace

// The observers are added here and not in a constructor because they need a weak pointer, which
// exists once make_shared has returned. They hold the controller weakly, so a registered block
// does not keep it alive.
std::shared_ptr<KSScreenFadeAnimationController> KSScreenFadeAnimationController::create() {
    KS_ASSERT_MAIN_THREAD();
    const auto controller = std::make_shared<KSScreenFadeAnimationController>();
    const std::weak_ptr<KSScreenFadeAnimationController> weakController = controller;
    controller->_assistantVisibilityObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAssistantVisibilityDidChangeNotification), nullptr, nullptr,
        [weakController](const Notification&) {
            if (const auto self = weakController.lock()) {
                self->_assistantVisibilityDidChange();
            }
        });
    controller->_lockStateObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSDeviceLockStateChangedNotification), nullptr, nullptr,
        [weakController](const Notification& notification) {
            const auto self = weakController.lock();
            // A notification without the lock state key reads as locked, so it ends no fade.
            if (self && !notification.userInfo()[kKSNotificationKeyDeviceLockState].boolValue(true)) {
                self->_uiDidUnlock();
            }
        });
    controller->_invertColorsObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKAccessibilitySettings::kInvertColorsStatusDidChangeNotification), nullptr, nullptr,
        [weakController](const Notification&) {
            const auto self = weakController.lock();
            // The overlay view outlives the single fade, so its colour has to follow the setting
            // even while no fade is running. Before the first fade there is no overlay, and its
            // creation picks the current colour.
            if (self && self->_overlayView) {
                self->_overlayView->setBackgroundColor(_overlayColor());
            }
        });
    return controller;
}

std::shared_ptr<KSScreenFadeAnimationController> KSLockServices::screenFadeAnimationController() {
    return _made(_screenFadeAnimationController, &KSScreenFadeAnimationController::create);
}

// Pending completions are not run here. The observers are taken out of the notification center,
// the status bar is released from its assertion, and the window is hidden so that no overlay stays
// on screen.
KSScreenFadeAnimationController::~KSScreenFadeAnimationController() {
    _stopObservingBacklightActivation();
    for (const auto& observer : {_assistantVisibilityObserver, _lockStateObserver, _invertColorsObserver}) {
        if (observer) {
            NotificationCenter::defaultCenter()->removeObserver(observer);
        }
    }
    if (_statusBarAssertion) {
        _statusBarAssertion->invalidate();
    }
    if (_fadeWindow) {
        _fadeWindow->setHidden(true);
    }
}

std::shared_ptr<KSFadeAnimationSettings> KSScreenFadeAnimationController::_fadeSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->fadeAnimationSettings();
}

double KSScreenFadeAnimationController::backlightFadeDurationForSourceIsFadeIn(KSBacklightChangeSource source,
                                                                               bool isFadeIn) {
    const auto settings = _fadeSettings();
    double speed =
        source == KSBacklightChangeSourceLiftToWake ? settings->speedMultiplierForLiftToWake() : 1.0;
    if (isFadeIn) {
        speed *= settings->speedMultiplierForFadeIn();
    }
    return settings->backlightFadeDuration() / speed;
}

std::shared_ptr<KSFadeAnimationSettings>
KSScreenFadeAnimationController::_animationSettingsForSourceIsFadeIn(KSBacklightChangeSource source,
                                                                     bool isFadeIn) {
    const auto settings = _fadeSettings();
    double speed =
        source == KSBacklightChangeSourceLiftToWake ? settings->speedMultiplierForLiftToWake() : 1.0;
    if (isFadeIn) {
        speed *= settings->speedMultiplierForFadeIn();
    }
    // All seven layers get the speed whichever way the fade goes, so none keeps a value from the
    // fade before. There is no content layer for fading out, since that direction animates no
    // content. The speed matches the one used for the backlight duration, which keeps the layers
    // in step with it.
    for (const auto& layer :
         {settings->overlayInSettings(), settings->dateInSettings(), settings->contentInSettings(),
          settings->wallpaperInSettings(), settings->overlayOutSettings(), settings->dateOutSettings(),
          settings->wallpaperOutSettings()}) {
        layer->speed = speed;
    }
    return settings;
}

// MARK: - Fading in

void KSScreenFadeAnimationController::
    prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
        KSBacklightChangeSource source, double timeAlpha, double dateAlpha, double statusBarAlpha,
        const std::shared_ptr<KSScreenFadeAnimationControllerDelegate>& delegate,
        const std::shared_ptr<KSLockScreenDateView>& existingDateView, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // Set before the running fade-out is interrupted. The completion handler then sees that the
    // flag was already up, does not mistake it for a new fade begun by the fade-out's completion,
    // and tears the old window down. The window made below therefore gets the fade-in level.
    _preparingToAnimateFadeIn = true;
    const bool interruptedFadeOut = interruptFadeOutIfNeeded();
    // The caller of an earlier fade-in learns that it ended.
    _runFadeInCompletion();
    const std::weak_ptr<KSScreenFadeAnimationController> weakSelf =
        sharedFromThis<KSScreenFadeAnimationController>();
    _fadeInCompletionBlock = [weakSelf, source, completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        // Ends the touch swallowing that a lift-to-wake fade turned on, before the caller's own
        // block runs.
        if (self && source == KSBacklightChangeSourceLiftToWake && self->_fadeWindow) {
            self->_fadeWindow->setUserInteractionEnabled(false);
        }
        if (completion) {
            completion();
        }
    };
    // Kept in a member because the start may come later, from the backlight notification, and
    // needs the source for its speeds and its backlight change.
    _lastBacklightChangeSource = source;
    _createFadeWindowIfNecessaryForFadeIn(true);
    _placeOverlay();
    // After an interrupted fade-out no copy of the date is made. The copy is built without
    // animation so that an enclosing animation block does not animate its placement.
    if (!interruptedFadeOut) {
        TKView::performWithoutAnimation(
            [this, &existingDateView] { _makeFakeDateViewFrom(existingDateView); });
    }
    _finalTimeAlpha = timeAlpha;
    _finalDateAlpha = dateAlpha;
    _realDateView = existingDateView;
    _delegate = delegate;
    // The real date is hidden while the fade is on, so that it does not show beside its copy. It
    // is shown again when the overlay and the date have finished, or when the copy is dropped
    // early.
    if (_realDateView) {
        _realDateView->setHidden(true);
    }
    _finalStatusBarAlpha = statusBarAlpha;
    // A fresh fade-in starts fully covered, with the lock screen's views hidden and the wallpaper
    // at its starting rectangle. After an interrupted fade-out the overlay keeps the alpha it has,
    // and no status bar assertion is taken, so the content animation has no status bar alpha to
    // change.
    if (!interruptedFadeOut) {
        _overlayView->setAlpha(1);
        _showRelevantViews(false);
        KSLogStatusBarish().debug("%s: setting status bar alpha: 0", __func__);
        _dropStatusBarAssertion();
        _statusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
            true, kStatusBarAssertionLevel, std::string(kStatusBarAssertionReason));
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            wallpaper->setLockscreenWallpaperContentsRect(_fadeSettings()->wallpaperInContentsRect());
        }
    }
    // Until the start only the preparing flag is up. A fade-out that arrives in between clears it,
    // and the start then gives up.
    _animatingForFadeIn = false;
    _animatingForFadeOut = false;
    // A wake by lifting the device takes no touch until the screen is lit:
    // the fade window swallows them.
    _fadeWindow->setUserInteractionEnabled(source == KSBacklightChangeSourceLiftToWake);
    if (KSScreenIsBlanked()) {
        // The backlight comes up at its lowest level first; the fade follows.
        _stopObservingBacklightActivation();
        _backlightActivationObserver = NotificationCenter::defaultCenter()->addObserverForName(
            kBacklightActivationCompleteNotification, nullptr, nullptr, [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->_startFadeInIfNecessary();
                }
            });
    } else {
        _startFadeInIfNecessary();
    }
}

void KSScreenFadeAnimationController::_makeFakeDateViewFrom(
    const std::shared_ptr<KSLockScreenDateView>& dateView) {
    if (_fakeFadeAnimationDateView) {
        _fakeFadeAnimationDateView->removeFromSuperview();
        _fakeFadeAnimationDateView.reset();
    }
    if (!dateView) {
        // Nothing to copy: the time and date come with the lock screen's views.
        return;
    }
    // The copy goes into the fade window, starts with its content invisible, and is laid out at
    // once so that its frame can be read as the base for later offsets.
    _fakeFadeAnimationDateView = dateView->replicate();
    if (dateView->window()) {
        // The copy lies in the fixed window turned as the date is on screen, over the same place.
        const Point origin = dateView->convertPointToView({0, 0}, nullptr);
        const Point x = dateView->convertPointToView({1, 0}, nullptr);
        const Point y = dateView->convertPointToView({0, 1}, nullptr);
        // Subtracting the converted origin removes the translation and leaves the images of the
        // two unit vectors. If the origin lands at (320, 0), (1, 0) at (320, 1) and (0, 1) at
        // (319, 0), the matrix is a = 0, b = 1, c = -1, d = 0, a quarter turn.
        AffineTransform turn;
        turn.a = x.x - origin.x;
        turn.b = x.y - origin.y;
        turn.c = y.x - origin.x;
        turn.d = y.y - origin.y;
        _fakeFadeAnimationDateView->setTransform(turn);
        _fakeFadeAnimationDateView->setFrame(dateView->convertRectToView(dateView->bounds(), nullptr));
    }
    _fadeWindow->addSubview(_fakeFadeAnimationDateView);
    if (const auto dateTime = KSShellServices::current().base().dateTimeControllerIfExists()) {
        _fakeFadeAnimationDateView->setDate(dateTime->currentDate());
    }
    _fakeFadeAnimationDateView->setContentAlphaWithSubtitleVisible(0, false);
    _fakeFadeAnimationDateView->layoutIfNeeded();
    // These are the x and y of the copy's frame origin as first placed. Offsets are measured from
    // them and not from the current frame.
    _originalDateLeftEdge = _fakeFadeAnimationDateView->frame().origin.x;
    _originalDateBottomEdge = _fakeFadeAnimationDateView->frame().origin.y;
}

// Moves the copy by offsets given in the lock screen's own directions. Each call starts from the
// stored origin, so repeated calls do not add up: offsets of 10 and then 15 leave the copy 15
// away, not 25. Without a copy it does nothing.
void KSScreenFadeAnimationController::updateDateFrameHorizontalOffsetVerticalOffset(double horizontalOffset,
                                                                                    double verticalOffset) {
    KS_ASSERT_MAIN_THREAD();
    const auto date = _fakeFadeAnimationDateView;
    if (!date) {
        return;
    }
    Rect frame = date->frame();
    const double left = _originalDateLeftEdge;
    const double bottom = _originalDateBottomEdge;
    if (KSDeviceIsTablet()) {
        // The copy lies in the fixed window; the lock screen turns with the interface.
        const Size screen = TKScreen::mainScreen()->bounds().size;
        const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
        // Without an orientation host the tablet is treated as portrait. An orientation outside
        // the four cases leaves the frame as it was.
        switch (host ? host->interfaceOrientationForCurrentDeviceOrientation()
                     : TKInterfaceOrientation::Portrait) {
        case TKInterfaceOrientation::Portrait:
            frame.origin = {left + horizontalOffset, bottom + verticalOffset};
            break;
        case TKInterfaceOrientation::PortraitUpsideDown:
            // Upside down, both axes run the other way, and the frame's own height comes off
            // because the origin is its opposite corner. With a screen height of 1024, a stored y
            // of 100, an offset of 20 and a height of 80, y becomes 824.
            frame.origin = {left - horizontalOffset,
                            screen.height - bottom - verticalOffset - frame.size.height};
            break;
        case TKInterfaceOrientation::LandscapeRight:
            // In landscape the axes swap: the vertical offset moves the copy along the window's x
            // and the horizontal one along its y. Here x is counted from the far side, so the
            // frame's width comes off too.
            frame.origin = {screen.width - bottom - verticalOffset - frame.size.width,
                            left + horizontalOffset};
            break;
        case TKInterfaceOrientation::LandscapeLeft:
            frame.origin = {bottom + verticalOffset, left - horizontalOffset};
            break;
        default:
            return;
        }
    } else {
        frame.origin = {left + horizontalOffset, bottom + verticalOffset};
    }
    date->setFrame(frame);
}

// Stops a move of the copy where it is seen. The frame is taken from the presentation layer, since
// the view's own frame already holds the animation's target and would make the date jump. Without
// a presentation layer the view's frame is kept.
void KSScreenFadeAnimationController::abortAnimatedDateFrameChange() {
    KS_ASSERT_MAIN_THREAD();
    const auto date = _fakeFadeAnimationDateView;
    ks_removeAnimationsForKeysUpdate(date, {"position", "bounds"}, [date](const std::vector<std::string>&) {
        const auto shown = date->layer()->presentationLayer();
        date->setFrame(shown ? shown->frame() : date->frame());
    });
}

void KSScreenFadeAnimationController::dropFakeDateView() {
    KS_ASSERT_MAIN_THREAD();
    // The member is emptied first, so code that runs while the animations are removed finds no
    // copy to handle.
    const auto date = std::exchange(_fakeFadeAnimationDateView, nullptr);
    if (!date) {
        return;
    }
    // Its fade-in's completion finds the copy gone already.
    date->layer()->removeAllAnimations();
    date->removeFromSuperview();
    // The fade itself goes on. With this flag down its end depends on the overlay, the content and
    // the wallpaper.
    _animatingDateTime = false;
    if (_realDateView) {
        _realDateView->setHidden(false);
    }
}

void KSScreenFadeAnimationController::_assistantVisibilityDidChange() {
    if (!KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen)) {
        return;
    }
    // Stored even when there is no copy yet or the fade has not started, because the start reads
    // this value as the time's target alpha. A copy already on screen is faded out now.
    _finalTimeAlpha = 0;
    const auto date = _fakeFadeAnimationDateView;
    if (!date) {
        return;
    }
    const bool subtitleVisible = subtitleVisibleForAlpha(_finalDateAlpha);
    TKView::animateWithDurationAnimations(kAssistantDateFadeDuration, [date, subtitleVisible] {
        date->setContentAlphaWithSubtitleVisible(0, subtitleVisible);
    });
}

void KSScreenFadeAnimationController::_uiDidUnlock() {
    if (!isFadeInAnimationInProgress()) {
        return;
    }
    // The lock screen this fade lights is leaving: what comes after it must
    // not lie under the copied date and the overlay until the fade has run out.
    _stopObservingBacklightActivation();
    if (_preparingToAnimateFadeIn) {
        // The backlight waits at its lowest level for this fade to bring it up.
        _preparingToAnimateFadeIn = false;
        KSShellServices::current().backlight().backlightController()->setBacklightFactor(1.0F,
                                                                             _lastBacklightChangeSource);
    }
    _cleanUpInterruptedFadeForFadeIn(true);
}

void KSScreenFadeAnimationController::_startFadeInIfNecessary() {
    _stopObservingBacklightActivation();
    // The caller still hears that the fade-in ended, even though nothing was animated.
    if (!_preparingToAnimateFadeIn) {
        // A fade-out came in between.
        _runFadeInCompletion();
        return;
    }
    // The flags change over before the animations start, because the start checks the animating
    // flag after its backlight call and stops if it is down.
    _preparingToAnimateFadeIn = false;
    _animatingForFadeIn = true;
    _startFadeAnimationsForFadeIn(true,
                                  _animationSettingsForSourceIsFadeIn(_lastBacklightChangeSource, true));
}

void KSScreenFadeAnimationController::_stopObservingBacklightActivation() {
    if (_backlightActivationObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_backlightActivationObserver);
        _backlightActivationObserver.reset();
    }
}

// MARK: - Fading out

void KSScreenFadeAnimationController::fadeOutForSourceCompletion(KSBacklightChangeSource source,
                                                                 std::function<void()> completion) {
    // A fade-in in progress is ended first, which runs its completion and normally drops its
    // window, so the one made below gets the higher fade-out level. A fade-out that replaces
    // another fade-out reuses the existing window.
    KS_ASSERT_MAIN_THREAD();
    const bool fadingIn = isFadeInAnimationInProgress();
    if (fadingIn) {
        _stopObservingBacklightActivation();
        _cleanUpInterruptedFadeForFadeIn(true);
    }
    // The caller of a fade-out that this one replaces learns that it ended.
    // Swapped in first, so a fade-out that this completion starts replaces this one in turn.
    if (const auto replaced = std::exchange(_fadeOutCompletionBlock, std::move(completion))) {
        replaced();
    }
    _createFadeWindowIfNecessaryForFadeIn(false);
    _placeOverlay();
    _finalTimeAlpha = 0;
    // After an interrupted fade-in the overlay's alpha is left alone. If that fade was only
    // prepared, the overlay is still at 1 and the screen stays covered; resetting it to 0 would
    // flash the lock screen before darkening it again.
    if (!fadingIn) {
        _overlayView->setAlpha(0);
    }
    _preparingToAnimateFadeIn = false;
    _animatingForFadeIn = false;
    _animatingForFadeOut = true;
    _lastBacklightChangeSource = source;
    _startFadeAnimationsForFadeIn(false, _animationSettingsForSourceIsFadeIn(source, false));
}

// Returns true if a fade-out was in progress. Its completion runs inside this call, so state may
// have changed by the time it returns.
bool KSScreenFadeAnimationController::interruptFadeOutIfNeeded() {
    KS_ASSERT_MAIN_THREAD();
    if (!isFadeOutAnimationInProgress()) {
        return false;
    }
    _cleanUpInterruptedFadeForFadeIn(false);
    return true;
}

// MARK: - The fade window

std::shared_ptr<const TKColor> KSScreenFadeAnimationController::_overlayColor() {
    // Inverted colours would show black as white: the overlay is white then.
    return TKAccessibilitySettings::sharedInstance()->isInvertColorsEnabled() ? TKColor::whiteColor()
                                                                              : TKColor::blackColor();
}

// The overlay is made once and reused, while the window lasts until its fade ends. The window's
// level is set at creation alone: an existing window keeps its level whatever the argument says.
void KSScreenFadeAnimationController::_createFadeWindowIfNecessaryForFadeIn(bool isFadeIn) {
    if (!_overlayView) {
        _overlayView = std::make_shared<TKView>(TKScreen::mainScreen()->bounds());
        _overlayView->setBackgroundColor(_overlayColor());
        _overlayView->setUserInteractionEnabled(false);
        _overlayView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    }
    if (_fadeWindow) {
        return;
    }
    _fadeWindow = KSActiveInterfaceOrientationFollowingWindow::withScreenDebugName(nullptr, kFadeWindowName);
    _fadeWindow->setBackgroundColor(TKColor::clearColor());
    _fadeWindow->setUserInteractionEnabled(false);
    _fadeWindow->setWindowLevel(isFadeIn ? kFadeInWindowLevel : kFadeOutWindowLevel);
    _fadeWindow->setHidden(false);
}

void KSScreenFadeAnimationController::_placeOverlay() {
    // The window must exist by now, since its bounds give the overlay's size. The overlay is added
    // again after a fade has removed it.
    _overlayView->setFrame(_fadeWindow->bounds());
    if (_overlayView->superview() != _fadeWindow) {
        _fadeWindow->addSubview(_overlayView);
    }
}

void KSScreenFadeAnimationController::_tearDownFadeWindow() {
    _fadeWindow->setHidden(true);
    _fadeWindow.reset();
}

// MARK: - The layer animations

void KSScreenFadeAnimationController::_startFadeAnimationsForFadeIn(
    bool isFadeIn, const std::shared_ptr<KSFadeAnimationSettings>& settings) {
    // Raising the token first cuts off the animation callbacks of earlier fades: they compare the
    // number they were given with this one and return if it differs.
    const std::uint32_t token = ++_animationToken;
    const KSBacklightChangeSource source = _lastBacklightChangeSource;
    const std::weak_ptr<KSScreenFadeAnimationController> weakSelf =
        sharedFromThis<KSScreenFadeAnimationController>();

    KSShellServices::current().backlight().backlightController()->animateBacklightToFactor(
        isFadeIn ? 1.0F : 0.0F, backlightFadeDurationForSourceIsFadeIn(source, isFadeIn), source,
        [weakSelf, token, isFadeIn] {
            // Once the backlight is off there is nothing left to see: the fade is done.
            const auto self = weakSelf.lock();
            // Applies to a fade-out alone, and only if it is still the current one and the screen
            // is really off. It then ends without waiting for the remaining layer animations.
            if (!isFadeIn && self && token == self->_animationToken && self->isFadeOutAnimationInProgress() &&
                !KSShellServices::current().backlight().backlightController()->screenIsOn()) {
                self->_cleanUpInterruptedFadeForFadeIn(false);
            }
        });
    if (token != _animationToken || !(isFadeIn ? _animatingForFadeIn : isFadeOutAnimationInProgress())) {
        // The backlight was there already and the fade ended before it began.
        return;
    }

    // All four flags are set before the first animation is added. If they were set one by one, an
    // animation that finished at once could find the others down and end the whole fade early. The
    // content flag stays down on a fade-out, as no animation there would clear it.
    _animatingDateTime = _fakeFadeAnimationDateView != nullptr;
    _animatingOverlay = true;
    _animatingContent = isFadeIn;
    _animatingWallpaper = true;

    if (const auto date = _fakeFadeAnimationDateView) {
        const double timeAlpha = _finalTimeAlpha;
        const bool subtitleVisible = subtitleVisibleForAlpha(_finalDateAlpha);
        _animateLayer(
            isFadeIn ? settings->dateInSettings() : settings->dateOutSettings(),
            TKViewAnimationOptionBeginFromCurrentState,
            [date, timeAlpha, subtitleVisible] {
                date->setContentAlphaWithSubtitleVisible(timeAlpha, subtitleVisible);
            },
            &KSScreenFadeAnimationController::_animatingDateTime, isFadeIn);
    }
    const auto overlay = _overlayView;
    _animateLayer(
        isFadeIn ? settings->overlayInSettings() : settings->overlayOutSettings(),
        TKViewAnimationOptionBeginFromCurrentState,
        [overlay, isFadeIn] { overlay->setAlpha(isFadeIn ? 0 : 1); },
        &KSScreenFadeAnimationController::_animatingOverlay, isFadeIn);
    if (isFadeIn) {
        _animateLayer(
            settings->contentInSettings(),
            TKViewAnimationOptionBeginFromCurrentState | TKViewAnimationOptionAllowUserInteraction,
            [weakSelf] {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                // The views are shown inside the animation block, so that they fade in with the
                // content's timing. Preparation had hidden them.
                self->_showRelevantViews(true);
                if (const auto& assertion = self->_statusBarAssertion) {
                    // A lock screen held away by an assertion leaves at once: the status bar keeps its alpha.
                    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
                    const double alpha = manager && manager->isLockScreenDisabledForAssertion()
                                             ? TKStatusBar::applicationStatusBar().alpha()
                                             : self->_finalStatusBarAlpha;
                    KSLogStatusBarish().debug("[KSScreenFadeAnimationController] "
                                              "_startFadeAnimationsForFadeIn: setting status bar alpha: %f",
                                              alpha);
                    assertion->modifySettingsWithBlock(
                        [alpha](KSMutableAppStatusBarSettings& statusBarSettings) {
                            statusBarSettings.setAlpha(alpha);
                        });
                }
            },
            &KSScreenFadeAnimationController::_animatingContent, isFadeIn);
    }
    // The wallpaper fades in from its starting rectangle to the full image, and fades out towards
    // the rectangle given by the settings.
    const Rect wallpaperRect = isFadeIn ? kUnitContentsRect : settings->wallpaperOutContentsRect();
    _animateLayer(
        isFadeIn ? settings->wallpaperInSettings() : settings->wallpaperOutSettings(),
        TKViewAnimationOptionBeginFromCurrentState,
        [wallpaperRect] {
            if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
                wallpaper->setLockscreenWallpaperContentsRect(wallpaperRect);
            }
        },
        &KSScreenFadeAnimationController::_animatingWallpaper, isFadeIn);
}

// Runs one layer's animation and lowers the flag passed as a pointer to member when it ends. The
// caller must have raised that flag already. Whether the animation ran to its end or was cut short
// is ignored: both count as finished.
void KSScreenFadeAnimationController::_animateLayer(const std::shared_ptr<KSAnimationSettings>& settings,
                                                    unsigned long options, std::function<void()> actions,
                                                    bool KSScreenFadeAnimationController::*flag,
                                                    bool isFadeIn) {
    const std::uint32_t token = _animationToken;
    const std::weak_ptr<KSScreenFadeAnimationController> weakSelf =
        sharedFromThis<KSScreenFadeAnimationController>();
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        SWUIAnimationFactory::factoryWithSettings(settings->SWAnimationSettings()), 0, options, actions,
        [weakSelf, token, flag, isFadeIn](bool) {
            // A layer of an older fade ends nothing of the current one.
            const auto self = weakSelf.lock();
            if (!self || token != self->_animationToken) {
                return;
            }
            (*self).*flag = false;
            if (flag == &KSScreenFadeAnimationController::_animatingContent) {
                // The status bar has reached its alpha; the lock screen's own settings take over.
                self->_dropStatusBarAssertion();
            }
            self->_handleAnimationCompletionIfNecessaryForFadeIn(isFadeIn);
        });
}

void KSScreenFadeAnimationController::_handleAnimationCompletionIfNecessaryForFadeIn(bool isFadeIn) {
    // Called after each layer ends, so it may pass here several times in one fade. A missing
    // window means the fade has been torn down already.
    if (!_fadeWindow) {
        return;
    }
    // First stage: once the date and the overlay are done, the real date replaces the copy, even
    // if the content or the wallpaper is still moving.
    if (!_animatingDateTime && !_animatingOverlay) {
        _overlayView->removeFromSuperview();
        if (_fakeFadeAnimationDateView) {
            _fakeFadeAnimationDateView->removeFromSuperview();
            _fakeFadeAnimationDateView.reset();
        }
        if (_realDateView) {
            _realDateView->setHidden(false);
        }
        TKWindow::synchronizeDrawing();
    }
    if (_animatingDateTime || _animatingOverlay || _animatingWallpaper || _animatingContent) {
        return;
    }
    // Lowered before the completion runs, so that a completion which starts another fade does not
    // find this one still in progress.
    _animatingForFadeIn = false;
    _animatingForFadeOut = false;
    const std::uint32_t token = _animationToken;
    const bool wasPreparing = _preparingToAnimateFadeIn;
    if (isFadeIn) {
        _runFadeInCompletion();
    } else {
        _runFadeOutCompletion();
    }
    // A started fade shows as a changed token, and a prepared one as a preparing flag that was not
    // up before. In both cases the window, the delegate and the real date now belong to the new
    // fade and must stay.
    if (token != _animationToken || (_preparingToAnimateFadeIn && !wasPreparing)) {
        // The completion started the next fade, which keeps the window.
        return;
    }
    _showRelevantViews(true);
    _delegate.reset();
    _realDateView.reset();
    _tearDownFadeWindow();
}

// Ends a fade early by way of the ordinary completion handler, so the caller's block runs and the
// window goes as after a full run. The overlay must exist, which holds once a fade has been
// prepared or started.
void KSScreenFadeAnimationController::_cleanUpInterruptedFadeForFadeIn(bool isFadeIn) {
    const std::uint32_t token = _animationToken;
    if (_fakeFadeAnimationDateView) {
        _fakeFadeAnimationDateView->layer()->removeAllAnimations();
    }
    _overlayView->layer()->removeAllAnimations();
    // The removed animations' completions may have ended this fade, and even
    // started the next one, already.
    if (token != _animationToken) {
        return;
    }
    // What is left running (the copied date's labels, the content, the
    // wallpaper) belongs to a fade that is over: when it ends, even as the
    // copied date goes away below, it ends nothing more.
    ++_animationToken;
    // With all four flags down the handler goes through both of its stages in this one call.
    _animatingDateTime = false;
    _animatingOverlay = false;
    _animatingContent = false;
    _animatingWallpaper = false;
    _handleAnimationCompletionIfNecessaryForFadeIn(isFadeIn);
}

// MARK: - Completions

void KSScreenFadeAnimationController::_runFadeInCompletion() {
    if (!_fadeInCompletionBlock) {
        return;
    }
    // Taken out before it runs, so it runs once even if it starts another
    // fade, whose status-bar assertion is kept.
    const auto completion = std::exchange(_fadeInCompletionBlock, nullptr);
    // Held across the completion and invalidated after it. The comparison below clears the member
    // if it still holds this assertion; a fade started by the completion may have put its own
    // there.
    const auto assertion = _statusBarAssertion;
    completion();
    if (assertion) {
        assertion->invalidate();
        if (_statusBarAssertion == assertion) {
            _statusBarAssertion.reset();
        }
    }
}

void KSScreenFadeAnimationController::_dropStatusBarAssertion() {
    if (_statusBarAssertion) {
        _statusBarAssertion->invalidate();
        _statusBarAssertion.reset();
    }
}

void KSScreenFadeAnimationController::_runFadeOutCompletion() {
    if (!_fadeOutCompletionBlock) {
        return;
    }
    // Taken out before it runs, so it runs once even if it starts another fade.
    const auto completion = std::exchange(_fadeOutCompletionBlock, nullptr);
    completion();
}

void KSScreenFadeAnimationController::_showRelevantViews(bool shown) {
    // The local copy keeps the delegate alive during the call, even if the call leads to the
    // member being reset. Without a delegate nothing is shown or hidden.
    if (const auto delegate = _delegate) {
        delegate->screenFadeAnimationControllerSetRelevantViewsHiddenForRequester(*this, !shown,
                                                                                  kRelevantViewsRequester);
    }
}
