#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "core/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083448;
constexpr std::uint32_t kTracePointMade = 730083452;

} // namespace

std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
KSStatusBarStyleOverridesAssertionManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSStatusBarStyleOverridesAssertionManager>::get([] {
        KSTracePoint(kTracePointWillBeMade);
        auto manager = std::make_shared<KSStatusBarStyleOverridesAssertionManager>();
        KSTracePoint(kTracePointMade);
        return manager;
    });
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
