#include "hardware/KSReachabilityManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSReachabilityManager> KSReachabilityManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSReachabilityManager>::get(
        [] { return std::make_shared<KSReachabilityManager>(); });
}

std::shared_ptr<KSReachabilityManager> KSReachabilityManager::sharedInstanceIfExists() {
    return SharedInstance<KSReachabilityManager>::ifExists();
}

void KSReachabilityManager::deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer) {
    if (!_active) {
        return;
    }
    _active = false;
    _observers.enumerate([observer](KSReachabilityObserver& each) {
        if (&each != observer) {
            each.handleReachabilityModeDeactivated();
        }
    });
}
