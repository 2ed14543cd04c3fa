#pragma once

#include <memory>

class TKView;

// An alert whose wallpaper overlay the wallpaper holds while the alert zooms
// down into the home screen: the alert gives its overlay up for the zoom and
// takes it back when the zoom is over (the cover pages are one).
class KSWallpaperOverlayLending {
public:
    virtual ~KSWallpaperOverlayLending() = default;

    // The overlay the alert showed, which it no longer shows; none when it showed none.
    virtual std::shared_ptr<TKView> lendWallpaperOverlay() = 0;
    // The overlay it lent becomes its own again.
    virtual void takeBackWallpaperOverlay(const std::shared_ptr<TKView>& overlay) = 0;
};
