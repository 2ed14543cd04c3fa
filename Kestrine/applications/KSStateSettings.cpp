/*
 * Holds the printed names of the state keys and the table that turns an application's background
 * style into a wallpaper style.
 */
#include "applications/KSStateSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The position is the key number: "animate" at index 9 is key 9 of the header, so a new key needs
// its name at the matching index.
constexpr std::array<std::string_view, 14> kKeyNames = {
    "notASetting",
    "statusBarStyle",
    "statusBarHidden",
    "backgroundStyle",
    "ccRevealMode",
    "ncRevealMode",
    "ccAmbiguousActivationMargin",
    "reachabilitySupported",
    "finishedLaunchingFrontmost",
    "animate",
    "statusBarOrientation",
    "statusBarWindowID",
    "corvidStatusBarStyle",
    "corvidStatusBarHidden",
};

// Indexed by background style.
constexpr std::array<std::int64_t, 7> kWallpaperStyles = {1, 0, 9, 12, 14, 19, 13};
constexpr std::int64_t kDefaultWallpaperStyle = 1;

} // namespace

std::int64_t KSWallpaperStyleForBackgroundStyle(std::int64_t backgroundStyle) {
    // Styles 0 to 6 index the table, so 3 gives 12, while -1 and 7 both give 1.
    if (backgroundStyle < 0 || static_cast<std::size_t>(backgroundStyle) >= kWallpaperStyles.size()) {
        return kDefaultWallpaperStyle;
    }
    return kWallpaperStyles[static_cast<std::size_t>(backgroundStyle)];
}

KSStateSettings::KSStateSettings() : KSSettingsRecord(kKeyNames) {}
