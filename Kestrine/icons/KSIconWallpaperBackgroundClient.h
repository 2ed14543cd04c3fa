#pragma once

#include "graphics/Geometry.h"

#include <memory>

class KSIconColorSettings;
class TKColor;
class TKImage;

// What the wallpaper background provider needs of a plate it styles.
class KSIconWallpaperBackgroundClient {
public:
    virtual ~KSIconWallpaperBackgroundClient() = default;

    // Where the plate lies in wallpaper coordinates.
    virtual Rect wallpaperRelativeBounds() const = 0;
    virtual bool wantsBlur(const KSIconColorSettings& settings) const = 0;
    // The plate shows `contents` cropped to the unit rectangle `rect` (all of
    // it for the null rectangle) over the fallback colour.
    virtual void setWallpaperBackgroundRectForContentsWithFallbackColor(
        const Rect& rect, const std::shared_ptr<TKImage>& contents,
        const std::shared_ptr<const TKColor>& fallbackColor) = 0;
    virtual void setBlurring(bool blurring) = 0;
    virtual bool isBlurring() const = 0;
};
