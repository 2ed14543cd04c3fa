#include "core/Kestrine.h"
#include "core/tests/KSLaunchTesting.h"

#include "alerts/KSAlertItemsController.h"
#include "core/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "sillwork/SWPluginManager.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

class KSStartupTestPlugin : public Object {};
SWPluginClassRegistrar<KSStartupTestPlugin> startupPluginRegistrar("KSStartupTestPlugin");

const std::vector<std::uint32_t> kSequenceTracePoints = {
    0x2B84003C, 0x2B840050, 0x2B840054, 0x2B840058, 0x2B84005C, 0x2B840040, 0x2B840068,
    0x2B84006C, 0x2B840070, 0x2B840074, 0x2B840044, 0x2B840060, 0x2B840064, 0x2B840030,
};

// The codes of the start-up sequence and its deferred work, in the order emitted.
std::vector<std::uint32_t> sequenceTracePoints() {
    std::vector<std::uint32_t> codes;
    for (const auto code : KSTracePointSink::sharedInstance()->emittedCodes()) {
        if (std::find(kSequenceTracePoints.begin(), kSequenceTracePoints.end(), code) !=
            kSequenceTracePoints.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::set<std::string> pendReasons() {
    return KSAlertItemsController::sharedInstance()->forceAlertsToPendReasons();
}

} // namespace

TEST(KestrineStartupTests, TracePointsFollowTheSequenceAndTheDeferredWorkComesAfter) {
    launchKestrine();
    RunLoop::runUntilIdle();
    EXPECT_EQ(sequenceTracePoints(), kSequenceTracePoints);
}

TEST(KestrineStartupTests, BootIsAnnouncedAfterTheLaunchAndTheEndOfStartup) {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    const int didLaunchToken = systemCenter->registerCheck("KSKestrineDidLaunchNotification");
    ASSERT_TRUE(systemCenter->check(didLaunchToken));
    bool bootCompleteSeen = false;
    bool launchPostedBeforeBootComplete = false;
    std::uint64_t finishedStartupStateAtBootComplete = 0;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        "KSBootCompleteNotification", nullptr, nullptr, [&](const Notification&) {
            bootCompleteSeen = true;
            launchPostedBeforeBootComplete = systemCenter->check(didLaunchToken);
            finishedStartupStateAtBootComplete =
                systemCenter->getState("com.orvane.kestrine.finishedstartup");
        });

    const auto application = launchKestrine();

    EXPECT_TRUE(bootCompleteSeen);
    EXPECT_TRUE(launchPostedBeforeBootComplete);
    EXPECT_EQ(finishedStartupStateAtBootComplete, 1u);
    EXPECT_TRUE(application->hasFinishedLaunching());
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST(KestrineStartupTests, StartupAlertsPendUntilHalfASecondAfterTheTransitionLeavesTheWorkspaceQueue) {
    // A transaction already on the workspace queue when boot ends.
    const auto runningTransaction =
        WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason("Transaction");
    launchKestrine();
    EXPECT_EQ(pendReasons(), (std::set<std::string>{"StartupTransition"}))
        << "the boot reason is lifted at the end of the sequence";

    RunLoop::advance(2.0);
    EXPECT_EQ(pendReasons(), (std::set<std::string>{"StartupTransition"}));
    runningTransaction->relinquish();
    RunLoop::advance(0.49);
    EXPECT_EQ(pendReasons(), (std::set<std::string>{"StartupTransition"}));
    RunLoop::advance(0.02);
    EXPECT_TRUE(pendReasons().empty());
}

TEST(KestrineStartupTests, TheEndOfSetupRunsTheDeferredLaunchWorkAgain) {
    launchKestrine();
    const auto countLaunchWork = [] {
        const auto codes = KSTracePointSink::sharedInstance()->emittedCodes();
        return std::count(codes.begin(), codes.end(), 0x2B840070u);
    };
    EXPECT_EQ(countLaunchWork(), 1);
    NotificationCenter::defaultCenter()->post("KSSetupGreetelCompletedNotification");
    NotificationCenter::defaultCenter()->post("KSSetupGreetelCompletedNotification");
    EXPECT_EQ(countLaunchWork(), 3);
}

struct KestrineStartupPluginTests : testing::Test {
    std::string shellFolder = FileManager::join(TestEnvironment::home(), "PlugIns");
    std::string otherFolder = FileManager::join(TestEnvironment::home(), "SharedPlugIns");

    void SetUp() override {
        const auto manager = SWPluginManager::mainManager();
        manager->setShellPluginFolder(shellFolder);
        manager->setPluginFolders({shellFolder, otherFolder});
    }

    static void makeBundle(const std::string& folder, const std::string& folderName,
                           const std::string& identifier, const std::string& principalClass) {
        const Value info{{"BundleIdentifier", identifier}, {"PrincipalClass", principalClass}};
        ASSERT_EQ(PropertyList::writeFile(
                      info, FileManager::join(FileManager::join(folder, folderName), "Info.plist"),
                      PropertyList::Format::XML),
                  std::nullopt);
    }

    static std::vector<std::string> pluginLines() {
        std::vector<std::string> lines;
        for (const auto& record : TestEnvironment::logs().recordsContaining("plugin")) {
            lines.push_back(record.message);
        }
        return lines;
    }
};

TEST_F(KestrineStartupPluginTests, ServiceBundlesThenBundlesLoadFromTheShellsFolderOnly) {
    makeBundle(shellFolder, "Zeta.servicebundle", "com.orvane.zeta", "KSStartupTestPlugin");
    makeBundle(shellFolder, "Alpha.bundle", "com.orvane.alpha", "KSStartupTestPlugin");
    makeBundle(shellFolder, "Broken.bundle", "com.orvane.broken", "KSNoSuchPluginClass");
    makeBundle(otherFolder, "Intruder.servicebundle", "com.orvane.intruder", "KSStartupTestPlugin");
    ASSERT_EQ(::chmod(shellFolder.c_str(), 0755), 0);

    launchKestrine();
    RunLoop::runUntilIdle();

    const auto lines = pluginLines();
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Loaded plugin: Zeta (com.orvane.zeta); Principal class: KSStartupTestPlugin"));
    EXPECT_TRUE(has("Loaded plugin: Alpha (com.orvane.alpha); Principal class: KSStartupTestPlugin"));
    EXPECT_TRUE(has("Failed to load plugin: Broken (com.orvane.broken)"));
    const auto zeta = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Loaded plugin: Zeta");
    });
    const auto alpha = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Loaded plugin: Alpha");
    });
    EXPECT_LT(zeta, alpha) << "service bundles load before plain bundles";
    EXPECT_FALSE(
        SWPluginManager::mainManager()->pluginBundleForNameType("Intruder", "servicebundle")->isLoaded());
}

TEST_F(KestrineStartupPluginTests, AFolderOthersCanWriteLoadsNothing) {
    makeBundle(shellFolder, "Zeta.servicebundle", "com.orvane.zeta", "KSStartupTestPlugin");
    ASSERT_EQ(::chmod(shellFolder.c_str(), 0777), 0);

    launchKestrine();
    RunLoop::runUntilIdle();

    EXPECT_FALSE(
        SWPluginManager::mainManager()->pluginBundleForNameType("Zeta", "servicebundle")->isLoaded());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error,
                                                        "Not loading plugins from " + shellFolder +
                                                            ": the folder can be changed by others"));
}
