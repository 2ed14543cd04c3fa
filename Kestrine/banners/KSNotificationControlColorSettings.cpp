/*
 * Picks the colours of both layers by graphics quality. Edit and action buttons share one helper
 * and differ by a single argument, while the mode control has its own two branches. Either way a
 * low quality gives a null vibrant record, which KSNotificationVibrantButton takes as "no vibrant
 * layer". Nothing is cached: each call builds a new pair, so asking again picks up changed
 * tunables.
 */
#include "banners/KSNotificationControlColorSettings.h"

#include "banners/KSControlColorSettings.h"
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSNotificationCenterSettings.h"

#include "graphics/TKColor.h"

namespace {

// Below this quality only the overlay layer is drawn, in fixed colours.
constexpr long kVibrantGraphicsQuality = 11;

std::shared_ptr<const TKColor> grey(double white, double alpha) { return TKColor::withWhiteAlpha(white, alpha); }

// Every step of this chain is dereferenced, so the notification centre controller must exist
// before a quality of 11 or more is asked for. Lower qualities never come here.
std::shared_ptr<KSNotificationCenterSettings> tunables() {
    return KSShellServices::current().notifications().notificationCenterController()->settings();
}

// The action and edit buttons differ only in the overlay's title colours on
// better graphics.
std::shared_ptr<const KSNotificationControlColorSettings> buttonSettings(long quality,
                                                                         std::shared_ptr<const TKColor> overlayText) {
    // Quality 10 ends here and ignores overlayText, so edit and action buttons look the same. The
    // white title stays put and a press shows only as the fill dropping from 0.35 to 0.04 alpha.
    if (quality < kVibrantGraphicsQuality) {
        const auto overlay = KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
            grey(1.0, 0.35), grey(1.0, 0.04), TKColor::whiteColor(), TKColor::whiteColor());
        return std::make_shared<const KSNotificationControlColorSettings>(nullptr, overlay);
    }
    const auto s = tunables();
    // The titles are clear because the button gives the same title to both layers; a visible one
    // here would be drawn a second time behind the overlay's.
    const auto vibrant = KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
        grey(s->actionButtonVibrantTintLevel(), s->actionButtonVibrantTintAlpha()),
        grey(s->actionButtonSelectedVibrantTintLevel(), s->actionButtonSelectedVibrantTintAlpha()),
        TKColor::clearColor(), TKColor::clearColor());
    const auto overlay = KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
        grey(s->actionButtonOverlayTintLevel(), s->actionButtonOverlayTintAlpha()),
        grey(s->actionButtonSelectedOverlayTintLevel(), s->actionButtonSelectedOverlayTintAlpha()), overlayText,
        overlayText);
    // Vibrant first, overlay second: both arguments have the same type, so the compiler would not
    // catch a swap.
    return std::make_shared<const KSNotificationControlColorSettings>(vibrant, overlay);
}

} // namespace

KSNotificationControlColorSettings::KSNotificationControlColorSettings(
    std::shared_ptr<const KSControlColorSettings> vibrantSettings,
    std::shared_ptr<const KSControlColorSettings> overlaySettings)
    : _vibrantSettings(std::move(vibrantSettings)), _overlaySettings(std::move(overlaySettings)) {}

std::shared_ptr<const KSNotificationControlColorSettings>
KSNotificationControlColorSettings::editButtonSettingsWithGraphicsQuality(long quality) {
    // Black titles here and white ones for the action button, from quality 11 up only.
    return buttonSettings(quality, TKColor::blackColor());
}

std::shared_ptr<const KSNotificationControlColorSettings>
KSNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(long quality) {
    return buttonSettings(quality, TKColor::whiteColor());
}

std::shared_ptr<const KSNotificationControlColorSettings>
KSNotificationControlColorSettings::settingsWithGraphicsQuality(long quality) {
    // With no selected tint to show the chosen mode, the title colour does it, going from white to
    // black.
    if (quality < kVibrantGraphicsQuality) {
        const auto overlay = KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
            grey(1.0, 0.65), nullptr, TKColor::whiteColor(), TKColor::blackColor());
        return std::make_shared<const KSNotificationControlColorSettings>(nullptr, overlay);
    }
    const auto s = tunables();
    // The two layers read different tunables: the modeButton values tint this one, the modeLabel
    // values the overlay.
    const auto vibrant = KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
        grey(s->modeButtonTintLevel(), s->modeButtonTintAlpha()), nullptr, TKColor::clearColor(),
        TKColor::clearColor());
    const auto overlay = KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
        grey(s->modeLabelTintLevel(), s->modeLabelTintAlpha()), nullptr, TKColor::whiteColor(),
        TKColor::blackColor());
    return std::make_shared<const KSNotificationControlColorSettings>(vibrant, overlay);
}
