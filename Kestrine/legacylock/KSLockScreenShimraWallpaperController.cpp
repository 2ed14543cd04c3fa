/*
 * Links the wallpaper's playable view to the lock screen. The view's playback and interaction
 * reports come in as delegate calls and drive the idle timer, the play count, and the hiding of
 * lock-screen elements and blocking of scrolling during playback. The press recognizer is lent to
 * the lock screen view only while no requester has disabled it. Services and the lock screen view
 * are looked up at each use and may be absent.
 */
#include "legacylock/KSLockScreenShimraWallpaperController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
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

// Holds are taken and released under the same string, so changing one at a single call site would
// leave a hold in place.
constexpr const char* kIdleTimerReason = "KSLockScreenPlayingShimraIdleTimerDisabledReason";
constexpr const char* kFadedRequester = "Shimra Playing";
constexpr const char* kScrollingRequester = "ShimraPlaying";

std::shared_ptr<KSFShimraWallpaperView> currentShimraWallpaperView() {
    const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists();
    return wallpaper ? wallpaper->shimraWallpaperView() : nullptr;
}

void setIdleTimerDisabled(bool disabled) {
    if (const auto backlight = KSShellServices::current().backlightControllerIfExists())
        backlight->setIdleTimerDisabledForReason(disabled, kIdleTimerReason);
}

} // namespace

KSLockScreenShimraWallpaperController::KSLockScreenShimraWallpaperController(Hooks hooks)
    : _hooks(std::move(hooks)) {}

KSLockScreenShimraWallpaperController::~KSLockScreenShimraWallpaperController() = default;

// Needs the object to be owned by a shared_ptr already, so it cannot be used from the constructor.
std::shared_ptr<KSLockScreenShimraWallpaperController> KSLockScreenShimraWallpaperController::_self() {
    return sharedFromThis<KSLockScreenShimraWallpaperController>();
}

void KSLockScreenShimraWallpaperController::prepareForLockedMode() {
    // Locking again cancels a switch to the still image that was waiting for the clip to end.
    _shouldTransitionToStillWhenPlaybackFinishes = false;
    if (const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists())
        wallpaper->updateShimraWallpaperForLockedState();
}

void KSLockScreenShimraWallpaperController::prepareForUnlockedMode() {
    const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists();
    // A false result means the wallpaper could not change yet. The flag makes the Finished report
    // try again, and prepareForLockedMode clears it.
    if (wallpaper && !wallpaper->updateShimraWallpaperForUnlockedState())
        _shouldTransitionToStillWhenPlaybackFinishes = true;
}

void KSLockScreenShimraWallpaperController::attach() {
    const auto player = currentShimraWallpaperView();
    if (!player)
        return;
    player->setShimraDelegate(_self());
    // The delegate is set even while the gesture is disabled, so the recognizer is ready when the
    // last requester lets go.
    const auto& recognizer = player->shimraGestureRecognizer();
    recognizer->setDelegate(_self());
    if (const auto view = _hooks.lockScreenView(); view && _gestureDisabledReasons.empty())
        view->setShimraGestureRecognizer(recognizer);
}

// Keeps a set of requesters, and the gesture works only while it is empty. If A and B both disable
// it, A's release changes nothing and B's brings the recognizer back.
void KSLockScreenShimraWallpaperController::setGestureDisabledForRequester(bool disabled,
                                                                           const std::string& requester) {
    KS_ASSERT(!requester.empty(), "Invalid parameter not satisfying: requester");
    const auto view = _hooks.lockScreenView();
    if (disabled) {
        _gestureDisabledReasons.insert(requester);
        if (view)
            view->setShimraGestureRecognizer(nullptr);
        return;
    }
    // A release from a requester that holds nothing is ignored, as is one that leaves others
    // holding.
    if (!_gestureDisabledReasons.erase(requester) || !_gestureDisabledReasons.empty())
        return;
    // Fetched anew, since the recognizer may have been replaced while the gesture was disabled.
    const auto player = currentShimraWallpaperView();
    if (view)
        view->setShimraGestureRecognizer(player ? player->shimraGestureRecognizer() : nullptr);
}

const std::shared_ptr<KSWallpaperTallydLogger>& KSLockScreenShimraWallpaperController::tallydLogger() {
    // Made on first use, so nothing is created until a clip plays or a caller asks for the logger.
    if (!_tallydLogger)
        _tallydLogger = std::make_shared<KSWallpaperTallydLogger>();
    return _tallydLogger;
}

// MARK: - The wallpaper view's reports

void KSLockScreenShimraWallpaperController::shimraWallpaperViewPlaybackStateDidChange(
    KSFShimraWallpaperView& view) {
    const std::int64_t state = view.shimraPlaybackState();
    KS_ASSERT(state != KSFShimraWallpaperView::Unknown, "unknown is not a valid state");
    switch (state) {
    case KSFShimraWallpaperView::Finished:
        // The unlocked still image had to wait for the clip; now that it has ended, the change is
        // tried again before the interface returns.
        if (_shouldTransitionToStillWhenPlaybackFinishes)
            prepareForUnlockedMode();
        // A finished clip then needs the same clean-up as one that is not playing.
        [[fallthrough]];
    case KSFShimraWallpaperView::NotPlaying:
        setIdleTimerDisabled(false);
        _updateUIForPlayingImmediately(false, true);
        break;
    case KSFShimraWallpaperView::Playing:
        setIdleTimerDisabled(true);
        // Counts reports of Playing, so a clip that reports it again after a pause is counted
        // again.
        tallydLogger()->incrementShimraPlayCount();
        _updateUIForPlayingImmediately(true, true);
        break;
    case KSFShimraWallpaperView::Loading:
    case KSFShimraWallpaperView::Ready:
    case KSFShimraWallpaperView::Paused:
        // The screen is also kept awake while a clip loads, is ready or is paused, but the
        // interface stays as it was.
        setIdleTimerDisabled(true);
        break;
    default:
        break;
    }
}

