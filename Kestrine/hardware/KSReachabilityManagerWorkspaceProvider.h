#pragma once

#include "workspace/KSReachabilityWorkspaceProvider.h"

// Reachability's side of the main workspace, over the shell's reachability
// manager.
class KSReachabilityManagerWorkspaceProvider final : public KSReachabilityWorkspaceProvider {
public:
    void addReachabilityObserver(const std::shared_ptr<KSReachabilityObserver>& observer) override;
    bool isReachabilityModeActive() const override;
    void deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer) override;
};
