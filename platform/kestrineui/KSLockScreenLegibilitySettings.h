#pragma once

#include "toolkit/TKLegibilitySettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TKColor;

// Legibility settings a lock-screen plug-in hands the lock screen: besides
// the style and content colour, whether the lock screen's texts give up
// their vibrant look, and the colour the plug-in draws behind them, from
// which the lock screen picks the look of its slide-to-unlock text.
class KSLockScreenLegibilitySettings final : public TKLegibilitySettings {
public:
    KSLockScreenLegibilitySettings(std::int64_t style, std::shared_ptr<const TKColor> contentColor,
                                   bool vibrancyDisabled, std::shared_ptr<const TKColor> backgroundColorHint);

    bool vibrancyDisabled() const { return _vibrancyDisabled; }
    // nullptr when the plug-in names no background colour.
    const std::shared_ptr<const TKColor>& backgroundColorHint() const { return _backgroundColorHint; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // The toolkit's description with "; vibrancyDisabled = 1; backgroundColorHint = ..." before its end.
    std::string description() const override;

private:
    bool _vibrancyDisabled;
    std::shared_ptr<const TKColor> _backgroundColorHint;
};
