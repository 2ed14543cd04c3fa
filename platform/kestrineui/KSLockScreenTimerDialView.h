#pragma once

#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"

#include <memory>

// The small dial drawn beside the lock screen's countdown line, in the
// content colour of the legibility settings, with a shadow of `strength`.
class KSLockScreenTimerDialView : public TKView {
public:
    static constexpr double kDiameter = 14.0;

    KSLockScreenTimerDialView(const Rect& frame, double strength,
                              std::shared_ptr<const TKLegibilitySettings> settings)
        : TKView(frame), _strength(strength), _legibilitySettings(std::move(settings)) {
        setBackgroundColor(_legibilitySettings && _legibilitySettings->contentColor()
                               ? _legibilitySettings->contentColor()
                               : TKColor::whiteColor());
    }

    double strength() const { return _strength; }
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }

    Size sizeThatFits(const Size&) const override { return Size{kDiameter, kDiameter}; }

private:
    double _strength;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
