#include "homescreen/KSRootFolderView.h"
#include "wallpaper/KSWallpaperController.h"

#include "kestrinefoundation/KSFWallpaperView.h"

#include <cmath>

namespace {

// The wallpaper behind the icon pages.
std::shared_ptr<KSFWallpaperView> homeScreenWallpaperView() {
    const auto wallpaper = KSWallpaperController::sharedInstanceIfExists();
    if (!wallpaper) {
        return nullptr;
    }
    return wallpaper->sharedWallpaperView() ? wallpaper->sharedWallpaperView() : wallpaper->homescreenWallpaperView();
}

} // namespace

void KSRootFolderView::_setParallaxDisabledForReason(bool disabled, const std::string& reason) {
    const bool wasDisabled = isParallaxDisabled();
    if (disabled) {
        _parallaxDisabledReasons.insert(reason);
    } else {
        _parallaxDisabledReasons.erase(reason);
    }
    if (wasDisabled == isParallaxDisabled()) {
        return;
    }
    if (const auto view = homeScreenWallpaperView()) {
        // A wallpaper without a parallax factor has none to come back.
        view->setParallaxEnabled(!isParallaxDisabled() && std::fabs(view->parallaxFactor()) > 0);
    }
}
