#pragma once

#include "backlight/KSProximitySensorControlling.h"
#include "scenes/KSProximityDetectionRequesting.h"

#include "foundation/Object.h"
#include "kestrineui/KSUIActiveOrientationObserver.h"

#include <memory>
#include <set>
#include <string>

class KSHardwareDefaults;
class Notification;
class UserDefaultsObservation;

// Decides when the proximity sensor detects: while at least one client
// wants it, the interface is in portrait and the preference
// "disableProximitySensor" allows the sensor. Once on, detection stays on
// while an object is near, whatever the clients and the orientation. Also
// resets the sensor's calibration, counting the resets. A registry
// singleton; main thread only.
class KSProximitySensorManager final : public Object,
                                       public KSUIActiveOrientationObserver,
                                       public KSProximityDetectionRequesting {
public:
    static constexpr std::string_view kResetAllCounterKey = "com.orvane.prox.reset.all";
    static constexpr std::string_view kResetPhoneCallCounterKey = "com.orvane.prox.reset.phoneCall";

    static std::shared_ptr<KSProximitySensorManager> create();
    // Made around the given switch and preferences, observing them, the
    // proximity state and the application object's orientation.
    static std::shared_ptr<KSProximitySensorManager>
    withHIDInterfaceHardwareDefaults(std::shared_ptr<KSProximitySensorControlling> hidInterface,
                                     std::shared_ptr<KSHardwareDefaults> hardwareDefaults);

    KSProximitySensorManager(std::shared_ptr<KSProximitySensorControlling> hidInterface,
                             std::shared_ptr<KSHardwareDefaults> hardwareDefaults);
    ~KSProximitySensorManager() override;

    // Stops following the application object's orientation.
    void destroy();
    // Re-reads the preference; detection is not re-evaluated.
    void reloadDefaults();
    // An empty client identifier is a programming error.
    void clientWantsProximityDetectionEnabled(const std::string& clientID, bool wantsEnabled) override;
    void resetProximityCalibration();

    bool isProximityDetectionEnabled() const { return _proximityDetectionEnabled; }
    bool isProximityDetectionPermitted() const { return _proximityDetectionPermitted; }

    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation) override {}
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override;

    std::string description() const override;

private:
    void _startObserving();
    void _proximityChanged(const Notification& notification);
    void _setProximityDetectionEnabled(bool enabled) { _proximityDetectionEnabled = enabled; }
    void _setProximityDetectionPermitted(bool permitted) { _proximityDetectionPermitted = permitted; }
    bool _clientsWantDetectionEnabled() const { return !_clientsWantingDetectionEnabled.empty(); }
    void _updateProxState();
    void _enableProx();
    void _disableProx();

    std::set<std::string> _clientsWantingDetectionEnabled;
    const std::shared_ptr<KSProximitySensorControlling> _hidInterface;
    const std::shared_ptr<KSHardwareDefaults> _hardwareDefaults;
    bool _proximityDetectionEnabled = false;
    bool _proximityDetectionPermitted = false;
    bool _objectWithinProximity = false;
    std::shared_ptr<UserDefaultsObservation> _preferenceObservation;
    std::shared_ptr<Object> _proximityObserver;
};
