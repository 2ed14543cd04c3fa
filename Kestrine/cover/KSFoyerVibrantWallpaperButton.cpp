/*
 * Pairs a vibrant button with a wallpaper effect view that serves as its backdrop. The tint is
 * worked out anew whenever legibility settings arrive, provided vibrancy is supported at that
 * moment.
 */
#include "cover/KSFoyerVibrantWallpaperButton.h"

#include "cover/KSFoyerVibrancyUtility.h"
#include "wallpaper/KSWallpaperEffectView.h"

namespace {

constexpr std::uint64_t kEffectViewTransformOptions = 2;

} // namespace

KSFoyerVibrantWallpaperButton::KSFoyerVibrantWallpaperButton(const Rect& frame)
    : KSUIVibrantButton(frame, KSFoyerVibrancyUtility::supportsVibrancy()),
      _effectView(KSWallpaperEffectView::withWallpaperVariant(KSFoyerVibrancyWallpaperVariant,
                                                              kEffectViewTransformOptions)) {
    _effectView->setStyle(KSFoyerVibrancyBackgroundStyle);
}

std::shared_ptr<KSFoyerVibrantWallpaperButton> KSFoyerVibrantWallpaperButton::withFrame(const Rect& frame) {
    auto button = std::make_shared<KSFoyerVibrantWallpaperButton>(frame);
    // Runs after make_shared, when a shared pointer already owns the button, which cannot be the
    // case inside the constructor.
    button->_buildSubviews();
    return button;
}

void KSFoyerVibrantWallpaperButton::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    // The base class must get the settings first, because the update reads them back from the
    // button to derive the vibrant settings.
    KSUIVibrantButton::setLegibilitySettings(settings);
    _updateVibrancy();
}

void KSFoyerVibrantWallpaperButton::_updateVibrancy() {
    if (KSFoyerVibrancyUtility::supportsVibrancy()) {
        KSFoyerVibrancyUtility::updateVibrantViewBackgroundView(*this, _effectView);
    }
}
