#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
KSStatusBarStyleOverridesAssertionManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSStatusBarStyleOverridesAssertionManager>::get(
        [] { return std::make_shared<KSStatusBarStyleOverridesAssertionManager>(); });
}

std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
KSStatusBarStyleOverridesAssertionManager::sharedInstanceIfExists() {
    return SharedInstance<KSStatusBarStyleOverridesAssertionManager>::ifExists();
}
