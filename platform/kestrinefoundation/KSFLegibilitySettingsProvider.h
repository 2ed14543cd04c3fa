#pragma once

#include <memory>

class TKLegibilitySettings;

class KSFLegibilitySettingsProvider;

// Told when a provider's legibility settings change.
class KSFLegibilitySettingsProviderDelegate {
public:
    virtual ~KSFLegibilitySettingsProviderDelegate() = default;
    virtual void providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider& provider) = 0;
};

// Something that knows how content drawn over it stays legible, and tells
// its delegate (held weakly) when that changes.
class KSFLegibilitySettingsProvider {
public:
    virtual ~KSFLegibilitySettingsProvider() = default;
    virtual std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const = 0;
    virtual void setDelegate(const std::weak_ptr<KSFLegibilitySettingsProviderDelegate>& delegate) = 0;
};
