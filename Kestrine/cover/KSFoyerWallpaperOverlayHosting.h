#pragma once

#include <memory>

class KSFoyerBackgroundView;

// What hosts the cover's wallpaper overlay (its background view): the
// wallpaper side lends the overlay to the host and takes it back.
class KSFoyerWallpaperOverlayHosting {
public:
    virtual ~KSFoyerWallpaperOverlayHosting() = default;
    // The overlay becomes the host's background.
    virtual void startHostingWallpaperOverlay(const std::shared_ptr<KSFoyerBackgroundView>& overlay) = 0;
    // The background the host had, which it no longer has; none when it hosted none.
    virtual std::shared_ptr<KSFoyerBackgroundView> relinquishHostingOfWallpaperOverlay() = 0;
};
