#pragma once

#include "lock/KSUIAnimationZoomDownLockScreenToHome.h"

#include <memory>

class KSWallpaperOverlayLending;
class TKView;

// The cover pages to the home screen, after an unlock: the cover's picture
// sinks into the home screen below the icons, and the cover's wallpaper
// overlay, lent to the wallpaper for the animation, fades away meanwhile. The
// overlay goes back to the cover, opaque again, at clean-up. Main queue only.
class KSUIAnimationZoomDownFoyerToHome final : public KSUIAnimationZoomDownFromLockToHome {
public:
    // The request must take the cover pages down (a programming error otherwise).
    explicit KSUIAnimationZoomDownFoyerToHome(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);

    // The overlay, while the wallpaper holds it.
    const std::shared_ptr<TKView>& wallpaperOverlay() const { return _wallpaperOverlay; }

    void startAnimation() override;

protected:
    bool _zoomsBelowIcons() const override { return true; }
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    // The cover pages.
    std::shared_ptr<KSWallpaperOverlayLending> _overlayLender;
    std::shared_ptr<TKView> _wallpaperOverlay;
};
