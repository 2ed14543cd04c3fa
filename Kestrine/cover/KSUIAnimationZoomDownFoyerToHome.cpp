#include "cover/KSUIAnimationZoomDownFoyerToHome.h"

#include "alerts/KSAlert.h"
#include "animations/KSWallpaperOverlayLending.h"
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"

#include <utility>

KSUIAnimationZoomDownFoyerToHome::KSUIAnimationZoomDownFoyerToHome(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIAnimationZoomDownFromLockToHome(std::move(transitionRequest)),
      _overlayLender(std::dynamic_pointer_cast<KSWallpaperOverlayLending>(dismissingAlert())) {
    KS_PARAMETER_ASSERT(_overlayLender != nullptr);
}

void KSUIAnimationZoomDownFoyerToHome::_prepareAnimation() {
    KSUIAnimationZoomDownFromLockToHome::_prepareAnimation();
    // The overlay stays over the wallpaper while the cover's picture zooms away.
    _wallpaperOverlay = _overlayLender->lendWallpaperOverlay();
    if (_wallpaperOverlay) {
        KSShellServices::current().wallpaperController()->startHostingWallpaperOverlay(_wallpaperOverlay);
    }
}

void KSUIAnimationZoomDownFoyerToHome::startAnimation() {
    KSUIAnimationZoomDownFromLockToHome::startAnimation();
    if (const auto overlay = _wallpaperOverlay) {
        const auto settings = animationSettings();
        TKView::animateWithDurationAnimations(settings ? settings->duration() : 0,
                                              [overlay] { overlay->setAlpha(0); });
    }
}

void KSUIAnimationZoomDownFoyerToHome::_cleanupAnimation() {
    if (const auto overlay = std::exchange(_wallpaperOverlay, nullptr)) {
        if (const auto wallpaper = KSShellServices::current().wallpaperControllerIfExists()) {
            wallpaper->relinquishHostingOfWallpaperOverlay();
        }
        _overlayLender->takeBackWallpaperOverlay(overlay);
        overlay->setAlpha(1);
    }
    KSUIAnimationZoomDownFromLockToHome::_cleanupAnimation();
}
