#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "motion/CMWakeGestureManager.h"

#include <cstdint>
#include <memory>
#include <string>

class KSBacklightController;
class KSIdleTimerDefaults;
class KSLiftToWakeController;
class Notification;
class UserDefaultsObservation;

// What a gesture meant for the screen: 1 "(sleep -> wake)", 2 "(wake ->
// wake)", 3 "(wake -> sleep)"; 0 none ("<unknown>", as any other value).
using KSLiftToWakeTransition = std::int64_t;
enum : KSLiftToWakeTransition {
    KSLiftToWakeTransitionNone = 0,
    KSLiftToWakeTransitionSleepToWake = 1,
    KSLiftToWakeTransitionWakeToWake = 2,
    KSLiftToWakeTransitionWakeToSleep = 3,
};
std::string KSLiftToWakeTransitionDescription(KSLiftToWakeTransition transition);

// Told when lift to wake becomes available-and-on, or stops being, and of
// every transition seen while it is on.
class KSLiftToWakeObserver {
public:
    virtual ~KSLiftToWakeObserver() = default;
    virtual void liftToWakeControllerEnablementDidChange(KSLiftToWakeController&) {}
    virtual void liftToWakeControllerDidObserveTransition(KSLiftToWakeController&, KSLiftToWakeTransition) {}
};

// Whether lift to wake is enabled: the device has the wake gesture and the
// user's switch (the idle-timer defaults' supportLiftToWake) is on. While
// enabled and observed it hears the motion library's wake-gesture manager and
// turns its states, with the screen's state followed from the backlight's
// changes, into transitions for its observers. A registry singleton; main
// thread only, but for the gesture callback.
class KSLiftToWakeController final : public Object, public CMWakeGestureDelegate {
public:
    static std::shared_ptr<KSLiftToWakeController> create();
    // Without a backlight controller the screen counts as off until it turns on.
    static std::shared_ptr<KSLiftToWakeController>
    withBacklightControllerIdleTimerDefaults(const std::shared_ptr<KSBacklightController>& backlightController,
                                             std::shared_ptr<KSIdleTimerDefaults> defaults);
    ~KSLiftToWakeController() override;

    bool isEnabled() const { return _isEnabled; }
    // Held weakly.
    void addObserver(const std::shared_ptr<KSLiftToWakeObserver>& observer);
    void removeObserver(const KSLiftToWakeObserver* observer);

    const std::shared_ptr<KSIdleTimerDefaults>& idleTimerDefaults() const { return _idleTimerDefaults; }
    void setIdleTimerDefaults(std::shared_ptr<KSIdleTimerDefaults> defaults);

    bool isScreenOn() const { return _screenOn; }
    std::int64_t wakeGestureState() const { return _wakeGestureState; }
    bool isObservingWakeGestureManager() const { return _observingWakeGestureManager; }

    std::string description() const override;

    // From any thread; handled on the main queue.
    void wakeGestureManagerDidUpdateWakeGesture(CMWakeGestureManager& manager, std::int64_t state) override;

private:
    friend class KSLiftToWakeControllerTestApi;

    void _reconsiderEnablement();
    KSLiftToWakeController() = default;

    void _observeDefaults();
    void handleBacklightLevelChanged(const Notification& notification);
    void _handleWakeGestureState(std::int64_t state);
    void _startObservingIfNecessary();
    void _stopObservingIfNecessary();
    void _sendTransitionToObservers(KSLiftToWakeTransition transition);
    void _ignoredTransition(KSLiftToWakeTransition transition);

    std::shared_ptr<CMWakeGestureManager> _wakeGestureManager;
    std::int64_t _wakeGestureState = 0;
    ObserverList<KSLiftToWakeObserver> _observers;
    std::shared_ptr<KSIdleTimerDefaults> _idleTimerDefaults;
    std::shared_ptr<UserDefaultsObservation> _defaultsObservation;
    bool _screenOn = false;
    bool _isEnabled = false;
    bool _observingWakeGestureManager = false;
};