void KSLockScreenShimraWallpaperController::shimraWallpaperViewIsInteractingDidChange(
    KSFShimraWallpaperView& view) {
    if (view.shimraPlaybackState() != KSFShimraWallpaperView::Playing)
        return;
    // Only a change acts. A new press hides the elements at once, while letting go during playback
    // brings them back after kNotPlayingDelay.
    const bool interacting = view.isInteracting();
    if (interacting && !_playerIsInteracting)
        _updateUIForPlayingImmediately(true, true);
    else if (!interacting && _playerIsInteracting)
        _updateUIForPlayingImmediately(false, false);
    _playerIsInteracting = interacting;
}

void KSLockScreenShimraWallpaperController::shimraWallpaperViewDidReplaceGestureRecognizer(
    KSFShimraWallpaperView&, const std::shared_ptr<TKGestureRecognizer>& oldRecognizer,
    const std::shared_ptr<TKGestureRecognizer>& newRecognizer) {
    // The old recognizer must stop asking this controller about touches once it is out of use.
    if (oldRecognizer)
        oldRecognizer->setDelegate(nullptr);
    if (newRecognizer)
        newRecognizer->setDelegate(_self());
    if (const auto view = _hooks.lockScreenView(); view && _gestureDisabledReasons.empty())
        view->setShimraGestureRecognizer(newRecognizer);
}

// MARK: - The press

bool KSLockScreenShimraWallpaperController::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKTouch>& touch) {
    const auto view = _hooks.lockScreenView();
    // The touch is converted to the lock screen view's coordinates, the ones the zone is tested
    // in. Without that view every touch is refused.
    return view && view->shimraGestureZone().containsPoint(touch->locationInView(view));
}

bool KSLockScreenShimraWallpaperController::
    gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    // Lets the press run alongside other recognizers, such as the one that scrolls, instead of
    // making them exclude each other.
    return true;
}

bool KSLockScreenShimraWallpaperController::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>&) {
    return _hooks.pressAllowed();
}

// MARK: - Fading the lock screen while the clip plays

void KSLockScreenShimraWallpaperController::_updateUIForPlayingImmediately(bool playing, bool immediately) {
    // Any newer update replaces a pending delayed one. Without this, pressing again within the
    // delay would still bring the elements back in the middle of the press.
    if (_notPlayingTimer) {
        _notPlayingTimer->invalidate();
        _notPlayingTimer = nullptr;
    }
    if (immediately) {
        _actuallyUpdateUIForPlaying(playing);
    } else if (!playing) {
        // Weak, so a waiting timer does not keep the controller alive.
        const std::weak_ptr<KSLockScreenShimraWallpaperController> weakSelf = _self();
        _notPlayingTimer = RunLoopTimer::withTimeInterval(kNotPlayingDelay, false, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_notPlayingTimer = nullptr;
                self->_actuallyUpdateUIForPlaying(false);
            }
        });
        // The common modes let the timer fire while the run loop is tracking a touch or a scroll.
        RunLoop::main().addTimerForMode(_notPlayingTimer, RunLoopMode::Common);
    }
}

void KSLockScreenShimraWallpaperController::_actuallyUpdateUIForPlaying(bool playing) {
    // The settings object is looked up once and kept, but its values are read at each update.
    if (!_settings)
        _settings =
            KSShellServices::current().prototypeController()->rootSettings()->shimraWallpaperSettings();
    if (_settings->shimraLoopFadesOutUI()) {
        const std::weak_ptr<KSLockScreenShimraWallpaperController> weakSelf = _self();
        // Starting from the current state lets a fade that reverses halfway continue from there
        // instead of jumping.
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kFadeDuration, 0, TKViewAnimationOptionBeginFromCurrentState,
            [weakSelf, playing] {
                if (const auto self = weakSelf.lock())
                    self->_fadeViewsForPlaying(playing);
            },
            nullptr);
    }
    // Independent of the fade: scrolling can be blocked with the elements still visible, and the
    // block is not animated.
    if (_settings->sphelCancelsScroll()) {
        if (const auto view = _hooks.lockScreenView())
            view->setScrollingDisabledForRequester(playing, kScrollingRequester);
    }
}

void KSLockScreenShimraWallpaperController::_fadeViewsForPlaying(bool playing) {
    if (const auto view = _hooks.lockScreenView()) {
        // Runs inside the animation block, so these changes fade. The same requester hides and
        // later releases all four elements, which keeps this hold apart from those under other
        // names.
        view->setSlideToUnlockHiddenForRequester(playing, kFadedRequester);
        view->setStatusTextHiddenForRequester(playing, kFadedRequester);
        view->setDeviceInformationTextHiddenForRequester(playing, kFadedRequester);
        view->setMediaControlsHiddenForRequester(playing, kFadedRequester);
    }
    // Called even without a lock screen view, and for both directions of the fade.
    _hooks.textsDidFade();
}
