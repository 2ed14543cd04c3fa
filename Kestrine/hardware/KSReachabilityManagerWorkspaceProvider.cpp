#include "hardware/KSReachabilityManagerWorkspaceProvider.h"

#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"

std::shared_ptr<KSReachabilityManager> KSReachabilityManagerWorkspaceProvider::_reachabilityManager() const {
    return _services.hardware().reachabilityManager();
}

void KSReachabilityManagerWorkspaceProvider::addReachabilityObserver(
    const std::shared_ptr<KSReachabilityObserver>& observer) {
    _reachabilityManager()->addObserver(observer);
}

bool KSReachabilityManagerWorkspaceProvider::isReachabilityModeActive() const {
    return _reachabilityManager()->reachabilityModeActive();
}

void KSReachabilityManagerWorkspaceProvider::deactivateReachabilityModeForObserver(
    const KSReachabilityObserver* observer) {
    _reachabilityManager()->deactivateReachabilityModeForObserver(observer);
}
