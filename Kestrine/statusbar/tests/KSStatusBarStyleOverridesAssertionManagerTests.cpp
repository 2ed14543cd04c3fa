#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "statusbar/tests/KSStatusBarTelephony.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "kestrineservices/KSSStatusBarStyleOverridesClient.h"

#include "connections/ServiceConnection.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKScene.h"
#include "welkin/WKSSceneSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

constexpr pid_t kDaemonPID = 900;
constexpr pid_t kOtherDaemonPID = 901;
constexpr pid_t kUnentitledPID = 902;
constexpr std::uint32_t kInCall = TKStatusBar::kStyleOverrideInCall;
constexpr std::uint32_t kRecording = TKStatusBar::kStyleOverrideRecording;
constexpr std::uint32_t kLocation = TKStatusBar::kStyleOverrideBackgroundLocation;
constexpr long kRecordingStyle = 202;
constexpr long kLocationStyle = 208;

using Assertion = KSSStatusBarStyleOverridesAssertion;

void addDaemon(pid_t pid, bool entitled) {
    Value entitlements = Value::Dictionary();
    if (entitled) {
        entitlements = Value{{std::string(KSSStatusBarStyleOverridesEntitlement), true}};
    }
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, {std::nullopt, "daemon", "daemon", entitlements});
}

// A process that speaks the service's protocol itself, over its own connection.
class RawClient final : public Object, public KSStatusBarStyleOverridesAssertionClient {
public:
    void invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(
        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) override {
        invalidated.insert(identifiers.begin(), identifiers.end());
    }
    KSSStatusBarStyleOverridesAssertionIdentifiers invalidated;
};

