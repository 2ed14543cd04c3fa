#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A wallpaper variant is 0 (the lock screen) or 1 (the home screen); a set of
// wallpaper locations is a bit set, 1 the lock screen, 2 the home screen.
using KSFWallpaperLocations = std::uint64_t;
constexpr KSFWallpaperLocations KSFWallpaperLocationLockScreen = 1;
constexpr KSFWallpaperLocations KSFWallpaperLocationHomeScreen = 2;
constexpr KSFWallpaperLocations KSFWallpaperLocationBoth = 3;

// The location bit of a variant; 0 for anything but the two variants.
KSFWallpaperLocations KSFWallpaperLocationForVariant(std::int64_t variant);
// Calls `block` with each variant whose bit is in `locations`, lock first.
void KSFWallpaperEnumerateVariantsForLocations(KSFWallpaperLocations locations,
                                               const std::function<void(std::int64_t variant)>& block);
// "lock", "home", or the number for anything else (for logs).
std::string KSFStringForWallpaperVariant(std::int64_t variant);
// "Lock Screen", "Home Screen", or the number for anything else.
std::string KSFWallpaperLoggableNameForVariant(std::int64_t variant);
