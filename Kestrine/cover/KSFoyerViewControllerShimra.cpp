/*
 * Turns the playback and touch state of the Shimra wallpaper view into changes to _shimraBehavior,
 * its idle timer mode and scrolling strategy, and then has the active behaviors rebuilt. Changes
 * to the playing interface pass through _updateUIForPlayingImmediately, which applies them at once
 * or after a short delay held in one timer. The code also ties the view's gesture recognizer to
 * the root view and moves the wallpaper overlay out of and back into it.
 */
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerView.h"

#include "base/KSLog.h"
#include "wallpaper/KSWallpaperTallydLogger.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKGestureRecognizer.h"

namespace {

// How long the playing interface stays after the finger lifts.
constexpr double kNotPlayingDelay = 0.3;

} // namespace

void KSFoyerViewController::setShimraWallpaperView(const std::shared_ptr<KSFShimraWallpaperView>& view) {
    if (view == _shimraWallpaperView) {
        return;
    }
    _shimraWallpaperView = view;
    // Clearing the view also detaches its recognizer from the root view, which would otherwise
    // keep using it.
    if (!view) {
        if (const auto root = foyerView()) {
            root->setShimraGestureRecognizer(nullptr);
        }
        return;
    }
    view->setShimraDelegate(_self());
    // The root view may not exist yet. In that case nothing is attached here, and
    // _setupShimraWallpaperGesture can do it once there is one.
    if (const auto root = foyerView()) {
        root->setShimraGestureRecognizer(view->shimraGestureRecognizer());
    }
}

void KSFoyerViewController::setWallpaperColorProvider(const std::shared_ptr<KSWallpaperColorProvider>& provider) {
    // The provider is held weakly, so this controller does not keep it alive.
    if (provider != _wallpaperColorProvider.lock()) {
        _wallpaperColorProvider = provider;
    }
}

void KSFoyerViewController::_setupShimraWallpaperGesture() {
    const auto root = foyerView();
    if (!root || !_shimraWallpaperView) {
        return;
    }
    const auto recognizer = _shimraWallpaperView->shimraGestureRecognizer();
    if (recognizer) {
        recognizer->setDelegate(_self());
    }
    // While the capability is restricted the root view gets null instead of the recognizer, which
    // takes the gesture away without touching the wallpaper view.
    root->setShimraGestureRecognizer(
        _shimraBehavior->areRestrictedCapabilities(KSFoyerCapabilityShimraphotos) ? nullptr : recognizer);
}

void KSFoyerViewController::shimraWallpaperViewPlaybackStateDidChange(KSFShimraWallpaperView& view) {
    const std::int64_t state = view.shimraPlaybackState();
    switch (state) {
        case KSFShimraWallpaperView::Finished:
            if (const auto delegate = this->delegate()) {
                delegate->foyerViewControllerShimraPlayingDidFinish(*this);
            }
            // A finished playback needs the same cleanup as one that is not playing, after the
            // delegate has been told.
            [[fallthrough]];
        case KSFShimraWallpaperView::NotPlaying:
            // The mode is set before the interface update because that update rebuilds the
            // behaviors at once and would otherwise use the old mode.
            _shimraBehavior->setIdleTimerMode(KSFoyerIdleTimerMode::Inherit);
            _updateUIForPlayingImmediately(false, true);
            break;
        case KSFShimraWallpaperView::Loading:
        case KSFShimraWallpaperView::Ready:
        case KSFShimraWallpaperView::Paused:
            // These states hold the idle timer off but leave the scrolling strategy as it was last
            // set.
            _shimraBehavior->setIdleTimerMode(KSFoyerIdleTimerMode::Disabled);
            break;
        case KSFShimraWallpaperView::Playing:
            _shimraBehavior->setIdleTimerMode(KSFoyerIdleTimerMode::Disabled);
            wallpaperTallydLogger()->incrementShimraPlayCount();
            _updateUIForPlayingImmediately(true, true);
            break;
        default:
            break;
    }
    // Loading, Ready and Paused change the idle timer mode without passing through the interface
    // update, so this is the rebuild that puts their change into effect.
    updateActiveBehaviorsForReason("shimra");
    KS_ASSERT(state != KSFShimraWallpaperView::Unknown, "unknown is not a valid state");
}

void KSFoyerViewController::shimraWallpaperViewIsInteractingDidChange(KSFShimraWallpaperView& view) {
    if (view.shimraPlaybackState() != KSFShimraWallpaperView::Playing) {
        return;
    }
    const bool interacting = view.isInteracting();
    // Acts only when the touch state changes. A finger going down applies the playing interface at
    // once; lifting it starts the 0.3 second delay. Touching again after 0.2 seconds cancels that
    // timer, so scrolling is not switched back in between.
    if (interacting && !_shimraPlayerIsInteracting) {
        _updateUIForPlayingImmediately(true, true);
    } else if (!interacting && _shimraPlayerIsInteracting) {
        _updateUIForPlayingImmediately(false, false);
    }
    _shimraPlayerIsInteracting = interacting;
}

