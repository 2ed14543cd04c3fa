#pragma once

#include "hardware/KSReachabilityObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>
#include <string>
#include <string_view>

// Whether reachability is active, and who hears when it changes. A device
// supports it when its profile answers the capability "UIReachability"; no
// shipped profile does. A registry singleton; main thread only.
class KSReachabilityManager final : public Object {
public:
    static constexpr std::string_view kReachabilityCapability = "UIReachability";

    // The device's capability, unless the accessibility defaults turn reachability off for good.
    static bool reachabilitySupported();

    static std::shared_ptr<KSReachabilityManager> sharedInstance();
    static std::shared_ptr<KSReachabilityManager> sharedInstanceIfExists();

    // On a supported device, reads the user's setting.
    KSReachabilityManager();

    // Held weakly.
    void addObserver(const std::shared_ptr<KSReachabilityObserver>& observer) { _observers.add(observer); }
    void removeObserver(const KSReachabilityObserver* observer) { _observers.remove(observer); }

    // The user's setting ("allowReachability"); never on where reachability is not supported.
    bool reachabilityEnabled() const { return _reachabilityModeEnabled; }
    // Refused (and logged) on an unsupported device; turning it off ends an active mode.
    void setReachabilityEnabled(bool enabled);

    bool reachabilityModeActive() const { return _active; }
    // When active, makes it inactive and tells every observer but `observer`.
    void deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer);
    // On a change, takes the state and tells every observer but the requesting one.
    void _updateReachabilityModeActiveWithRequestingObserver(bool active, const KSReachabilityObserver* observer);

private:
    ObserverList<KSReachabilityObserver> _observers;
    bool _active = false;
    bool _reachabilityModeEnabled = false;
};

// The analytics key that counts a shift of a shell view controller's content, by its class name.
std::string KSReachabilityShellActivationMetricKey(std::string_view className);
