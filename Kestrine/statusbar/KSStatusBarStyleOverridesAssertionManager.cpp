#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "core/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083448;
constexpr std::uint32_t kTracePointMade = 730083452;

// Calls `body` with each single bit of `bits`.
template <class Body> void forEachStyleOverride(std::uint32_t bits, Body body) {
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((bits & bit) != 0) {
            body(bit);
        }
    }
}

} // namespace

std::uint32_t
KSStatusBarStyleOverridesAddAssertion(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
                                      KSStatusBarStyleOverridesAssertionsByStyleOverride& table) {
    std::uint32_t newlyHeld = 0;
    forEachStyleOverride(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        auto [entry, inserted] = table.try_emplace(bit);
        if (inserted) {
            newlyHeld |= bit;
        }
        entry->second.insert(assertion);
    });
    return newlyHeld;
}

std::uint32_t KSStatusBarStyleOverridesRemoveAssertion(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
    KSStatusBarStyleOverridesAssertionsByStyleOverride& table) {
    std::uint32_t emptied = 0;
    forEachStyleOverride(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        const auto entry = table.find(bit);
        if (entry != table.end()) {
            entry->second.erase(assertion);
            if (!entry->second.empty()) {
                return;
            }
            table.erase(entry);
        }
        emptied |= bit;
    });
    return emptied;
}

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
