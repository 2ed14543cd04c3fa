#include "car/KSCorvidScreenManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSCorvidScreenManager> KSCorvidScreenManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSCorvidScreenManager>::get(
        [] { return std::make_shared<KSCorvidScreenManager>(); });
}

std::shared_ptr<KSCorvidScreenManager> KSCorvidScreenManager::sharedInstanceIfExists() {
    return SharedInstance<KSCorvidScreenManager>::ifExists();
}
