/*
 * A fixed table, indexed by the style's number, answers what is asked about a wallpaper style: its
 * name, its blur-only counterpart, whether it needs blur or has a tint, and how its backdrop is
 * set up. Lookups go through entryForStyle, which gives null outside the table, so each caller has
 * its own answer for an unknown number. Backdrop parameters start from a zeroed make call and are
 * filled in by the row's drawing kind; one kind reads its numbers from the shell's settings, so
 * the shell's services must be in place by then. Transition states are plain values that are
 * compared, tested and printed here.
 */
#include "wallpaper/KSWallpaperStyle.h"

#include "base/KSShellServices.h"
#include "settings/KSFWallpaperSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "graphics/TKColor.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Level = KSFWallpaperBackdropStackingLevel;

// How a style's backdrop is drawn.
enum class BackdropValues { Plain, Medium, SwitcherBackground, SwitcherForeground, NotificationMaterial };

// One row of the table below. blurOnlyStyle is itself an index into that table, so inserting or
// moving a row changes what the numbers stored in other rows point at: UltraLightTintedBlur, row
// 9, holds 4 for UltraLightBlurOnly.
struct StyleEntry {
    const char* name;
    KSWallpaperStyle blurOnlyStyle;
    bool needsBlur;
    bool hasTint;
    std::int64_t backdropStyleCode;
    Level stackingLevel;
    BackdropValues values;
};

// Marks a row that names no backdrop code of its own. Plain rows such as Normal still hand it on
// as their styleCode, so a reader of the parameters can meet -2.
constexpr std::int64_t kNoBackdrop = -2;

// clang-format off
constexpr std::array<StyleEntry, 33> kStyles = {{
    {"Normal", 0, false, false, kNoBackdrop, Level::Default, BackdropValues::Plain},
    {"Hidden", 1, false, false, kNoBackdrop, Level::Default, BackdropValues::Plain},
    {"Black", 2, false, true, kNoBackdrop, Level::Default, BackdropValues::Plain},
    {"Blur", 3, true, false, 5, Level::Default, BackdropValues::Plain},
    {"UltraLightBlurOnly", 4, true, false, 2010, Level::Default, BackdropValues::Plain},
    {"SemiLightBlurOnly", 5, true, false, 2070, Level::Default, BackdropValues::Plain},
    {"FlatSemiLightBlurOnly", 6, true, false, 2071, Level::Default, BackdropValues::Plain},
    {"LightBlurOnly", 7, true, false, 2020, Level::Default, BackdropValues::Plain},
    {"DarkBlurOnly", 8, true, false, 2030, Level::Default, BackdropValues::Plain},
    {"UltraLightTintedBlur", 4, true, true, 2010, Level::Default, BackdropValues::Plain},
    {"SemiLightTintedBlur", 5, true, true, 2070, Level::Default, BackdropValues::Plain},
    {"FlatSemiLightTintedBlur", 6, true, true, 2071, Level::Default, BackdropValues::Plain},
    {"LightTintedBlur", 7, true, true, 2020, Level::Default, BackdropValues::Plain},
    {"MediumTintedBlur", 13, true, false, 2030, Level::Default, BackdropValues::Medium},
    {"DarkTintedBlur", 8, true, true, 2030, Level::Default, BackdropValues::Plain},
    {"UltraLightTintOnly", 15, false, true, 2010, Level::Default, BackdropValues::Plain},
    {"SemiLightTintOnly", 0, false, true, 2070, Level::Default, BackdropValues::Plain},
    {"FlatSemiLightTintOnly", 0, false, true, 2071, Level::Default, BackdropValues::Plain},
    {"LightTintOnly", 0, false, true, 2020, Level::Default, BackdropValues::Plain},
    {"DarkTintOnly", 0, false, true, 2030, Level::Default, BackdropValues::Plain},
    {"BackgroundLightBlurOnly", 20, true, false, 2020, Level::Low, BackdropValues::Plain},
    {"BackgroundLightTintedBlur", 20, true, true, 2020, Level::Low, BackdropValues::Plain},
    {"BackgroundLightTintOnly", 0, false, true, 2020, Level::Low, BackdropValues::Plain},
    {"ForegroundLightBlurOnly", 23, true, false, 2020, Level::High, BackdropValues::Plain},
    {"ForegroundLightTintedBlur", 23, true, true, 2020, Level::High, BackdropValues::Plain},
    {"ForegroundLightTintOnly", 0, false, true, 2020, Level::High, BackdropValues::Plain},
    {"SwitcherBackgroundLightBlurOnly", 26, true, false, 2020, Level::Low, BackdropValues::SwitcherBackground},
    {"SwitcherBackgroundLightTintedBlur", 26, true, true, 2020, Level::Low, BackdropValues::SwitcherBackground},
    {"SwitcherBackgroundLightTintOnly", 0, false, true, 2020, Level::Low, BackdropValues::SwitcherBackground},
    {"SwitcherForegroundLightBlurOnly", 29, true, false, 2020, Level::Low, BackdropValues::SwitcherForeground},
    {"SwitcherForegroundLightTintedBlur", 29, true, true, 2020, Level::Low, BackdropValues::SwitcherForeground},
    {"SwitcherForegroundLightTintOnly", 0, false, true, 2020, Level::Low, BackdropValues::SwitcherForeground},
    {"NotificationMaterial", 32, true, true, kNoBackdrop, Level::Default, BackdropValues::NotificationMaterial},
}};
// clang-format on

