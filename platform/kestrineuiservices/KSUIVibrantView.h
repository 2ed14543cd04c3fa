#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSFVibrantSettings;
class TKLegibilitySettings;

// A small control drawn over a wallpaper that can be tinted from what lies
// behind it: where vibrancy is allowed it takes a backdrop view and vibrant
// settings, and otherwise draws flat in its legibility settings' colour.
class KSUIVibrantView : public TKView {
public:
    KSUIVibrantView(const Rect& frame, bool vibrancyAllowed) : TKView(frame), _vibrancyAllowed(vibrancyAllowed) {}

    bool isVibrancyAllowed() const { return _vibrancyAllowed; }
    virtual void setVibrancyAllowed(bool allowed) { _vibrancyAllowed = allowed; }

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    virtual void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
        _legibilitySettings = settings;
    }
    double strength() const { return _strength; }
    virtual void setStrength(double strength) { _strength = strength; }

    // What the control is tinted from, and how.
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    virtual void setBackgroundView(std::shared_ptr<TKView> view) { _backgroundView = std::move(view); }
    const std::shared_ptr<const KSFVibrantSettings>& vibrantSettings() const { return _vibrantSettings; }
    virtual void setVibrantSettings(std::shared_ptr<const KSFVibrantSettings> settings) {
        _vibrantSettings = std::move(settings);
    }

private:
    bool _vibrancyAllowed;
    double _strength = 0;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<const KSFVibrantSettings> _vibrantSettings;
};
