#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>

class KSIdleTimerDefaults;
class KSLiftToWakeController;
class UserDefaultsObservation;

// Told when lift to wake becomes available-and-on, or stops being.
class KSLiftToWakeObserver {
public:
    virtual ~KSLiftToWakeObserver() = default;
    virtual void liftToWakeControllerEnablementDidChange(KSLiftToWakeController&) {}
};

// Whether lift to wake is enabled: the device has the raise gesture
// (capability "lift-to-wake") and the user's switch (the idle-timer
// defaults' supportLiftToWake) is on. Observers hear every change. A
// registry singleton; main thread only.
class KSLiftToWakeController final : public Object {
public:
    static std::shared_ptr<KSLiftToWakeController> sharedInstance();
    static std::shared_ptr<KSLiftToWakeController> withIdleTimerDefaults(std::shared_ptr<KSIdleTimerDefaults> defaults);
    ~KSLiftToWakeController() override;

    bool isEnabled() const { return _isEnabled; }
    // Held weakly.
    void addObserver(const std::shared_ptr<KSLiftToWakeObserver>& observer);
    void removeObserver(const KSLiftToWakeObserver* observer);

    // Whether the device can tell it is being raised.
    static bool isWakeGestureAvailable();
    void _reconsiderEnablement();

private:
    explicit KSLiftToWakeController(std::shared_ptr<KSIdleTimerDefaults> defaults)
        : _idleTimerDefaults(std::move(defaults)) {}

    std::shared_ptr<KSIdleTimerDefaults> _idleTimerDefaults;
    std::shared_ptr<UserDefaultsObservation> _defaultsObservation;
    ObserverList<KSLiftToWakeObserver> _observers;
    bool _isEnabled = false;
};
