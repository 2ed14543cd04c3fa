/*
 * Hosts the wallpaper overlay as the foyer view's background and gives it up again. Lending and
 * taking back are the same two steps, with the overlay typed as a plain TKView.
 */
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerView.h"

void KSFoyerViewController::setWallpaperColorProvider(const std::shared_ptr<KSWallpaperColorProvider>& provider) {
    if (provider != _wallpaperColorProvider.lock()) {
        _wallpaperColorProvider = provider;
    }
}

void KSFoyerViewController::startHostingWallpaperOverlay(const std::shared_ptr<KSFoyerBackgroundView>& overlay) {
    // Without a view the overlay is not remembered, so it has to be handed in again later.
    if (const auto view = foyerView()) {
        view->setBackgroundView(overlay);
    }
}

std::shared_ptr<TKView> KSFoyerViewController::lendWallpaperOverlay() {
    return relinquishHostingOfWallpaperOverlay();
}

void KSFoyerViewController::takeBackWallpaperOverlay(const std::shared_ptr<TKView>& overlay) {
    // An overlay of another type casts to null, which clears the background.
    startHostingWallpaperOverlay(std::dynamic_pointer_cast<KSFoyerBackgroundView>(overlay));
}

std::shared_ptr<KSFoyerBackgroundView> KSFoyerViewController::relinquishHostingOfWallpaperOverlay() {
    const auto view = foyerView();
    if (!view) {
        return nullptr;
    }
    auto overlay = view->backgroundView();
    view->setBackgroundView(nullptr);
    return overlay;
}
