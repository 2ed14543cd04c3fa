#include "telephony/KSTelephonyManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSTelephonyManager> KSTelephonyManager::sharedTelephonyManager() {
    return sharedTelephonyManagerCreatingIfNecessary(true);
}

std::shared_ptr<KSTelephonyManager>
KSTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(bool create) {
    if (!create) {
        return SharedInstance<KSTelephonyManager>::ifExists();
    }
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSTelephonyManager>::get([] { return std::make_shared<KSTelephonyManager>(); });
}
