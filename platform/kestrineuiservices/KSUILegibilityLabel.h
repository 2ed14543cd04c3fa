#pragma once

#include "toolkit/TKLabel.h"

#include <memory>

class TKLegibilitySettings;

// A label that stays legible over any wallpaper: its text takes the
// legibility settings' content colour, with a shadow of `strength` (0 to 1)
// behind it. Main thread.
class KSUILegibilityLabel : public TKLabel {
public:
    KSUILegibilityLabel(std::shared_ptr<const TKLegibilitySettings> settings, double strength);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    double strength() const { return _strength; }
    void setStrength(double strength) { _strength = strength; }

private:
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _strength;
};
