#include "cover/KSFoyerLegibilityProvider.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

std::shared_ptr<KSFoyerLegibilityProvider> KSFoyerLegibilityProvider::make() {
    return withWallpaperController(KSShellServices::current().wallpaper().wallpaperController());
}

std::shared_ptr<KSFoyerLegibilityProvider>
KSFoyerLegibilityProvider::withWallpaperController(const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    auto provider = std::make_shared<KSFoyerLegibilityProvider>(wallpaperController);
    if (wallpaperController) {
        wallpaperController->addObserverForVariant(provider, KSWallpaperVariantLockScreen);
    }
    return provider;
}

KSFoyerLegibilityProvider::KSFoyerLegibilityProvider(std::shared_ptr<KSWallpaperController> wallpaperController)
    : _wallpaperController(std::move(wallpaperController)) {}

std::shared_ptr<const TKLegibilitySettings> KSFoyerLegibilityProvider::currentLegibilitySettings() const {
    const auto wallpaperController = _wallpaperController.lock();
    return wallpaperController
               ? wallpaperController->legibilitySettingsForVariant(KSWallpaperVariantLockScreen)
               : nullptr;
}

void KSFoyerLegibilityProvider::wallpaperDidChangeForVariant(std::int64_t variant) {
    _notifyDelegateForVariant(variant);
}

void KSFoyerLegibilityProvider::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>&, std::int64_t variant) {
    _notifyDelegateForVariant(variant);
}

void KSFoyerLegibilityProvider::_notifyDelegateForVariant(std::int64_t variant) {
    if (variant != KSWallpaperVariantLockScreen) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->foyerLegibilityProviderDidUpdate(sharedFromThis<KSFoyerLegibilityProvider>());
    }
}
