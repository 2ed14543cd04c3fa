#pragma once

#include <cstdint>
#include <memory>

class TKLegibilitySettings;

// Told about the wallpaper of one variant (0 the lock screen, 1 the home
// screen). Every method has an empty default, so an observer takes only what it needs.
class KSWallpaperObserver {
public:
    virtual ~KSWallpaperObserver() = default;

    virtual void wallpaperWillChangeForVariant(std::int64_t) {}
    virtual void wallpaperDidChangeForVariant(std::int64_t) {}
    virtual void wallpaperLegibilitySettingsDidChangeForVariant(
        const std::shared_ptr<const TKLegibilitySettings>&, std::int64_t) {}
    virtual void wallpaperGeometryDidChangeForVariant(std::int64_t) {}
};
