#pragma once

#include <memory>

class KSReachabilityObserver;

// Reachability (the screen's content lowered within reach of the thumb) as
// the main workspace sees it: the workspace hears it come and go, asks
// whether it is on and leaves it. The hardware area implements it
// (`KSReachabilityManagerWorkspaceProvider`) and the shell hands it to the
// workspace as it makes it. Main thread only.
class KSReachabilityWorkspaceProvider {
public:
    virtual ~KSReachabilityWorkspaceProvider() = default;

    // The observer is held weakly.
    virtual void addReachabilityObserver(const std::shared_ptr<KSReachabilityObserver>& observer) = 0;
    virtual bool isReachabilityModeActive() const = 0;
    // When active, reachability ends and every observer but `observer` is told.
    virtual void deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer) = 0;
};
