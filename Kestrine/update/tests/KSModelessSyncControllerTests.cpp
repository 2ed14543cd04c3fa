#include "base/KSShellServices.h"
#include "update/KSModelessSyncController.h"

#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "base/KSTracePointSink.h"
#include "dispatch/RunLoop.h"
#include "mediasync/MDSConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the in-process posts of the controller, in order.
class KSModelessSyncControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string_view name :
             {KSWirelessAppSyncBeganNotification, KSWirelessAppSyncEndedNotification, KSSyncSessionBeganNotification,
              KSSyncSessionEndedNotification, KSSkyvaultRestoreDidBeginNotification,
              KSSkyvaultRestoreDidEndNotification}) {
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr,
                [this, name](const Notification&) { posts.emplace_back(name); }));
        }
    }
    void TearDown() override {
        for (const auto& token : tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }
    static void setState(std::string_view name, std::uint64_t state) {
        const auto center = SystemNotificationCenter::sharedInstance();
        center->setState(name, state);
        center->post(name);
        RunLoop::runUntilIdle();
    }

    std::vector<std::shared_ptr<Object>> tokens;
    std::vector<std::string> posts;
};

TEST_F(KSModelessSyncControllerTests, TheApplicationSyncStateIsReadAtCreationAndFollowedOnceMonitoring) {
    SystemNotificationCenter::sharedInstance()->setState(KSWirelessAppSyncStateNotification, 1);
    const auto controller = KSShellServices::current().update().modelessSyncController();
    EXPECT_EQ(KSShellServices::current().base().tracePointSink()->emittedCodes(),
              (std::vector<std::uint32_t>{730083312, 730083316}));
    EXPECT_TRUE(controller->isAppSyncing());
    setState(KSWirelessAppSyncStateNotification, 0);
    EXPECT_TRUE(controller->isAppSyncing()) << "not monitoring yet";
    controller->beginMonitoring();
    setState(KSWirelessAppSyncStateNotification, 0);
    EXPECT_FALSE(controller->isAppSyncing());
    setState(KSWirelessAppSyncStateNotification, 7);
    EXPECT_TRUE(controller->isAppSyncing());
    EXPECT_EQ(posts, (std::vector<std::string>{"kKSWirelessAppSyncEnded", "kKSWirelessAppSyncBegan"}));
    controller->endMonitoring();
    setState(KSWirelessAppSyncStateNotification, 0);
    EXPECT_TRUE(controller->isAppSyncing());
}

TEST_F(KSModelessSyncControllerTests, ACloudRestoreRunsInStatesOneAndTwoOnly) {
    const auto controller = KSShellServices::current().update().modelessSyncController();
    controller->beginMonitoring();
    struct Case {
        std::uint64_t state;
        bool restoring;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{2, true}, Case{0, false}}) {
        setState(KSSkyvaultRestoreStateNotification, c.state);
        EXPECT_EQ(controller->isRestoringFromSkyvault(), c.restoring) << c.state;
    }
    EXPECT_EQ(posts, (std::vector<std::string>{"KSSkyvaultRestoreDidBeginNotification", "KSSkyvaultRestoreDidEndNotification",
                                               "KSSkyvaultRestoreDidBeginNotification",
                                               "KSSkyvaultRestoreDidEndNotification"}));
    controller->endMonitoring();
}

TEST_F(KSModelessSyncControllerTests, TheSessionBeginsBeforeItsWirelessFlagIsRead) {
    const auto controller = KSShellServices::current().update().modelessSyncController();
    bool wirelessWhenPosted = true;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSSyncSessionBeganNotification), nullptr, nullptr,
        [&](const Notification&) { wirelessWhenPosted = controller->isWirelessSyncing(); });
    controller->connectionUpdatedProgress(Value{{"Enabled", Value(true)}, {"Wireless", Value(true)}});
    EXPECT_FALSE(wirelessWhenPosted);
    EXPECT_TRUE(controller->isWirelessSyncing());
    EXPECT_FALSE(controller->isAutoSyncing());
    controller->connectionWasInterrupted();
    EXPECT_FALSE(controller->isSyncing());
    EXPECT_FALSE(controller->isWirelessSyncing());
    EXPECT_EQ(posts, (std::vector<std::string>{"kKSSyncSessionBegan", "kKSSyncSessionEnded"}));
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSModelessSyncControllerTests, WhileMonitoringTheMediaSyncConnectionReportsTheSessionAndTakesLowBatteryWarnings) {
    const auto controller = KSShellServices::current().update().modelessSyncController();
    EXPECT_EQ(controller->mediaSyncConnection(), nullptr);
    MDSConnection::_simulateStatus(Value{{"Enabled", Value(true)}, {"AutoSync", Value(true)}});
    controller->beginMonitoring();
    ASSERT_NE(controller->mediaSyncConnection(), nullptr);
    EXPECT_TRUE(controller->mediaSyncConnection()->isRegisteredForStatus());
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->isAutoSyncing()) << "the status when it registered";
    EXPECT_FALSE(controller->isWirelessSyncing());

    MDSConnection::_simulateStatus(Value{{"Enabled", Value(true)}, {"Wireless", Value(true)}});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->isWirelessSyncing());
    controller->gotLowBatteryWarning();
    EXPECT_EQ(MDSConnection::_lowBatteryNotificationsSent(), 1u);

    MDSConnection::_simulateInterruption();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->isSyncing());
    EXPECT_EQ(posts, (std::vector<std::string>{"kKSSyncSessionBegan", "kKSSyncSessionEnded"}));

    controller->endMonitoring();
    EXPECT_EQ(controller->mediaSyncConnection(), nullptr);
    MDSConnection::_simulateStatus(Value{{"Enabled", Value(true)}});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->isSyncing()) << "no longer heard";
    controller->gotLowBatteryWarning();
    EXPECT_EQ(MDSConnection::_lowBatteryNotificationsSent(), 1u) << "no connection to tell";
}

TEST_F(KSModelessSyncControllerTests, TheSyncHostsIconStateIsAnArrayInTheHomeFolderOrNothing) {
    const std::string path = FileManager::homeDirectory() + "/newIconState.plist";
    EXPECT_EQ(KSModelessSyncStubs::iconState(), std::nullopt) << "no file";
    const Value layout = Value(Value::Array{Value(Value::Array{Value("com.example.mail")})});
    ASSERT_EQ(PropertyList::writeFile(layout, path, PropertyList::Format::XML), std::nullopt);
    EXPECT_EQ(KSModelessSyncStubs::iconState(), layout);
    ASSERT_EQ(PropertyList::writeFile(Value{{"iconLists", layout}}, path, PropertyList::Format::XML), std::nullopt);
    EXPECT_EQ(KSModelessSyncStubs::iconState(), std::nullopt) << "not an array";
}

} // namespace
