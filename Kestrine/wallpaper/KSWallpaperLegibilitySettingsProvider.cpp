/*
 * Serves legibility settings for one variant by asking the wallpaper controller on each call, and
 * relays change notices to a weakly held delegate. Setting a live delegate registers the provider
 * as an observer; changing to an empty or expired one unregisters it, as does the destructor. The
 * delegate is told only which provider changed and asks it for the settings.
 */
#include "wallpaper/KSWallpaperLegibilitySettingsProvider.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

std::shared_ptr<KSWallpaperLegibilitySettingsProvider>
KSWallpaperLegibilitySettingsProvider::initWithVariant(std::int64_t variant) {
    return std::make_shared<KSWallpaperLegibilitySettingsProvider>(variant);
}

KSWallpaperLegibilitySettingsProvider::~KSWallpaperLegibilitySettingsProvider() {
    if (const auto controller = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        controller->removeObserverForVariant(this, _variant);
    }
}

std::shared_ptr<const TKLegibilitySettings> KSWallpaperLegibilitySettingsProvider::legibilitySettings() const {
    return KSShellServices::current().wallpaper().wallpaperController()->legibilitySettingsForVariant(_variant);
}

void KSWallpaperLegibilitySettingsProvider::setDelegate(
    const std::weak_ptr<KSFLegibilitySettingsProviderDelegate>& delegate) {
    // Neither pointer ordering before the other means both share one control block or both are
    // empty. This works for expired pointers too, which lock() could not tell apart.
    if (!_delegate.owner_before(delegate) && !delegate.owner_before(_delegate)) {
        return;
    }
    _delegate = delegate;
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    if (delegate.lock()) {
        // Needs the provider to be owned by a shared pointer already, as initWithVariant arranges.
        controller->addObserverForVariant(sharedFromThis<KSWallpaperLegibilitySettingsProvider>(), _variant);
    } else {
        controller->removeObserverForVariant(this, _variant);
    }
}

void KSWallpaperLegibilitySettingsProvider::wallpaperDidChangeForVariant(std::int64_t variant) {
    _tellDelegate(variant);
}

void KSWallpaperLegibilitySettingsProvider::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>&, std::int64_t variant) {
    _tellDelegate(variant);
}

void KSWallpaperLegibilitySettingsProvider::_tellDelegate(std::int64_t variant) {
    if (variant != _variant) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->providerLegibilitySettingsChanged(*this);
    }
}