void KSFoyerViewController::shimraWallpaperViewDidReplaceGestureRecognizer(
    KSFShimraWallpaperView&, const std::shared_ptr<TKGestureRecognizer>& oldRecognizer,
    const std::shared_ptr<TKGestureRecognizer>& newRecognizer) {
    if (oldRecognizer) {
        // The replaced recognizer must stop asking this controller for decisions.
        oldRecognizer->setDelegate(nullptr);
    }
    if (newRecognizer) {
        newRecognizer->setDelegate(_self());
    }
    if (const auto root = foyerView()) {
        root->setShimraGestureRecognizer(
            _shimraBehavior->areRestrictedCapabilities(KSFoyerCapabilityShimraphotos) ? nullptr : newRecognizer);
    }
}

bool KSFoyerViewController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>&) {
    // The gesture may not begin while the active appearance's background style uses a backdrop.
    // With no active appearance yet it is allowed.
    return !_activeAppearance || !KSFoyerBackgroundStyleUsesBackdrop(_activeAppearance->backgroundStyle());
}

bool KSFoyerViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    return true;
}

void KSFoyerViewController::_updateUIForPlayingImmediately(bool playing, bool immediately) {
    // A pending timer is dropped first, so the latest call wins and an old delayed stop cannot
    // undo a newer start. Asking for playing without immediacy does nothing beyond this
    // cancelling.
    if (_shimraNotPlayingTimer) {
        _shimraNotPlayingTimer->cancel();
        _shimraNotPlayingTimer = nullptr;
    }
    if (immediately) {
        _actuallyUpdateUIForShimraPlaying(playing);
    } else if (!playing) {
        // The timer's handler holds the controller weakly, so a pending delay does not prolong its
        // life.
        const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
        _shimraNotPlayingTimer = std::make_shared<SWTimer>("KSFoyerShimraNotPlayingTimer");
        _shimraNotPlayingTimer->scheduleWithFireIntervalQueueHandler(kNotPlayingDelay, DispatchQueue::main(),
                                                                     [weakSelf](SWTimer&) {
                                                                         if (const auto self = weakSelf.lock()) {
                                                                             self->_shimraNotPlayingTimer = nullptr;
                                                                             self->_actuallyUpdateUIForShimraPlaying(false);
                                                                         }
                                                                     });
    }
}

void KSFoyerViewController::_actuallyUpdateUIForShimraPlaying(bool playing) {
    // Scrolling is disabled while playing; Inherit gives the decision back to the other behaviors.
    // The rebuild below has to follow, as it puts the new strategy into effect.
    _shimraBehavior->setScrollingStrategy(playing ? KSFoyerScrollingStrategy::Disabled
                                                  : KSFoyerScrollingStrategy::Inherit);
    updateActiveBehaviorsForReason(std::string("shimraPlaying-") + (playing ? "YES" : "NO"));
}

const std::shared_ptr<KSWallpaperTallydLogger>& KSFoyerViewController::wallpaperTallydLogger() {
    // The logger is made on first use and then kept, so later counts go to the same object.
    if (!_wallpaperTallydLogger) {
        _wallpaperTallydLogger = std::make_shared<KSWallpaperTallydLogger>();
    }
    return _wallpaperTallydLogger;
}

void KSFoyerViewController::startHostingWallpaperOverlay(const std::shared_ptr<KSFoyerBackgroundView>& overlay) {
    if (const auto view = foyerView()) {
        view->setBackgroundView(overlay);
    }
}

std::shared_ptr<TKView> KSFoyerViewController::lendWallpaperOverlay() {
    return relinquishHostingOfWallpaperOverlay();
}

void KSFoyerViewController::takeBackWallpaperOverlay(const std::shared_ptr<TKView>& overlay) {
    // A view that is not a KSFoyerBackgroundView casts to null, which leaves the root view without
    // a background view.
    startHostingWallpaperOverlay(std::dynamic_pointer_cast<KSFoyerBackgroundView>(overlay));
}

std::shared_ptr<KSFoyerBackgroundView> KSFoyerViewController::relinquishHostingOfWallpaperOverlay() {
    const auto view = foyerView();
    if (!view) {
        return nullptr;
    }
    // The overlay is taken into a local before the root view lets go of it, so it survives the
    // handover and ownership passes to the caller.
    auto overlay = view->backgroundView();
    view->setBackgroundView(nullptr);
    return overlay;
}
