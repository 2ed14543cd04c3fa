#include "assistant/KSUIPluginHost.h"
#include "assistant/KSUIPluginManager.h"
#include "base/KSShellServices.h"

#include "lock/KSLockScreenManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWPluginManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// A host whose wishes a test sets, counting its dismissals.
class TestHost final : public KSUIPluginHost {
public:
    std::optional<double> dimInterval;
    std::optional<TKInterfaceOrientation> orientation;
    bool suppresses = false;
    int dismissals = 0;

    bool pluginWantsScreenDimInterval(double* interval) override {
        if (dimInterval) {
            *interval = *dimInterval;
        }
        return dimInterval.has_value();
    }
    bool pluginWantsInterfaceOrientation(TKInterfaceOrientation* wanted) override {
        if (orientation) {
            *wanted = *orientation;
        }
        return orientation.has_value();
    }
    bool pluginSuppressesNotifications() override { return suppresses; }
    void dismissUIPluginAnimated(const std::shared_ptr<KSUIPluginController>&, bool) override {
        ++dismissals;
    }
};

class KSUIPluginManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FileManager::join(TestEnvironment::home(), "PlugIns");
        const auto plugins = SWPluginManager::mainManager();
        plugins->setShellPluginFolder(folder);
        plugins->setPluginFolders({folder});
        manager = KSShellServices::current().assistant().uiPluginManager();
    }

    void makeBundle(const std::string& name) {
        const Value info{{"BundleIdentifier", "com.example." + name},
                         {"PrincipalClass", "KSUIPluginController"}};
        ASSERT_EQ(PropertyList::writeFile(info,
                                          FileManager::join(FileManager::join(folder, name), "Info.plist"),
                                          PropertyList::Format::XML),
                  std::nullopt);
    }

    std::shared_ptr<TestHost> loadHost(const std::string& name) {
        makeBundle(name);
        auto host = std::make_shared<TestHost>();
        EXPECT_NE(manager->loadUIPluginNamedWithHost(name, host), nullptr);
        return host;
    }

    std::string folder;
    std::shared_ptr<KSUIPluginManager> manager;
};

TEST_F(KSUIPluginManagerTests, LoadingNeedsAHostAndHappensOncePerName) {
    makeBundle("Assistant.uibundle");
    EXPECT_EQ(manager->loadUIPluginNamedWithHost("Assistant.uibundle", nullptr), nullptr);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSUIPluginManager loadUIPluginNamed:withHost:] shell plug-ins require a host"));

    const auto host = std::make_shared<TestHost>();
    const auto plugin = manager->loadUIPluginNamedWithHost("Assistant.uibundle", host);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host->pluginController(), plugin);
    EXPECT_EQ(plugin->host(), host);

    const auto other = std::make_shared<TestHost>();
    EXPECT_EQ(manager->loadUIPluginNamedWithHost("Assistant.uibundle", other), plugin);
    EXPECT_EQ(other->pluginController(), nullptr) << "the second host is not told";
    EXPECT_EQ(manager->loadUIPluginNamedWithHost("Missing.uibundle", other), nullptr);

    EXPECT_TRUE(manager->unloadUIPluginForHost(plugin, host));
    EXPECT_EQ(host->pluginController(), nullptr);
    EXPECT_TRUE(manager->loadedUIPlugins().empty());
}

TEST_F(KSUIPluginManagerTests, TheScreenDimOverrideTakesTheLargestWishButNeverLessThanTheLockScreens) {
    struct Case {
        std::optional<double> first, second;
        bool overrides;
        double interval;
    };
    for (const auto& testCase : {Case{std::nullopt, std::nullopt, false, 0}, Case{30, 60, true, 60},
                                 Case{1, std::nullopt, true, 10}, Case{30, -1, true, -1}}) {
        SetUp();
        const auto first = loadHost("A.uibundle");
        const auto second = loadHost("B.uibundle");
        first->dimInterval = testCase.first;
        second->dimInterval = testCase.second;
        double interval = 0;
        EXPECT_EQ(manager->overrideScreenDimInterval(&interval), testCase.overrides);
        EXPECT_EQ(interval, testCase.interval);
        for (const auto& plugin : manager->loadedUIPlugins()) {
            manager->unloadUIPluginForHost(plugin, std::dynamic_pointer_cast<KSUIPluginHost>(plugin->host()));
        }
    }
}

TEST_F(KSUIPluginManagerTests, OrientationAndNotificationOverridesFollowTheirRules) {
    const auto first = loadHost("A.uibundle");
    const auto second = loadHost("B.uibundle");
    first->orientation = TKInterfaceOrientation::Unknown;
    second->orientation = TKInterfaceOrientation::LandscapeLeft;
    TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait;
    EXPECT_TRUE(manager->overrideInterfaceOrientation(&orientation)) << "a wish of 0 is passed over";
    EXPECT_EQ(orientation, TKInterfaceOrientation::LandscapeLeft);

    first->suppresses = true;
    EXPECT_FALSE(manager->suppressingNotifications()) << "a hidden plug-in holds nothing back";
    first->pluginController()->setVisible(true);
    EXPECT_TRUE(manager->suppressingNotifications());
}

TEST_F(KSUIPluginManagerTests, APendingActivationNeedsAPositiveAnswerFirst) {
    const auto host = loadHost("A.uibundle");
    manager->prepareForActivationEventEventSourceAfterInterval(1, 1, 0.5);
    EXPECT_FALSE(host->pluginController()->pendingActivationEvent().has_value());
    EXPECT_TRUE(manager->wantsActivationEventEventSourceInterval(1, 1, nullptr));
    EXPECT_EQ(manager->hostPendingActivation(), host);
    manager->prepareForActivationEventEventSourceAfterInterval(1, 1, 0.5);
    EXPECT_EQ(host->pluginController()->pendingActivationEvent(), 1);
    manager->cancelPendingActivationEvent(1);
    EXPECT_FALSE(host->pluginController()->pendingActivationEvent().has_value());
    EXPECT_EQ(manager->hostPendingActivation(), nullptr);
}

TEST_F(KSUIPluginManagerTests, AVisiblePluginIsDismissedOnceForEachRemoteLock) {
    const auto host = loadHost("A.uibundle");
    const auto plugin = host->pluginController();
    // Shown, hidden and shown again: one observer of each notification.
    plugin->setVisible(true);
    plugin->setVisible(false);
    plugin->setVisible(true);
    NotificationCenter::defaultCenter()->post("KSFeaturesShouldBeLockedForRemoteLockNotification");
    EXPECT_EQ(host->dismissals, 1);
    plugin->setVisible(false);
    NotificationCenter::defaultCenter()->post("KSFeaturesShouldBeLockedForRemoteLockNotification");
    EXPECT_EQ(host->dismissals, 1) << "a hidden plug-in no longer listens";
}

} // namespace
