#pragma once

#include "wallpaper/KSWallpaperStyle.h"

#include <cstdint>
#include <memory>

class KSUIVibrantView;
class TKView;

// The lock-screen wallpaper variant and the blur style that cover controls are tinted from.
inline constexpr std::int64_t KSFoyerVibrancyWallpaperVariant = 0;
inline constexpr KSWallpaperStyle KSFoyerVibrancyBackgroundStyle = 10; // SemiLightTintedBlur

// The rule and the one step that make a cover control vibrant: tinted from
// the lock-screen wallpaper behind it.
class KSFoyerVibrancyUtility final {
public:
    // Full graphics quality and no enhanced background contrast.
    static bool supportsVibrancy();
    // The view takes the wallpaper's average colour as its background colour,
    // `backgroundView` as its backdrop, and vibrant settings from that colour,
    // the wallpaper's contrast and its own legibility settings.
    static void updateVibrantViewBackgroundView(KSUIVibrantView& view, const std::shared_ptr<TKView>& backgroundView);
};
