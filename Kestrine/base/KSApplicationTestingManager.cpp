#include "base/KSApplicationTestingManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSApplicationTestingManager> KSApplicationTestingManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSApplicationTestingManager>::get(
        [] { return std::make_shared<KSApplicationTestingManager>(); });
}

std::shared_ptr<KSApplicationTestingManager> KSApplicationTestingManager::sharedInstanceIfExists() {
    return SharedInstance<KSApplicationTestingManager>::ifExists();
}

bool KSApplicationTestingManager::isCurrentTest(const std::string& name) {
    const auto manager = sharedInstanceIfExists();
    return manager && manager->currentTestName() == name;
}
