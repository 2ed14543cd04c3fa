#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <memory>

class TKLegibilitySettings;

// What a lock-screen plug-in's controller is told of where it is shown: the
// legibility of text drawn over the lock screen and the insets its content
// should keep free. Copies are plain values.
class KSMutableLockScreenPluginPresentation final : public Object {
public:
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }
    const EdgeInsets& suggestedContentInsets() const { return _suggestedContentInsets; }
    void setSuggestedContentInsets(const EdgeInsets& insets) { _suggestedContentInsets = insets; }

    std::shared_ptr<KSMutableLockScreenPluginPresentation> copy() const {
        return std::make_shared<KSMutableLockScreenPluginPresentation>(*this);
    }

private:
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    EdgeInsets _suggestedContentInsets;
};
