/*
 * Turns the wallpaper view's playback and touch reports into calls on the lock screen's hooks. A
 * playback report changes the idle timer and the playing look at once, while a finger lifted
 * during playback ends the look through a delayed timer. The set of requesters that disabled the
 * press decides whether the lock screen is given the view's recognizer or nullptr. A switch to the
 * still picture that the wallpaper controller turns down is remembered in a flag and tried again
 * when a clip finishes.
 */
#include "lock/KSShimraWallpaperController.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperTallydLogger.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKTouch.h"

// The check reads the member, as the parameter has already been moved from. These four hooks are
// called without a null test elsewhere; the other three are optional and tested before each call.
KSShimraWallpaperController::KSShimraWallpaperController(Hooks hooks) : _hooks(std::move(hooks)) {
    KS_ASSERT(_hooks.holdIdleTimer && _hooks.playingDidChange && _hooks.showPressRecognizer &&
                  _hooks.pressShouldBegin,
              "the moving-photo wallpaper needs its lock screen's hooks");
}

KSShimraWallpaperController::~KSShimraWallpaperController() {
    if (_notPlayingTimer)
        _notPlayingTimer->invalidate();
}

// Works only once a shared_ptr owns the controller, so it can't be used from the constructor.
std::shared_ptr<KSShimraWallpaperController> KSShimraWallpaperController::_self() {
    return sharedFromThis<KSShimraWallpaperController>();
}

void KSShimraWallpaperController::setWallpaperView(const std::shared_ptr<KSFShimraWallpaperView>& view) {
    if (view == _wallpaperView)
        return;
    _wallpaperView = view;
    if (view) {
        view->setShimraDelegate(_self());
        if (const auto& recognizer = view->shimraGestureRecognizer())
            recognizer->setDelegate(_self());
    }
    // Runs for a null view too: _shownPressRecognizer then answers nullptr and the lock screen
    // drops the old recognizer.
    showPressRecognizer();
}

void KSShimraWallpaperController::showPressRecognizer() {
    _hooks.showPressRecognizer(_shownPressRecognizer());
}

std::shared_ptr<TKGestureRecognizer> KSShimraWallpaperController::_shownPressRecognizer() const {
    if (!_wallpaperView || !_gestureDisabledReasons.empty())
        return nullptr;
    return _wallpaperView->shimraGestureRecognizer();
}

void KSShimraWallpaperController::setGestureDisabledForRequester(bool disabled, const std::string& requester) {
    KS_ASSERT(!requester.empty(), "Invalid parameter not satisfying: requester");
    if (disabled) {
        _gestureDisabledReasons.insert(requester);
        _hooks.showPressRecognizer(nullptr);
        return;
    }
    // erase answers 0 for a requester that had not disabled the press, so a stray enable shows
    // nothing. With "A" and "B" both disabling, enabling "A" leaves one reason and the press stays
    // off; enabling "B" empties the set and shows it. Disabling twice under one name counts once.
    if (_gestureDisabledReasons.erase(requester) && _gestureDisabledReasons.empty())
        showPressRecognizer();
}

void KSShimraWallpaperController::prepareForLockedMode() {
    // Cancels a pending switch to the still picture; otherwise a clip that ends after locking
    // again would run prepareForUnlockedMode.
    _shouldTransitionToStillWhenPlaybackFinishes = false;
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists())
        wallpaper->updateShimraWallpaperForLockedState();
}

void KSShimraWallpaperController::prepareForUnlockedMode() {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    // A false answer leaves the switch for later: the next Finished report calls this method
    // again.
    if (wallpaper && !wallpaper->updateShimraWallpaperForUnlockedState())
        _shouldTransitionToStillWhenPlaybackFinishes = true;
}

const std::shared_ptr<KSWallpaperTallydLogger>& KSShimraWallpaperController::tallydLogger() {
    if (!_tallydLogger)
        _tallydLogger = std::make_shared<KSWallpaperTallydLogger>();
    return _tallydLogger;
}

// MARK: - The wallpaper view's reports

