#pragma once

// Told when reachability (the screen's content lowered within reach of the
// thumb) comes and goes.
class KSReachabilityObserver {
public:
    virtual ~KSReachabilityObserver() = default;

    virtual void handleReachabilityModeActivated() {}
    virtual void handleReachabilityModeDeactivated() {}
};