// The switcher's backdrops.
constexpr double kSwitcherBackgroundSaturationDeltaFactor = 1.4;
constexpr double kSwitcherBackgroundBlurRadius = 30;
constexpr double kSwitcherForegroundSaturationDeltaFactor = 1.8;
constexpr double kSwitcherForegroundBlurRadius = 20;

// Valid styles are 0 to 32: 32 gives NotificationMaterial, while -1 and 33 give null. The sign is
// checked before the cast, which would turn a negative style into a huge index. The row belongs to
// the constant table and lives as long as the program.
const StyleEntry* entryForStyle(KSWallpaperStyle style) {
    if (style < 0 || style >= static_cast<KSWallpaperStyle>(kStyles.size())) return nullptr;
    return &kStyles[static_cast<std::size_t>(style)];
}

// Indexed by priority number, so the order must follow KSWallpaperStylePriority: entry 11 is
// Alert. If the count grew without a new name here, the last entry would be a null pointer, from
// which no std::string can be made.
constexpr std::array<const char*, KSWallpaperStylePriorityCount> kPriorityNames = {
    "Default", "Application", "ApplicationAnimation", "Trellis", "TrellisAnimation", "Recoil", "TrellisGesture",
    "Keepfast", "SideSwitcher", "Switcher", "SystemGesture", "Alert", "AlertAnimation", "TestingOnly",
};

} // namespace

KSWallpaperStyleTransitionState KSWallpaperStyleTransitionStateMake(KSWallpaperStyle startStyle,
                                                                    KSWallpaperStyle endStyle,
                                                                    double transitionFraction) {
    return {startStyle, endStyle, transitionFraction};
}

// Fractions closer than float's epsilon, about 0.00000012, count as equal, so rounding in a
// computed fraction does not make a new state; 0.50 and 0.51 still differ. The direction matters:
// Normal to Blur does not equal Blur to Normal. A NaN fraction makes a state unequal even to
// itself.
bool KSWallpaperStyleTransitionStateEqualToState(const KSWallpaperStyleTransitionState& a,
                                                 const KSWallpaperStyleTransitionState& b) {
    return a.startStyle == b.startStyle && a.endStyle == b.endStyle &&
           std::fabs(a.transitionFraction - b.transitionFraction) < std::numeric_limits<float>::epsilon();
}

// The fraction is not consulted, so the end style counts as contained even at fraction 0, where it
// does not show yet.
bool KSWallpaperStyleTransitionStateContainsStyle(const KSWallpaperStyleTransitionState& state,
                                                  KSWallpaperStyle style) {
    return state.startStyle == style || state.endStyle == style;
}

// The fraction plays no part: Normal to Normal at 0.7 is still zero.
bool KSWallpaperStyleTransitionStateIsZero(const KSWallpaperStyleTransitionState& state) {
    return state.startStyle == KSWallpaperStyleNormal && state.endStyle == KSWallpaperStyleNormal;
}

std::string KSStringFromWallpaperStyleTransitionState(const KSWallpaperStyleTransitionState& state) {
    // With the same style at both ends the fraction is dropped, so Blur to Blur at 0.30 prints as
    // "Blur".
    if (state.startStyle == state.endStyle) return KSStringFromWallpaperStyle(state.startStyle);
    return fmt::format("{} -> {} ({:.2f})", KSStringFromWallpaperStyle(state.startStyle),
                       KSStringFromWallpaperStyle(state.endStyle), state.transitionFraction);
}

std::string KSStringFromWallpaperStyle(KSWallpaperStyle style) {
    const StyleEntry* entry = entryForStyle(style);
    return entry ? std::string(entry->name) : fmt::format("({})", style);
}

