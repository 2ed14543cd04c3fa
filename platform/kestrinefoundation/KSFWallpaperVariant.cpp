/*
 * Translates wallpaper variant numbers into location bits and log text, and a set of location bits
 * back into variants. Nothing is stored, and an unknown variant gives no bit or its own number as
 * text, so callers need no check first.
 */
#include "kestrinefoundation/KSFWallpaperVariant.h"

KSFWallpaperLocations KSFWallpaperLocationForVariant(std::int64_t variant) {
    switch (variant) {
    case 0: return KSFWallpaperLocationLockScreen;
    case 1: return KSFWallpaperLocationHomeScreen;
    default: return 0;
    }
}

void KSFWallpaperEnumerateVariantsForLocations(KSFWallpaperLocations locations,
                                               const std::function<void(std::int64_t variant)>& block) {
    // Both bits are tested independently: 3 calls the block with 0, then 1.
    if (locations & KSFWallpaperLocationLockScreen) block(0);
    if (locations & KSFWallpaperLocationHomeScreen) block(1);
}

std::string KSFStringForWallpaperVariant(std::int64_t variant) {
    switch (variant) {
    case 0: return "lock";
    case 1: return "home";
    default: return std::to_string(variant);
    }
}

std::string KSFWallpaperLoggableNameForVariant(std::int64_t variant) {
    switch (variant) {
    case 0: return "Lock Screen";
    case 1: return "Home Screen";
    default: return std::to_string(variant);
    }
}
