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

void KSStatusBarStyleOverridesAssertionManager::updateForegroundApplicationsWithOptionsCompletion(
    std::vector<std::shared_ptr<KSApplication>> applications, std::uint64_t /*options*/,
    const std::function<void()>& completion) {
    KS_ASSERT_MAIN_THREAD();
    _foregroundApplications = std::move(applications);
    if (completion) {
        completion();
    }
}