KSWallpaperStyle KSWallpaperBlurOnlyStyleForStyle(KSWallpaperStyle style) {
    const StyleEntry* entry = entryForStyle(style);
    // An unknown style comes back unchanged rather than as Normal. One step is enough:
    // DarkTintedBlur (14) gives DarkBlurOnly (8), and 8 gives itself.
    return entry ? entry->blurOnlyStyle : style;
}

bool KSWallpaperStyleNeedsBlur(KSWallpaperStyle style) {
    const StyleEntry* entry = entryForStyle(style);
    return entry && entry->needsBlur;
}

bool KSWallpaperStyleHasTint(KSWallpaperStyle style) {
    const StyleEntry* entry = entryForStyle(style);
    // Separate from the blur flag: LightTintedBlur has both, LightTintOnly just the tint.
    // MediumTintedBlur answers false, although its backdrop parameters carry a grayscale tint.
    return entry && entry->hasTint;
}

bool KSWallpaperColorIsNearWhite(const std::shared_ptr<const TKColor>& color) {
    if (!color) return false;
    const double brightest = std::max({color->red(), color->green(), color->blue()});
    const double darkest = std::min({color->red(), color->green(), color->blue()});
    // Saturation is the spread of the channels over the strongest one. Red 1, green 0.98 and blue
    // 0.96 give 0.04, near white; with blue 0.9 it is 0.1, too much. Black would divide by zero,
    // so it gets 0 here and then fails the brightness test.
    const double saturation = brightest > 0 ? (brightest - darkest) / brightest : 0;
    return brightest > 0.95 && saturation < 0.05;
}

KSFWallpaperBackdropParameters KSWallpaperBackdropParametersForStyle(KSWallpaperStyle style,
                                                                     const std::shared_ptr<const TKColor>& tintColor) {
    KSFWallpaperBackdropParameters parameters = KSFWallpaperBackdropParametersMake(0, 0, 0);
    if (const StyleEntry* entry = entryForStyle(style)) {
        switch (entry->values) {
        case BackdropValues::Plain:
            // The remaining drawing values stay as the make call left them.
            parameters.styleCode = entry->backdropStyleCode;
            break;
        case BackdropValues::Medium: {
            // The medium tinted blur is tunable.
            const auto settings =
                KSShellServices::current().settings().prototypeController()->rootSettings()->wallpaperSettings();
            // The settings are read on each call, so parameters built earlier keep the numbers
            // they were built with.
            parameters.styleCode = entry->backdropStyleCode;
            parameters.blurRadius = settings->mediumBlurRadius();
            parameters.grayscaleTintLevel = settings->mediumGrayscaleTintLevel();
            parameters.grayscaleTintAlpha = settings->mediumGrayscaleTintAlpha();
            parameters.saturationDeltaFactor = settings->mediumSaturationDeltaFactor();
            break;
        }
        // Both switcher kinds use code 2020, as LightBlurOnly does. What sets them apart is the
        // saturation and the radius: 1.4 and 30 for the background, 1.8 and 20 for the foreground.
        case BackdropValues::SwitcherBackground:
            parameters.styleCode = entry->backdropStyleCode;
            parameters.saturationDeltaFactor = kSwitcherBackgroundSaturationDeltaFactor;
            parameters.blurRadius = kSwitcherBackgroundBlurRadius;
            break;
        case BackdropValues::SwitcherForeground:
            parameters.styleCode = entry->backdropStyleCode;
            parameters.saturationDeltaFactor = kSwitcherForegroundSaturationDeltaFactor;
            parameters.blurRadius = kSwitcherForegroundBlurRadius;
            break;
        case BackdropValues::NotificationMaterial:
            // The flag stands in for a code here: the row's -2 is not copied, so styleCode keeps
            // its starting value.
            parameters.notificationMaterial = true;
            break;
        }
        parameters.stackingLevel = entry->stackingLevel;
    }
    // Outside the lookup, so that an unknown style gets the flag too, next to otherwise untouched
    // parameters.
    parameters.tintIsNearWhite = KSWallpaperColorIsNearWhite(tintColor);
    return parameters;
}

std::string KSStringFromWallpaperStylePriority(std::int64_t priority) {
    // Both bounds are checked before the cast. -1, which KSWallpaperStyleInfo answers when no
    // priority is valid, therefore falls through to the empty string.
    if (priority >= 0 && priority < KSWallpaperStylePriorityCount) return kPriorityNames[static_cast<std::size_t>(priority)];
    return priority == KSWallpaperStylePriorityCount ? "INVALID" : "";
}
