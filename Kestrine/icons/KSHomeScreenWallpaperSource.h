#pragma once

#include "graphics/Geometry.h"

#include <functional>
#include <memory>

class Object;
class TKColor;
class TKImage;

// The home-screen wallpaper as the icon plates show it: its light blurred
// image, where a plate's crop of that image lies, its average colour, and
// news of its changes. The shell registers it when it starts. Without it
// there is no blurred image nor average colour and no change is told.
class KSHomeScreenWallpaperSource {
public:
    virtual ~KSHomeScreenWallpaperSource() = default;

    virtual std::shared_ptr<TKImage> homeScreenBlurImage() = 0;
    // The crop of the blurred image behind `rect`, in the wallpaper's points.
    virtual Rect homeScreenBlurImageContentsRectForWallpaperRelativeRect(const Rect& rect) = 0;
    virtual std::shared_ptr<const TKColor> homeScreenAverageColor() = 0;

    // `changed` runs whenever the home-screen wallpaper, its legibility or its
    // geometry changes, for as long as the answered observation lives.
    virtual std::shared_ptr<Object> observeHomeScreenWallpaperChanges(std::function<void()> changed) = 0;
};
