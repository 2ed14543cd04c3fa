#pragma once

#include "icons/KSHomeScreenWallpaperSource.h"

// The icon plates' home-screen wallpaper from the wallpaper controller, made
// on first use.
class KSWallpaperIconBackgroundSource final : public KSHomeScreenWallpaperSource {
public:
    std::shared_ptr<TKImage> homeScreenBlurImage() override;
    Rect homeScreenBlurImageContentsRectForWallpaperRelativeRect(const Rect& rect) override;
    std::shared_ptr<const TKColor> homeScreenAverageColor() override;
    std::shared_ptr<Object> observeHomeScreenWallpaperChanges(std::function<void()> changed) override;
};
