/*
 * Decides whether cover controls may be vibrant and gives such a control its colours. Callers ask
 * supportsVibrancy first, since the update itself does not check.
 */
#include "cover/KSFoyerVibrancyUtility.h"

#include "base/KSGraphicsQuality.h"
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "kestrinefoundation/KSFVibrantSettings.h"
#include "kestrineuiservices/KSUIVibrantView.h"
#include "toolkit/TKAccessibilitySettings.h"

namespace {

constexpr long kFullGraphicsQuality = 100;

} // namespace

bool KSFoyerVibrancyUtility::supportsVibrancy() {
    // The quality must equal 100 exactly; any other value turns vibrancy off, as does enhanced
    // contrast.
    return KSGraphicsQuality() == kFullGraphicsQuality &&
           !TKAccessibilitySettings::sharedInstance()->isEnhanceBackgroundContrastEnabled();
}

void KSFoyerVibrancyUtility::updateVibrantViewBackgroundView(KSUIVibrantView& view,
                                                             const std::shared_ptr<TKView>& backgroundView) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // One colour serves as both background and reference for the vibrant settings, so the two
    // agree. The view's own legibility settings are read here too and must be set beforehand.
    const auto color = wallpaper->averageColorForVariant(KSFoyerVibrancyWallpaperVariant);
    view.setBackgroundColor(color);
    view.setBackgroundView(backgroundView);
    view.setVibrantSettings(KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        color, wallpaper->contrastForVariant(KSFoyerVibrancyWallpaperVariant), view.legibilitySettings()));
}
