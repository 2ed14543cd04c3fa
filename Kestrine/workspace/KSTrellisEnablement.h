#pragma once

#include <functional>
#include <memory>

class Object;
class UserDefaultsObservation;

// Whether side-by-side multitasking (Trellis) is on: the "trellisEnabled"
// preference, the management profiles allowing multitasking and a device
// that can show a side application. It watches the preference and the
// profiles' settings from when it is made until it ends; each change of the
// answer posts KSTrellisEnabledStateChangedNotification, and a change to off
// first runs `turnedOff` (the workspace sends a side application away).
// Main thread only.
class KSTrellisEnablement final {
public:
    explicit KSTrellisEnablement(std::function<void()> turnedOff);
    ~KSTrellisEnablement();
    KSTrellisEnablement(const KSTrellisEnablement&) = delete;
    KSTrellisEnablement& operator=(const KSTrellisEnablement&) = delete;

    bool isEnabled() const { return _enabled; }

private:
    void _update(bool notify);

    std::function<void()> _turnedOff;
    bool _enabled = false;
    std::shared_ptr<UserDefaultsObservation> _preferenceObservation;
    std::shared_ptr<Object> _settingsObserver;
};
