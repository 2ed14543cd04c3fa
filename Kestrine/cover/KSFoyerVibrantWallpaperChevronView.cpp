/*
 * Keeps a chevron's look in step with its legibility settings, in one of two ways. With vibrancy
 * supported, the wallpaper effect view becomes its backdrop and the tint comes from the wallpaper;
 * without it, the chevron gets a flat colour. The choice is made again at every change of
 * settings.
 */
#include "cover/KSFoyerVibrantWallpaperChevronView.h"

#include "cover/KSFoyerVibrancyUtility.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

constexpr double kSecondaryAlpha = 0.6;
constexpr std::int64_t kLegibilityStyleDarkContent = 2;

// The dimmer colour of content under the settings.
std::shared_ptr<const TKColor> secondaryColor(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    // Style 2 gives black at 0.6 alpha. Other styles, and null settings, give white at 0.6.
    const bool dark = settings && settings->style() == kLegibilityStyleDarkContent;
    return TKColor::withWhiteAlpha(dark ? 0 : 1, kSecondaryAlpha);
}

} // namespace

KSFoyerVibrantWallpaperChevronView::KSFoyerVibrantWallpaperChevronView()
    : KSFoyerVibrantWallpaperChevronView(KSFoyerVibrancyUtility::supportsVibrancy() ? TKColor::blackColor()
                                                                                     : TKColor::whiteColor()) {}

KSFoyerVibrantWallpaperChevronView::KSFoyerVibrantWallpaperChevronView(std::shared_ptr<const TKColor> color)
    : KSUIChevronView(std::move(color)), _effectView(KSWallpaperEffectView::withWallpaperVariant(KSFoyerVibrancyWallpaperVariant)) {
    _effectView->setStyle(KSFoyerVibrancyBackgroundStyle);
}

void KSFoyerVibrantWallpaperChevronView::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    const auto& current = legibilitySettings();
    // Two null pointers count as equal as well, so the tint is not computed again for nothing.
    if (settings == current || (settings && current && settings->isEqual(*current))) return;
    KSUIChevronView::setLegibilitySettings(settings);
    _updateVibrancy();
}

void KSFoyerVibrantWallpaperChevronView::_updateVibrancy() {
    if (KSFoyerVibrancyUtility::supportsVibrancy()) {
        KSFoyerVibrancyUtility::updateVibrantViewBackgroundView(*this, _effectView);
        return;
    }
    // Support is asked for on each update and may have gone since the last one. What the vibrant
    // branch set is therefore cleared before the flat colour is applied.
    setVibrantSettings(nullptr);
    setBackgroundView(nullptr);
    setBackgroundColor(nullptr);
    setColor(secondaryColor(legibilitySettings()));
}
