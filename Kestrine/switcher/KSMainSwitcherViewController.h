#pragma once

#include "foundation/Object.h"

#include <memory>

class TKLegibilitySettings;

// The main display's application switcher, as far as the home UI root needs
// it: whether it shows, and showing or hiding it without a gesture. Made on
// first use; main thread only.
class KSMainSwitcherViewController final : public Object {
public:
    static std::shared_ptr<KSMainSwitcherViewController> sharedInstance();
    static std::shared_ptr<KSMainSwitcherViewController> sharedInstanceIfExists();

    KSMainSwitcherViewController() = default;

    bool isVisible() const { return _visible; }
    void toggleSwitcherNoninteractively() { _visible = !_visible; }
    void dismissSwitcherNoninteractively() { _visible = false; }

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }

private:
    bool _visible = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
