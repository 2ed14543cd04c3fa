#pragma once

#include "hardware/KSReachabilityObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>

// Whether reachability is active, and who hears when it changes. No device
// of this platform offers reachability yet, so it is not supported and never
// becomes active by itself. A registry singleton; main thread only.
class KSReachabilityManager final : public Object {
public:
    static bool reachabilitySupported() { return false; }

    static std::shared_ptr<KSReachabilityManager> sharedInstance();
    static std::shared_ptr<KSReachabilityManager> sharedInstanceIfExists();

    KSReachabilityManager() = default;

    // Held weakly.
    void addObserver(const std::shared_ptr<KSReachabilityObserver>& observer) { _observers.add(observer); }
    void removeObserver(const KSReachabilityObserver* observer) { _observers.remove(observer); }

    bool reachabilityModeActive() const { return _active; }
    // When active, makes it inactive and tells every observer but `observer`.
    void deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer);

private:
    ObserverList<KSReachabilityObserver> _observers;
    bool _active = false;
};
