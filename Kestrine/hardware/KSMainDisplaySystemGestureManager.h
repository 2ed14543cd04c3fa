#pragma once

#include "hardware/KSSystemGestureManager.h"

class UserDefaultsObservation;

// The main display's rules: the edge pulls and buttons always; the
// multi-finger gestures on a tablet while multitasking gestures are on (the
// device's capability and the user's "systemGesturesAllowed"); the
// side-by-side gestures (types 7-12) while the workspace offers side-by-side
// applications; the car's banner dismiss never.
class KSMainDisplaySystemGestureManager final : public KSSystemGestureManager {
public:
    // Made and set up in one call: it re-evaluates whenever
    // "systemGesturesAllowed" or the workspace's side-by-side switch changes.
    // The display must be the main display.
    static std::shared_ptr<KSMainDisplaySystemGestureManager> create(std::shared_ptr<WKSDisplay> display);
    // Use create().
    explicit KSMainDisplaySystemGestureManager(std::shared_ptr<WKSDisplay> display);
    ~KSMainDisplaySystemGestureManager() override;

    void evaluateEnablement() override;
    bool _isMultitaskingGesturesEnabled() const { return _multitaskingGesturesEnabled; }
    // Adds whether the multi-finger gestures are on.
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // Also refuses the switcher force press while the home screen's pages scroll.
    bool _isGestureWithTypeAllowed(KSSystemGestureType type) const override;
    bool _shouldEnableSystemGestureWithType(KSSystemGestureType type) const override;
    bool _isTouchGestureWithType(KSSystemGestureType type) const override;

private:
    void _startObservingPreferences();
    void _updateUserPreferences();

    bool _multitaskingGesturesEnabled = false;
    std::shared_ptr<UserDefaultsObservation> _preferenceObservation;
    std::shared_ptr<Object> _trellisObservation;
};