void KSShimraWallpaperController::shimraWallpaperViewPlaybackStateDidChange(KSFShimraWallpaperView& view) {
    const std::int64_t state = view.shimraPlaybackState();
    switch (state) {
    case KSFShimraWallpaperView::Finished:
        if (_hooks.playbackDidFinish)
            _hooks.playbackDidFinish();
        if (_shouldTransitionToStillWhenPlaybackFinishes)
            prepareForUnlockedMode();
        // A finished clip is also one that isn't playing, so it goes on to release the idle timer
        // and end the playing look.
        [[fallthrough]];
    case KSFShimraWallpaperView::NotPlaying:
        _hooks.holdIdleTimer(false);
        _updateUIForPlayingImmediately(false, true);
        break;
    case KSFShimraWallpaperView::Playing:
        _hooks.holdIdleTimer(true);
        tallydLogger()->incrementShimraPlayCount();
        _updateUIForPlayingImmediately(true, true);
        break;
    // These states hold the idle timer but leave the look as it was, so a pause doesn't bring the
    // lock screen's texts back.
    case KSFShimraWallpaperView::Loading:
    case KSFShimraWallpaperView::Ready:
    case KSFShimraWallpaperView::Paused:
        _hooks.holdIdleTimer(true);
        break;
    default:
        break;
    }
    if (_hooks.playbackStateDidChange)
        _hooks.playbackStateDidChange();
    KS_ASSERT(state != KSFShimraWallpaperView::Unknown, "unknown is not a valid state");
}

void KSShimraWallpaperController::shimraWallpaperViewIsInteractingDidChange(KSFShimraWallpaperView& view) {
    if (view.shimraPlaybackState() != KSFShimraWallpaperView::Playing)
        return;
    const bool interacting = view.isInteracting();
    // Acts on changes only. A finger lifted at 1.0 s sets the timer for 1.3 s; if it is back at
    // 1.2 s, the timer is cancelled and the look never drops.
    if (interacting && !_playerIsInteracting)
        _updateUIForPlayingImmediately(true, true);
    else if (!interacting && _playerIsInteracting)
        _updateUIForPlayingImmediately(false, false);
    _playerIsInteracting = interacting;
}

void KSShimraWallpaperController::shimraWallpaperViewDidReplaceGestureRecognizer(
    KSFShimraWallpaperView&, const std::shared_ptr<TKGestureRecognizer>& oldRecognizer,
    const std::shared_ptr<TKGestureRecognizer>& newRecognizer) {
    if (oldRecognizer)
        oldRecognizer->setDelegate(nullptr);
    if (newRecognizer)
        newRecognizer->setDelegate(_self());
    // While the press is disabled the new recognizer gets its delegate but isn't shown; the last
    // enable reads it from the view.
    if (_gestureDisabledReasons.empty())
        _hooks.showPressRecognizer(newRecognizer);
}

// MARK: - The press

bool KSShimraWallpaperController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>&) {
    return _hooks.pressShouldBegin();
}

bool KSShimraWallpaperController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>&,
                                                                      const std::shared_ptr<TKTouch>& touch) {
    // A null touch is refused only when there is a hook to ask.
    return !_hooks.pressShouldReceiveTouch || (touch && _hooks.pressShouldReceiveTouch(*touch));
}

bool KSShimraWallpaperController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    return true;
}

// MARK: - The playing look

void KSShimraWallpaperController::_updateUIForPlayingImmediately(bool playing, bool immediately) {
    // At most one delayed end is pending, and each call cancels it first, so an old one can't end
    // a look that was entered since.
    if (_notPlayingTimer) {
        _notPlayingTimer->invalidate();
        _notPlayingTimer = nullptr;
    }
    if (immediately) {
        _hooks.playingDidChange(playing);
    } else if (!playing) {
        const std::weak_ptr<KSShimraWallpaperController> weakSelf = _self();
        _notPlayingTimer = RunLoopTimer::withTimeInterval(kNotPlayingDelay, false, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_notPlayingTimer = nullptr;
                self->_hooks.playingDidChange(false);
            }
        });
        RunLoop::main().addTimerForMode(_notPlayingTimer, RunLoopMode::Common);
    }
}
