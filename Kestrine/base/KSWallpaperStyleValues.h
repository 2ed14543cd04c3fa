/*
 * Names eight of the style numbers as compile-time constants; the numbering has gaps, so a value
 * such as 5 is in range yet has no name here.
 */
#pragma once

#include <cstdint>

// The looks a wallpaper variant can take, 0 to 32.
using KSWallpaperStyle = std::int64_t;
constexpr KSWallpaperStyle KSWallpaperStyleNormal = 0;
constexpr KSWallpaperStyle KSWallpaperStyleHidden = 1;
constexpr KSWallpaperStyle KSWallpaperStyleBlack = 2;
constexpr KSWallpaperStyle KSWallpaperStyleBlur = 3;
constexpr KSWallpaperStyle KSWallpaperStyleDarkBlurOnly = 8;
constexpr KSWallpaperStyle KSWallpaperStyleMediumTintedBlur = 13;
constexpr KSWallpaperStyle KSWallpaperStyleForegroundLightTintedBlur = 24;
constexpr KSWallpaperStyle KSWallpaperStyleNotificationMaterial = 32;
