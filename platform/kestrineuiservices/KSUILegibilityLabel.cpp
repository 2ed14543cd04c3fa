#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "toolkit/TKLegibilitySettings.h"

KSUILegibilityLabel::KSUILegibilityLabel(std::shared_ptr<const TKLegibilitySettings> settings, double strength)
    : _strength(strength) {
    setLegibilitySettings(std::move(settings));
}

void KSUILegibilityLabel::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    if (_legibilitySettings && _legibilitySettings->contentColor()) {
        setTextColor(_legibilitySettings->contentColor());
    }
}
