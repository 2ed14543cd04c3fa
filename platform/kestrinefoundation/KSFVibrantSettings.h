#pragma once

#include "toolkit/TKVibrantSettings.h"

#include <cstdint>
#include <memory>

class TKColor;
class TKLegibilitySettings;

// How a vibrant control is tinted from what lies behind it: the reference
// colour and contrast of that background, and the legibility settings of
// the control's content. Immutable; settings compare by value.
class KSFVibrantSettings final : public TKVibrantSettings {
public:
    static std::shared_ptr<const KSFVibrantSettings>
    vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        std::shared_ptr<const TKColor> referenceColor, double referenceContrast,
        std::shared_ptr<const TKLegibilitySettings> legibilitySettings);

    KSFVibrantSettings(std::shared_ptr<const TKColor> referenceColor, double referenceContrast,
                       std::shared_ptr<const TKLegibilitySettings> legibilitySettings);

    const std::shared_ptr<const TKColor>& referenceColor() const { return _referenceColor; }
    double referenceContrast() const { return _referenceContrast; }
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    // The look a control takes from them: with a reference colour, the
    // legibility style of its content (2 dark content over a light
    // background, 1 light content over a dark one); 0 without one.
    std::int64_t style() const override;
    // The colour the control is tinted towards: the reference colour.
    const std::shared_ptr<const TKColor>& tintColor() const override { return _referenceColor; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    std::shared_ptr<const TKColor> _referenceColor;
    double _referenceContrast;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
