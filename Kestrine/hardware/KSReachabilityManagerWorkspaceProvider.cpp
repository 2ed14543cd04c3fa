#include "hardware/KSReachabilityManagerWorkspaceProvider.h"

#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"

namespace {

std::shared_ptr<KSReachabilityManager> reachabilityManager() {
    return KSShellServices::current().hardware().reachabilityManager();
}

} // namespace

void KSReachabilityManagerWorkspaceProvider::addReachabilityObserver(
    const std::shared_ptr<KSReachabilityObserver>& observer) {
    reachabilityManager()->addObserver(observer);
}

bool KSReachabilityManagerWorkspaceProvider::isReachabilityModeActive() const {
    return reachabilityManager()->reachabilityModeActive();
}

void KSReachabilityManagerWorkspaceProvider::deactivateReachabilityModeForObserver(
    const KSReachabilityObserver* observer) {
    reachabilityManager()->deactivateReachabilityModeForObserver(observer);
}
