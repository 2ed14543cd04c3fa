#include "core/KSHomeScreenHosts.h"

#include "assistant/KSPolicyAggregator.h"
#include "homescreen/KSApplicationShortcutItemsSource.h"
#include "homescreen/KSHomeScreenCapabilityPolicy.h"
#include "homescreen/KSLoginSessionState.h"
#include "notifications/KSNotificationCenterHomeScreenPresenting.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "services/KSApplicationShortcutStoreManager.h"
#include "update/KSUserSessionController.h"

#include <memory>

namespace {

// The main display's policy aggregator, while its scene manager exists.
class KSShellHomeScreenCapabilityPolicy final : public KSHomeScreenCapabilityPolicy {
public:
    bool allowsHomeScreenEditing() override {
        return allows(KSPolicyAggregatorCapability::HomeScreenEditing);
    }
    bool allowsTodayView() override { return allows(KSPolicyAggregatorCapability::TodayView); }

private:
    static bool allows(KSPolicyAggregatorCapability capability) {
        const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const auto aggregator = manager ? manager->policyAggregator() : nullptr;
        return aggregator && aggregator->allowsCapability(capability);
    }
};

// The user session controller, when it exists; none is made.
class KSShellLoginSessionState final : public KSLoginSessionState {
public:
    bool isLoginSession() override {
        const auto session = KSUserSessionController::sharedInstanceIfExists();
        return session && session->isLoginSession();
    }
};

// The shortcut stores, made on first use.
class KSShellApplicationShortcutItemsSource final : public KSApplicationShortcutItemsSource {
public:
    std::optional<std::vector<KSSApplicationShortcutItem>>
    dynamicApplicationShortcutItems(const std::string& bundleIdentifier, std::uint64_t version) override {
        return KSApplicationShortcutStoreManager::sharedManager()
            ->applicationShortcutItemsForBundleIdentifierWithVersion(bundleIdentifier, version);
    }
};

} // namespace

void KSInstallHomeScreenHosts() {
    KSHomeScreenCapabilityPolicy::setShared(std::make_shared<KSShellHomeScreenCapabilityPolicy>());
    KSLoginSessionState::setShared(std::make_shared<KSShellLoginSessionState>());
    KSApplicationShortcutItemsSource::setShared(std::make_shared<KSShellApplicationShortcutItemsSource>());
    KSNotificationCenterPresenting::setShared(std::make_shared<KSNotificationCenterHomeScreenPresenting>());
}