// The shell past start-up, unlocked, with two entitled daemons and one that is not.
class KSStatusBarStyleOverridesAssertionManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        addDaemon(kDaemonPID, true);
        addDaemon(kOtherDaemonPID, true);
        addDaemon(kUnentitledPID, false);
        manager = KSShellServices::current().statusBar().statusBarStyleOverridesAssertionManagerIfExists();
        ASSERT_NE(manager, nullptr) << "made at start-up";
        weatherly = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
        ASSERT_NE(weatherly, nullptr);
    }

    // Acquires `assertion` from process `pid`; answers the handler's verdict
    // (none when it was not called) and counts invalidations in `invalidations`.
    std::optional<bool> acquire(pid_t pid, const std::shared_ptr<Assertion>& assertion) {
        std::optional<bool> verdict;
        KSSStatusBarStyleOverridesClient::clientForProcess(pid)->acquireAssertionWithHandlerInvalidationHandler(
            assertion, [&verdict](bool acquired) { verdict = acquired; },
            [this, identifier = assertion->uniqueIdentifier()] { ++invalidations[identifier]; });
        // Long enough for the scenes in front to commit their suppression.
        RunLoop::advance(1);
        return verdict;
    }

    // Weatherly in front, its process entitled to ask for bands of its own.
    void bringWeatherlyToTheFront() {
        ASSERT_TRUE(KSTestLaunch(weatherly));
        RunLoop::advance(10);
        ASSERT_EQ(KSWorkspaceForegroundApplications(),
                  (std::vector<std::shared_ptr<KSApplication>>{weatherly}));
        auto process = SWProcessTable::sharedInstance()->processForPID(weatherly->pid());
        ASSERT_TRUE(process);
        process->entitlements = Value{{std::string(KSSStatusBarStyleOverridesEntitlement), true}};
        SWProcessTable::sharedInstance()->addProcessWithPID(weatherly->pid(), *process);
    }

    KSTestShell shell;
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> manager;
    std::shared_ptr<KSApplication> weatherly;
    std::map<std::string, int> invalidations;
};

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, OnlyEntitledProcessesGetABand) {
    const auto refused = std::make_shared<Assertion>(kRecording, kUnentitledPID, false, true);
    EXPECT_EQ(acquire(kUnentitledPID, refused), false);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Rejecting connection for status bar style overrides because caller isn't entitled"));
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & kRecording, 0u);

    const auto held = std::make_shared<Assertion>(kRecording, kDaemonPID, false, true);
    EXPECT_EQ(acquire(kDaemonPID, held), true);
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & kRecording, kRecording);

    held->invalidate();
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & kRecording, 0u) << "the last holder let go";
    EXPECT_TRUE(manager->assertionsByStyleOverride().empty());
    EXPECT_TRUE(invalidations.empty()) << "the holder's own invalidation calls no handler";
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, AnExclusiveBitRefusesOthersSharedHoldersButNotExclusiveOnes) {
    ASSERT_EQ(acquire(kDaemonPID, std::make_shared<Assertion>(kInCall, kDaemonPID, true, true)), true);
    EXPECT_EQ(manager->exclusiveStatusBarStyleOverrides(), kInCall);

    struct Case {
        const char* what;
        bool exclusive;
        bool acquired;
    };
    for (const Case& c : {Case{"shared", false, false}, Case{"exclusive", true, true}}) {
        EXPECT_EQ(acquire(kOtherDaemonPID, std::make_shared<Assertion>(kInCall | kRecording, kOtherDaemonPID,
                                                                       c.exclusive, true)),
                  c.acquired)
            << c.what;
    }
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & (kInCall | kRecording), kInCall | kRecording);
    EXPECT_EQ(manager->assertionsByStyleOverride().at(kRecording).size(), 1u)
        << "only the exclusive one holds the recording bit";
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, AClientsExclusiveAssertionDisplacesItsOwnEarlierOneWithoutADarkGap) {
    const auto earlier = std::make_shared<Assertion>(kInCall | kRecording, kDaemonPID, false, true);
    ASSERT_EQ(acquire(kDaemonPID, earlier), true);
    const auto later = std::make_shared<Assertion>(kInCall, kDaemonPID, true, true);
    ASSERT_EQ(acquire(kDaemonPID, later), true);

    EXPECT_EQ(invalidations[earlier->uniqueIdentifier()], 1);
    EXPECT_FALSE(KSSStatusBarStyleOverridesClient::clientForProcess(kDaemonPID)
                     ->holdsAssertionWithIdentifier(earlier->uniqueIdentifier()));
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & (kInCall | kRecording), kInCall)
        << "the shared bit stayed on; the one only the earlier held went";
    EXPECT_EQ(manager->assertionsByStyleOverride().at(kInCall).size(), 1u);
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, AnActivationOfAnIdentifierAlreadyHeldIsLeftOutOfTheReply) {
    auto connection = ServiceConnection::connectionWithServiceNameForProcess(
        std::string(KSSStatusBarStyleOverridesServiceName), kDaemonPID);
    const auto receiver = std::make_shared<RawClient>();
    connection->setExportedObject(receiver);
    connection->resume();
    const auto assertion = std::make_shared<Assertion>(kRecording, kDaemonPID, false, true);
    std::vector<std::map<std::string, bool>> replies;
    for (int round = 0; round < 2; ++round) {
        connection->sendMessage<KSStatusBarStyleOverridesAssertionServer>(
            [&replies, sent = assertion->copyForTransfer()](KSStatusBarStyleOverridesAssertionServer& server) {
                server.activateStatusBarStyleOverridesAssertionsReply(
                    {sent}, [&replies](const std::map<std::string, bool>& reply) { replies.push_back(reply); });
            });
        RunLoop::runUntilIdle();
    }
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], (std::map<std::string, bool>{{assertion->uniqueIdentifier(), true}}));
    EXPECT_TRUE(replies[1].empty());
    EXPECT_EQ(manager->assertionsByStyleOverride().at(kRecording).size(), 1u);

    // The process goes away: its connection's assertions go with it.
    connection.reset();
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & kRecording, 0u);
    EXPECT_TRUE(manager->assertionsByStyleOverride().empty());
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, AnApplicationThatExitsTakesItsBandsAndItsHolderHears) {
    bringWeatherlyToTheFront();
    const auto forWeatherly = std::make_shared<Assertion>(kLocation, weatherly->pid(), false, true);
    const auto other = std::make_shared<Assertion>(kRecording, kOtherDaemonPID, false, true);
    ASSERT_EQ(acquire(weatherly->pid(), forWeatherly), true);
    ASSERT_EQ(acquire(kOtherDaemonPID, other), true);
    EXPECT_EQ(weatherly->statusBar().statusBarStyleOverridesAssertionsByStyleOverride().count(kLocation), 1u)
        << "the application record took it";

    WKProcessManager::sharedInstance()->applicationProcessForPID(weatherly->pid())->crash();
    RunLoop::advance(1);
    EXPECT_EQ(invalidations[forWeatherly->uniqueIdentifier()], 1);
    EXPECT_EQ(invalidations.count(other->uniqueIdentifier()), 0u);
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & (kLocation | kRecording), kRecording);
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, TheApplicationInFrontSuppressesTheBandItHoldsWithoutShowingIt) {
    bringWeatherlyToTheFront();
    const int texts = TKStatusBarServer::doubleHeightStatusStringPostCount();
    ASSERT_EQ(acquire(weatherly->pid(), std::make_shared<Assertion>(kLocation, weatherly->pid(), false, false)), true);
    EXPECT_EQ(weatherly->statusBar().statusBarStyleOverridesToSuppress(), static_cast<std::int32_t>(kLocation));
    const auto scene = weatherly->scenes().mainScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->settings()->statusBarStyleOverridesToSuppress(), kLocation);
    EXPECT_FALSE(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kLocationStyle));
    EXPECT_EQ(TKStatusBarServer::doubleHeightStatusStringPostCount(), texts);
    EXPECT_TRUE(manager->runningUpdateTransactions().empty()) << "the scene update completed";

    // Two other processes use location too: the band counts the other ones.
    ASSERT_EQ(acquire(kDaemonPID, std::make_shared<Assertion>(kLocation, kDaemonPID, false, true)), true);
    ASSERT_EQ(acquire(kOtherDaemonPID, std::make_shared<Assertion>(kLocation, kOtherDaemonPID, false, true)), true);
    EXPECT_EQ(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kLocationStyle),
              "2 Other Apps are Using Your Location");
    EXPECT_EQ(weatherly->statusBar().statusBarStyleOverridesToSuppress(), 0);
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, OneLocatingApplicationIsNamedInTheBand) {
    // Its band shows over it too.
    bringWeatherlyToTheFront();
    ASSERT_EQ(acquire(weatherly->pid(), std::make_shared<Assertion>(kLocation, weatherly->pid(), false, true)), true);
    EXPECT_EQ(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kLocationStyle),
              "Weatherly is Using Your Location");
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, ABandIsCreditedToTheProcessThatAskedForItNotTheOneItNames) {
    bringWeatherlyToTheFront();
    const auto naming = std::make_shared<Assertion>(kLocation, weatherly->pid(), false, false);
    ASSERT_EQ(acquire(kDaemonPID, naming), true);
    EXPECT_TRUE(weatherly->statusBar().statusBarStyleOverridesAssertionsByStyleOverride().empty())
        << "the named application holds nothing";
    EXPECT_EQ(weatherly->statusBar().statusBarStyleOverridesToSuppress(), 0) << "nor is it made to hide the band";
    const auto& held = manager->assertionsByStyleOverride().at(kLocation);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ((*held.begin())->pid(), kDaemonPID);
    EXPECT_NE(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kLocationStyle),
              "Weatherly is Using Your Location");

    // The named application's exit leaves the asking process's band alone.
    WKProcessManager::sharedInstance()->applicationProcessForPID(weatherly->pid())->crash();
    RunLoop::advance(1);
    EXPECT_EQ(invalidations.count(naming->uniqueIdentifier()), 0u);
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & kLocation, kLocation);
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, ABandsTextIsPostedOnlyWhenItChanges) {
    const auto recording = std::make_shared<Assertion>(kRecording, kDaemonPID, false, true);
    ASSERT_EQ(acquire(kDaemonPID, recording), true);
    recording->setStatusString("Recording 0:01");
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kRecordingStyle), "Recording 0:01");
    const int texts = TKStatusBarServer::doubleHeightStatusStringPostCount();

    recording->setStatusString("Recording 0:01");
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKStatusBarServer::doubleHeightStatusStringPostCount(), texts);

    recording->setStatusString("Recording 0:02");
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kRecordingStyle), "Recording 0:02");
    EXPECT_EQ(TKStatusBarServer::doubleHeightStatusStringPostCount(), texts + 1);
}

TEST_F(KSStatusBarStyleOverridesAssertionManagerTests, TheShellHoldsTheTetheringBandWhileDevicesShareItsConnection) {
    constexpr long kTetheringStyle = 203;
    const auto tether = [](bool on, std::int32_t devices) { KSStatusBarTelephony::setTethering(on ? devices : 0); };
    tether(true, 1);
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & TKStatusBar::kStyleOverrideTethering,
              TKStatusBar::kStyleOverrideTethering);
    EXPECT_EQ(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kTetheringStyle),
              "Personal Hotspot: 1 Connection");
    tether(true, 3);
    EXPECT_EQ(TKStatusBarServer::getDoubleHeightStatusStringForStyle(kTetheringStyle),
              "Personal Hotspot: 3 Connections");
    EXPECT_EQ(manager->assertionsByStyleOverride().at(TKStatusBar::kStyleOverrideTethering).size(), 1u);

    tether(false, 0);
    EXPECT_EQ(TKStatusBarServer::styleOverrides() & TKStatusBar::kStyleOverrideTethering, 0u);
    EXPECT_FALSE(TestEnvironment::logs().containsMessage("Failed to acquire tethering status bar style override"));
}

} // namespace
