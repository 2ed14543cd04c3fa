#pragma once

#include "foundation/Object.h"
#include "kestrinefoundation/KSFLegibilitySettingsProvider.h"
#include "wallpaper/KSWallpaperObserver.h"

#include <cstdint>
#include <memory>

// The legibility of one wallpaper variant as a provider: passcode views draw
// over the lock-screen wallpaper and follow its legibility through one. It
// watches the variant only while it has a delegate. Main thread only.
class KSWallpaperLegibilitySettingsProvider final : public Object,
                                                    public KSFLegibilitySettingsProvider,
                                                    public KSWallpaperObserver {
public:
    explicit KSWallpaperLegibilitySettingsProvider(std::int64_t variant) : _variant(variant) {}
    static std::shared_ptr<KSWallpaperLegibilitySettingsProvider> initWithVariant(std::int64_t variant);
    ~KSWallpaperLegibilitySettingsProvider() override;

    std::int64_t variant() const { return _variant; }
    std::shared_ptr<KSFLegibilitySettingsProviderDelegate> delegate() const { return _delegate.lock(); }

    // KSFLegibilitySettingsProvider
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override;
    void setDelegate(const std::weak_ptr<KSFLegibilitySettingsProviderDelegate>& delegate) override;

    // KSWallpaperObserver
    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;

private:
    void _tellDelegate(std::int64_t variant);

    std::int64_t _variant;
    std::weak_ptr<KSFLegibilitySettingsProviderDelegate> _delegate;
};
