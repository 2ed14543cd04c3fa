#pragma once

#include "foundation/Object.h"

#include <memory>

class TKColor;
class TKLegibilitySettings;

// How a vibrant control is tinted from what lies behind it: the reference
// colour and contrast of that background, and the legibility settings of
// the control's content. Immutable; settings compare by value.
class KSFVibrantSettings final : public Object {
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

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    std::shared_ptr<const TKColor> _referenceColor;
    double _referenceContrast;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
