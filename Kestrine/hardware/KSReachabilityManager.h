#pragma once

#include "workspace/KSReachabilityMetrics.h"
#include "workspace/KSReachabilityObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

// Posted by the reachability test recipe to enter, or to leave, the mode.
inline constexpr std::string_view KSReachabilityTestActivatedNotification = "KSReachabilityTestActivatedNotification";
inline constexpr std::string_view KSReachabilityTestDeactivatedNotification =
    "KSReachabilityTestDeactivatedNotification";

// The one-handed mode: on a double tap of the home button the observers shift
// their content down, and back when the mode ends (a second double tap, a
// dismissing touch of an observer, or the keep-alive: about 8 s untouched,
// or 1.5 s without a user event once the user touched the screen). Decides
// whether the device supports the mode, whether the user enabled it and
// whether a request may be honoured now. A device supports it when its
// profile answers the capability "Reachability" (no shipped profile
// does) or the tunable allowOnAllDevices is on. A registry singleton; main
// thread only.
class KSReachabilityManager final : public Object {
public:
    static constexpr std::string_view kReachabilityCapability = "Reachability";

    // The device's capability, unless the accessibility defaults turn reachability off for good.
    static bool reachabilitySupported();

    static std::shared_ptr<KSReachabilityManager> create();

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
    // The home button's double tap: enters or leaves the mode, by the rules.
    void toggleReachability();
    // While any reason is held the mode cannot be entered.
    void setReachabilityTemporarilyDisabledForReason(bool disabled, const std::string& reason);
    // When active, makes it inactive and tells every observer but `observer`.
    void deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer);

private:
    void _handleReachabilityActivated();
    void _setKeepAliveTimer();
    void _pingKeepAlive(double duration, bool interactedBeforePing, double initialKeepAliveTime);
    void _keepAliveCheck(std::uint64_t generation, bool interactedSinceScheduling, bool interactedBeforePing,
                         double lastUserEventTime, double initialKeepAliveTime);

    ObserverList<KSReachabilityObserver> _observers;
    bool _active = false;
    std::atomic<std::uint64_t> _reachabilityExtensionGenerationCount = 0;
    bool _reachabilityModeEnabled = false;
    std::set<std::string> _temporaryDisabledReasons;

    friend class KSReachabilityManagerTestApi;

    // On a change, takes the state and tells every observer but the requesting one.
    void _updateReachabilityModeActiveWithRequestingObserver(bool active,
                                                             const KSReachabilityObserver* observer);
};
