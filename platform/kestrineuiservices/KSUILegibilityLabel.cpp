#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "toolkit/TKLegibilitySettings.h"

KSUILegibilityLabel::KSUILegibilityLabel(std::shared_ptr<const TKLegibilitySettings> settings, double strength)
    : _strength(strength) {
    setLegibilitySettings(std::move(settings));
}

void KSUILegibilityLabel::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    if (const auto color = _legibilitySettings ? _legibilitySettings->primaryColor() : nullptr) setTextColor(color);
}
