#pragma once

#include "animations/KSWallpaperOverlayLending.h"
#include "cover/KSFoyerWallpaperOverlayHosting.h"
#include "cover/KSWallpaperColorProvider.h"

#include <memory>

class KSFoyerViewController;

// The cover's wallpaper overlay, the root view's background: hosted, given up
// and lent to the zoom down into the home screen, and the lock wallpaper's
// colours (held weakly; set by the lock-screen manager). Made and owned by
// the cover's root controller. Main thread only.
class KSFoyerWallpaperOverlay final : public KSFoyerWallpaperOverlayHosting,
                                      public KSWallpaperOverlayLending {
public:
    explicit KSFoyerWallpaperOverlay(KSFoyerViewController& foyer);
    KSFoyerWallpaperOverlay(const KSFoyerWallpaperOverlay&) = delete;
    KSFoyerWallpaperOverlay& operator=(const KSFoyerWallpaperOverlay&) = delete;

    // Nothing before the root view loads.
    void startHostingWallpaperOverlay(const std::shared_ptr<KSFoyerBackgroundView>& overlay) override;
    std::shared_ptr<KSFoyerBackgroundView> relinquishHostingOfWallpaperOverlay() override;
    // The same, for the zoom down into the home screen.
    std::shared_ptr<TKView> lendWallpaperOverlay() override;
    void takeBackWallpaperOverlay(const std::shared_ptr<TKView>& overlay) override;

    std::shared_ptr<KSWallpaperColorProvider> wallpaperColorProvider() const {
        return _wallpaperColorProvider.lock();
    }
    void setWallpaperColorProvider(const std::shared_ptr<KSWallpaperColorProvider>& provider);

private:
    KSFoyerViewController& _foyer;
    std::weak_ptr<KSWallpaperColorProvider> _wallpaperColorProvider;
};
