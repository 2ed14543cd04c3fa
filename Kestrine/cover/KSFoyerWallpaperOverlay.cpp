/*
 * Keeps no overlay of its own: the foyer view's background is the only record of what is hosted.
 * Giving the overlay up empties that background, and taking it back fills it again.
 */
#include "cover/KSFoyerWallpaperOverlay.h"

#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

// Only a reference is kept, so the foyer has to outlive this object.
KSFoyerWallpaperOverlay::KSFoyerWallpaperOverlay(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerWallpaperOverlay::setWallpaperColorProvider(
    const std::shared_ptr<KSWallpaperColorProvider>& provider) {
    if (provider != _wallpaperColorProvider.lock()) {
        _wallpaperColorProvider = provider;
    }
}

void KSFoyerWallpaperOverlay::startHostingWallpaperOverlay(
    const std::shared_ptr<KSFoyerBackgroundView>& overlay) {
    if (const auto view = _foyer.foyerView()) {
        view->setBackgroundView(overlay);
    }
}

std::shared_ptr<TKView> KSFoyerWallpaperOverlay::lendWallpaperOverlay() {
    return relinquishHostingOfWallpaperOverlay();
}

void KSFoyerWallpaperOverlay::takeBackWallpaperOverlay(const std::shared_ptr<TKView>& overlay) {
    // A null or differently typed overlay ends up as a null background, not as an error.
    startHostingWallpaperOverlay(std::dynamic_pointer_cast<KSFoyerBackgroundView>(overlay));
}

std::shared_ptr<KSFoyerBackgroundView> KSFoyerWallpaperOverlay::relinquishHostingOfWallpaperOverlay() {
    const auto view = _foyer.foyerView();
    if (!view) {
        return nullptr;
    }
    // Fetched before the background is cleared, so the returned pointer keeps the overlay alive
    // for the caller.
    auto overlay = view->backgroundView();
    view->setBackgroundView(nullptr);
    return overlay;
}
