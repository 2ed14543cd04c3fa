// The older lock screen's moving-photo wallpaper: its press, what the lock
// screen does while the clip plays, and the still picture once unlocked.

#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "backlight/KSBacklightController.h"
#include "legacylock/KSLockScreenView.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSShimraWallpaperSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperTallydLogger.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

namespace {

// The idle timer reason and the two requester names below mark what clip playback has asked for,
// so that it can be withdrawn without lifting requests made under other names.
constexpr const char* kIdleTimerReason = "KSLockScreenPlayingShimraIdleTimerDisabledReason";
constexpr const char* kFadedRequester = "Shimra Playing";
constexpr const char* kScrollingRequester = "ShimraPlaying";

// Null covers both a missing wallpaper controller and a wallpaper that has no moving-photo view.
std::shared_ptr<KSFShimraWallpaperView> currentShimraWallpaperView() {
    const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists();
    return wallpaper ? wallpaper->shimraWallpaperView() : nullptr;
}

void setIdleTimerDisabled(bool disabled) {
    if (const auto backlight = KSShellServices::current().backlightControllerIfExists())
        backlight->setIdleTimerDisabledForReason(disabled, kIdleTimerReason);
}

} // namespace

void KSLockScreenViewController::prepareWallpaperForLockedMode() {
    // Locking again cancels a change to the still picture left over from the last unlock;
    // otherwise the next finished clip would put the locked screen's wallpaper into its unlocked
    // state.
    _shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes = false;
    if (const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists())
        wallpaper->updateShimraWallpaperForLockedState();
}

void KSLockScreenViewController::prepareWallpaperForUnlockedMode() {
    const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists();
    // A false result means the change could not be made now, so it is remembered and tried again
    // when playback reports Finished.
    if (wallpaper && !wallpaper->updateShimraWallpaperForUnlockedState())
        _shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes = true;
}

void KSLockScreenViewController::_attachShimraWallpaper() {
    const auto player = currentShimraWallpaperView();
    if (!player)
        return;
    // The delegates are set even while the gesture is disabled; only handing the recognizer to the
    // view waits for the reasons to clear.
    player->setShimraDelegate(_self());
    const auto& recognizer = player->shimraGestureRecognizer();
    recognizer->setDelegate(_self());
    if (const auto view = lockScreenViewIfLoaded(); view && _shimraGestureDisabledReasons.empty())
        view->setShimraGestureRecognizer(recognizer);
}

// Keeps the set of requesters that want the press off. If A and B both disable it and A then
// enables it, B still holds it off; the recognizer returns to the view when B lets go too.
void KSLockScreenViewController::_setShimraGestureDisabledForRequester(bool disabled, const std::string& requester) {
    KS_ASSERT(!requester.empty(), "Invalid parameter not satisfying: requester");
    const auto view = lockScreenViewIfLoaded();
    if (disabled) {
        _shimraGestureDisabledReasons.insert(requester);
        if (view)
            view->setShimraGestureRecognizer(nullptr);
        return;
    }
    // A requester that was not in the set changes nothing, and neither does one that leaves others
    // behind.
    if (!_shimraGestureDisabledReasons.erase(requester) || !_shimraGestureDisabledReasons.empty())
        return;
    const auto player = currentShimraWallpaperView();
    // The recognizer is looked up afresh, because the wallpaper view may have changed while the
    // gesture was off.
    if (view)
        view->setShimraGestureRecognizer(player ? player->shimraGestureRecognizer() : nullptr);
}

// The logger is created on first use and kept for later play counts.
const std::shared_ptr<KSWallpaperTallydLogger>& KSLockScreenViewController::wallpaperTallydLogger() {
    if (!_wallpaperTallydLogger)
        _wallpaperTallydLogger = std::make_shared<KSWallpaperTallydLogger>();
    return _wallpaperTallydLogger;
}

// MARK: - The wallpaper view's reports

void KSLockScreenViewController::shimraWallpaperViewPlaybackStateDidChange(KSFShimraWallpaperView& view) {
    const std::int64_t state = view.shimraPlaybackState();
    KS_ASSERT(state != KSFShimraWallpaperView::Unknown, "unknown is not a valid state");
    switch (state) {
    case KSFShimraWallpaperView::Finished:
        // The postponed change is retried before the interface returns. If it fails again, the
        // flag is set once more and the next finish tries again.
        if (_shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes)
            prepareWallpaperForUnlockedMode();
        [[fallthrough]];
    case KSFShimraWallpaperView::NotPlaying:
        // Both ways of stopping let the idle timer run again and bring the interface back without
        // delay.
        setIdleTimerDisabled(false);
        _updateUIForPlayingImmediately(false, true);
        break;
    case KSFShimraWallpaperView::Playing:
        // The screen must not dim while the clip plays, so the idle timer is off before anything
        // else happens.
        setIdleTimerDisabled(true);
        wallpaperTallydLogger()->incrementShimraPlayCount();
        _updateUIForPlayingImmediately(true, true);
        break;
    case KSFShimraWallpaperView::Loading:
    case KSFShimraWallpaperView::Ready:
    case KSFShimraWallpaperView::Paused:
        // Between these states and playing the screen stays awake, but the interface is left as it
        // is until playback really starts or ends.
        setIdleTimerDisabled(true);
        break;
    default:
        break;
    }
}

