/*
 * Hands the cover's wallpaper overlay to the wallpaper controller for the length of the zoom to
 * the home screen. Preparing borrows the overlay and has it hosted, starting fades it out, and
 * cleaning up gives it back. _wallpaperOverlay is filled only between preparing and cleaning up,
 * and the other steps do nothing extra while it is empty. Preparing and starting run the base
 * class's step first, cleaning up runs it last.
 */
#include "cover/KSUIAnimationZoomDownFoyerToHome.h"

#include "alerts/KSAlert.h"
#include "animations/KSWallpaperOverlayLending.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerViewController.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"

#include <utility>

namespace {

// The cover pages lend their overlay through their root controller's wallpaper overlay.
std::shared_ptr<KSWallpaperOverlayLending> overlayLenderOf(const std::shared_ptr<KSAlert>& alert) {
    const auto foyer = std::dynamic_pointer_cast<KSFoyerViewController>(alert);
    // The lender lives as long as the controller: its handle shares the controller's.
    return foyer ? std::shared_ptr<KSWallpaperOverlayLending>(foyer, &foyer->wallpaperOverlay()) : nullptr;
}

} // namespace

KSUIAnimationZoomDownFoyerToHome::KSUIAnimationZoomDownFoyerToHome(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIAnimationZoomDownFromLockToHome(std::move(transitionRequest)),
      _overlayLender(overlayLenderOf(dismissingAlert())) {
    // A dismissed alert that is null or not the cover pages gives a null lender and fails here;
    // the later steps use the lender without checking it.
    KS_PARAMETER_ASSERT(_overlayLender != nullptr);
}

void KSUIAnimationZoomDownFoyerToHome::_prepareAnimation() {
    KSUIAnimationZoomDownFromLockToHome::_prepareAnimation();
    // The overlay stays over the wallpaper while the cover's picture zooms away.
    _wallpaperOverlay = _overlayLender->lendWallpaperOverlay();
    if (_wallpaperOverlay) {
        KSShellServices::current().wallpaper().wallpaperController()->startHostingWallpaperOverlay(_wallpaperOverlay);
    }
}

void KSUIAnimationZoomDownFoyerToHome::startAnimation() {
    KSUIAnimationZoomDownFromLockToHome::startAnimation();
    // The block keeps its own reference, so the overlay outlives a clean-up that empties the field
    // during the fade. Without settings the fade takes no time.
    if (const auto overlay = _wallpaperOverlay) {
        const auto settings = animationSettings();
        TKView::animateWithDurationAnimations(settings ? settings->duration() : 0,
                                              [overlay] { overlay->setAlpha(0); });
    }
}

void KSUIAnimationZoomDownFoyerToHome::_cleanupAnimation() {
    // The field is emptied first, so a second clean-up has nothing to hand back.
    if (const auto overlay = std::exchange(_wallpaperOverlay, nullptr)) {
        // Without a wallpaper controller there is no hosting to end, but the overlay still returns
        // to its lender.
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            wallpaper->relinquishHostingOfWallpaperOverlay();
        }
        _overlayLender->takeBackWallpaperOverlay(overlay);
        overlay->setAlpha(1);
    }
    KSUIAnimationZoomDownFromLockToHome::_cleanupAnimation();
}
