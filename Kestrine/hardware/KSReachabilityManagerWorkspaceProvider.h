#pragma once

#include "workspace/KSReachabilityWorkspaceProvider.h"

class KSReachabilityManager;
class KSShellServices;

// Reachability's side of the main workspace, over the shell's reachability
// manager, reached through the services the workspace is made with.
class KSReachabilityManagerWorkspaceProvider final : public KSReachabilityWorkspaceProvider {
public:
    explicit KSReachabilityManagerWorkspaceProvider(KSShellServices& services) : _services(services) {}

    void addReachabilityObserver(const std::shared_ptr<KSReachabilityObserver>& observer) override;
    bool isReachabilityModeActive() const override;
    void deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer) override;

private:
    std::shared_ptr<KSReachabilityManager> _reachabilityManager() const;

    KSShellServices& _services;
};
