#include "statusbar/KSWiFiManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSWiFiManager> KSWiFiManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSWiFiManager>::get([] { return std::make_shared<KSWiFiManager>(); });
}

std::shared_ptr<KSWiFiManager> KSWiFiManager::sharedInstanceIfExists() {
    return SharedInstance<KSWiFiManager>::ifExists();
}
