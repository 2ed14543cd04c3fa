/*
 * Adds the foyer's wallpaper overlay to the zoom from lock to home. The overlay is borrowed for
 * the length of the animation: preparation moves it from the foyer to the wallpaper controller,
 * the start fades it out, and the clean-up gives it back. _wallpaperOverlay is set only while it
 * is on loan.
 */
#include "animations/KSUIAnimationZoomDownFoyerToHome.h"

#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerViewController.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"

#include <utility>

KSUIAnimationZoomDownFoyerToHome::KSUIAnimationZoomDownFoyerToHome(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIAnimationZoomDownFromLockToHome(std::move(transitionRequest)),
      _foyerViewController(std::dynamic_pointer_cast<KSFoyerViewController>(dismissingAlert())) {
    // The cast gives null when the alert being dismissed is not a foyer; the other methods use the
    // controller without checking it.
    KS_PARAMETER_ASSERT(_foyerViewController != nullptr);
}

void KSUIAnimationZoomDownFoyerToHome::_prepareAnimation() {
    KSUIAnimationZoomDownFromLockToHome::_prepareAnimation();
    // The overlay stays over the wallpaper while the cover's picture zooms away.
    _wallpaperOverlay = _foyerViewController->relinquishHostingOfWallpaperOverlay();
    if (_wallpaperOverlay) {
        KSWallpaperController::sharedInstance()->startHostingWallpaperOverlay(_wallpaperOverlay);
    }
}

void KSUIAnimationZoomDownFoyerToHome::_startAnimation() {
    KSUIAnimationZoomDownFromLockToHome::_startAnimation();
    if (const auto overlay = _wallpaperOverlay) {
        const auto settings = animationSettings();
        // No completion is passed, so this fade does not report the animation's end. Without
        // settings its duration is 0.
        TKView::animateWithDurationAnimations(settings ? settings->duration() : 0, [overlay] { overlay->setAlpha(0); });
    }
}

void KSUIAnimationZoomDownFoyerToHome::_cleanupAnimation() {
    // The wallpaper controller lets go before the foyer hosts the overlay again, and alpha returns
    // to 1 because the fade left it at 0.
    if (const auto overlay = std::exchange(_wallpaperOverlay, nullptr)) {
        if (const auto wallpaper = KSWallpaperController::sharedInstanceIfExists()) {
            wallpaper->relinquishHostingOfWallpaperOverlay();
        }
        _foyerViewController->startHostingWallpaperOverlay(overlay);
        overlay->setAlpha(1);
    }
    KSUIAnimationZoomDownFromLockToHome::_cleanupAnimation();
}