void KSLockScreenViewController::shimraWallpaperViewIsInteractingDidChange(KSFShimraWallpaperView& view) {
    // Touch changes matter only during playback; in other states the playback report above governs
    // the interface.
    if (view.shimraPlaybackState() != KSFShimraWallpaperView::Playing)
        return;
    const bool interacting = view.isInteracting();
    // Only a change of the flag acts. A new touch fades the interface out at once, while lifting
    // the finger brings it back after a delay.
    if (interacting && !_shimraPlayerIsInteracting)
        _updateUIForPlayingImmediately(true, true);
    else if (!interacting && _shimraPlayerIsInteracting)
        _updateUIForPlayingImmediately(false, false);
    // Remembering the last value keeps a repeated report from cancelling and restarting the delay
    // timer.
    _shimraPlayerIsInteracting = interacting;
}

void KSLockScreenViewController::shimraWallpaperViewDidReplaceGestureRecognizer(
    KSFShimraWallpaperView&, const std::shared_ptr<TKGestureRecognizer>& oldRecognizer,
    const std::shared_ptr<TKGestureRecognizer>& newRecognizer) {
    // The old recognizer is detached so that it no longer asks this controller about touches.
    if (oldRecognizer)
        oldRecognizer->setDelegate(nullptr);
    if (newRecognizer)
        newRecognizer->setDelegate(_self());
    // While any requester disables the gesture the view is not given the new recognizer; the last
    // one to leave hands it over.
    if (const auto view = lockScreenViewIfLoaded(); view && _shimraGestureDisabledReasons.empty())
        view->setShimraGestureRecognizer(newRecognizer);
}

// MARK: - The press

bool KSLockScreenViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>&,
                                                                     const std::shared_ptr<TKTouch>& touch) {
    const auto view = lockScreenViewIfLoaded();
    // Touches outside the view's gesture zone do not reach the recognizer, and without a loaded
    // view none do.
    return view && view->_shimraGestureZone().containsPoint(touch->locationInView(view));
}

bool KSLockScreenViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    // The press may run beside other recognizers, so it does not lock out the screen's own
    // gestures.
    return true;
}

bool KSLockScreenViewController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>&) {
    // The press is refused when notifications, media controls or a prioritized overlay occupy the
    // screen.
    if (hasNotifications())
        return false;
    return !isShowingMediaControls() && _prioritizedOverlays.empty();
}

// MARK: - Fading the lock screen while the clip plays

void KSLockScreenViewController::_updateUIForPlayingImmediately(bool playing, bool immediately) {
    // Every call first drops a pending return of the interface. If the finger lifts and presses
    // again before the delay is over, the timer is cancelled and the interface does not reappear
    // in between.
    if (_shimraNotPlayingTimer) {
        _shimraNotPlayingTimer->invalidate();
        _shimraNotPlayingTimer = nullptr;
    }
    if (immediately) {
        _actuallyUpdateUIForShimraPlaying(playing);
    } else if (!playing) {
        // The weak reference keeps the waiting timer from holding the controller alive.
        const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
        _shimraNotPlayingTimer = RunLoopTimer::withTimeInterval(kShimraNotPlayingDelay, false, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                // The fired timer is forgotten before the update, so a later call does not
                // invalidate one that is already spent.
                self->_shimraNotPlayingTimer = nullptr;
                self->_actuallyUpdateUIForShimraPlaying(false);
            }
        });
        // The common modes let the timer fire while a touch or scroll is being tracked.
        RunLoop::main().addTimerForMode(_shimraNotPlayingTimer, RunLoopMode::Common);
    }
}

void KSLockScreenViewController::_actuallyUpdateUIForShimraPlaying(bool playing) {
    // The settings are fetched once and kept; the fetch dereferences the prototype controller, so
    // it must exist by the first playback.
    if (!_shimraWallpaperSettings)
        _shimraWallpaperSettings =
            KSShellServices::current().prototypeController()->rootSettings()->shimraWallpaperSettings();
    // Fading and blocking the scroll are separate settings, and either can apply without the
    // other.
    if (_shimraWallpaperSettings->shimraLoopFadesOutUI()) {
        const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
        // Starting from the current state lets a fade that is reversed halfway turn round without
        // a jump.
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kShimraFadeDuration, 0, TKViewAnimationOptionBeginFromCurrentState,
            [weakSelf, playing] {
                if (const auto self = weakSelf.lock())
                    self->_fadeViewsForShimraPlaying(playing);
            },
            nullptr);
    }
    if (_shimraWallpaperSettings->sphelCancelsScroll()) {
        if (const auto view = lockScreenViewIfLoaded())
            view->setScrollingDisabledForRequester(playing, kScrollingRequester);
    }
}

void KSLockScreenViewController::_fadeViewsForShimraPlaying(bool playing) {
    if (const auto view = lockScreenViewIfLoaded()) {
        // The slider may also be hidden for the active plug-in; the separate requester name keeps
        // the end of playback from undoing that.
        view->setSlideToUnlockHiddenForRequester(playing, kFadedRequester);
        view->setStatusTextHiddenForRequester(playing, kFadedRequester);
        view->setDeviceInformationTextHiddenForRequester(playing, kFadedRequester);
        view->setMediaControlsHiddenForRequester(playing, kFadedRequester);
    }
    // This runs inside the animation block, so changes to the date and status bar alpha are made
    // along with the fade.
    _updateDateTimerStatusBarAndLockSlider();
}
