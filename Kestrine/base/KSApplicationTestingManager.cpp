/*
 * Makes the manager on the main thread and answers whether a named test is running.
 */
#include "base/KSApplicationTestingManager.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSApplicationTestingManager> KSApplicationTestingManager::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSApplicationTestingManager>();
}

std::shared_ptr<KSApplicationTestingManager> KSBaseServices::applicationTestingManager() {
    return _made(_applicationTestingManager, &KSApplicationTestingManager::create);
}

bool KSApplicationTestingManager::isCurrentTest(const std::string& name) {
    // Asking must not create the manager; none means no test.
    const auto manager = KSShellServices::current().base().applicationTestingManagerIfExists();
    // An unset name equals no string, not even an empty one.
    return manager && manager->currentTestName() == name;
}
