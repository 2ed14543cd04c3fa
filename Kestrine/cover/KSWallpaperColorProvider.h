#pragma once

#include "graphics/Geometry.h"

#include <memory>

class TKColor;

// Answers the average colour of the wallpaper shown behind a rectangle of the
// screen, for content that tints itself to it.
class KSWallpaperColorProvider {
public:
    virtual ~KSWallpaperColorProvider() = default;
    virtual std::shared_ptr<const TKColor> averageColorForCurrentWallpaperInScreenRect(const Rect& rect) const = 0;
};
