#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class RunningTransaction final : public KSMainWorkspaceTransaction {
public:
    using KSMainWorkspaceTransaction::KSMainWorkspaceTransaction;
    void _begin() override { addMilestone("running"); }
};

class KSWorkspaceHomeFunctionsTests : public ::testing::Test {
protected:
    void SetUp() override {
        registry = KSTestDevice::install(
            {KSTestDevice::application("com.example.notes"), KSTestDevice::application("com.example.maps")},
            false);
        KSMainWorkspace::start();
    }

    std::shared_ptr<WKApplicationProcess> launch(const std::string& bundleIdentifier) {
        auto process =
            WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                bundleIdentifier, nullptr);
        EXPECT_TRUE(process && process->launch());
        RunLoop::runUntilIdle();
        return process;
    }

    void runTransaction() {
        const auto workspace = KSShellServices::current().workspace().mainWorkspace();
        auto request = workspace->createRequestWithOptions(0);
        request->setEventLabel("Busy");
        transaction = std::make_shared<RunningTransaction>(std::move(request));
        workspace->setCurrentTransaction(transaction);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<RunningTransaction> transaction;
};

} // namespace

TEST_F(KSWorkspaceHomeFunctionsTests, BusyAndIdleFollowBootAndTheRunningTransaction) {
    struct Case {
        bool bootComplete;
        bool transactionRunning;
        bool busy;
        const char* description;
    };
    const std::vector<Case> cases = {
        {false, false, true, "System boot is not complete"},
        {false, true, true, "System boot is not complete"},
        {true, false, false, "Not Busy"},
        {true, true, true, "Ongoing transaction: "},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.description);
        KSTestStartAfresh();
        SetUp();
        if (testCase.bootComplete) {
            KSWorkspaceNoteSystemBootComplete();
        }
        if (testCase.transactionRunning) {
            runTransaction();
        }
        EXPECT_EQ(KSWorkspaceHasRunningTransaction(), testCase.transactionRunning);
        EXPECT_EQ(KSWorkspaceIsBusy(), testCase.busy);
        EXPECT_EQ(KSWorkspaceIsIdle(), !testCase.busy);
        EXPECT_EQ(KSWorkspaceCanBeginTransition(), !testCase.busy);
        EXPECT_EQ(KSWorkspaceIsIdleWithoutAlert(), !testCase.busy);
        EXPECT_EQ(KSWorkspaceIsIdleOnHomeScreen(true), !testCase.busy);
        EXPECT_EQ(KSWorkspaceIsIdleOnHomeScreen(false), !testCase.busy);
        EXPECT_EQ(KSWorkspaceBusyDescription().rfind(testCase.description, 0), 0u)
            << KSWorkspaceBusyDescription();
    }
}

TEST_F(KSWorkspaceHomeFunctionsTests, GoingHomeWithNothingToDoSubmitsNothing) {
    std::optional<bool> completed;
    bool resultHeard = false;
    EXPECT_FALSE(KSWorkspaceRequestKestrineActivation(
        true, true, false, nullptr, [&](const auto& error) { resultHeard = error == nullptr; },
        [&](bool succeeded) { completed = succeeded; }));
    EXPECT_EQ(completed, false);
    EXPECT_TRUE(resultHeard);
    EXPECT_FALSE(
        KSShellServices::current().workspace().mainWorkspace()->eventQueue()->hasEventWithPrefix("ActivateKestrine"));

    // Asked to fail the running transaction, it fails it and submits anyway;
    // the return home then runs, and the completion hears how it ended.
    runTransaction();
    std::optional<bool> forced;
    EXPECT_TRUE(KSWorkspaceActivateKestrineWithCompletion([&](bool succeeded) { forced = succeeded; }));
    EXPECT_TRUE(transaction->isFailed());
    RunLoop::runUntilIdle();
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("was declined").empty());
    EXPECT_EQ(forced, true);
}

TEST_F(KSWorkspaceHomeFunctionsTests, KillingProcessesReportsWhetherEveryOneEnded) {
    std::optional<bool> none;
    KSWorkspaceKillProcesses({}, WKSApplicationTerminationReason::System, false, "",
                             [&](bool ok) { none = ok; });
    EXPECT_EQ(none, true);

    const auto notes = launch("com.example.notes");
    const auto maps = launch("com.example.maps");
    std::optional<bool> killed;
    KSWorkspaceKillProcesses({notes, maps, WKProcessManager::sharedInstance()->systemApplicationProcess()},
                             WKSApplicationTerminationReason::System, false, "test",
                             [&](bool ok) { killed = ok; });
    EXPECT_EQ(killed, std::nullopt);
    RunLoop::advance(WKApplicationProcess::kKillDelay + 1);
    EXPECT_EQ(killed, true);
    EXPECT_NE(notes->exitContext(), nullptr);
    EXPECT_NE(maps->exitContext(), nullptr);
}

TEST_F(KSWorkspaceHomeFunctionsTests, TerminationsOfBackgroundApplicationsDoNotWaitForTheQueue) {
    const auto notes = launch("com.example.notes");
    const auto hold = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason("test");
    std::optional<bool> ended;
    KSWorkspaceQuitApplication(registry->applicationWithBundleIdentifier("com.example.notes"), true, "",
                               [&](bool ok) { ended = ok; });
    RunLoop::advance(WKApplicationProcess::kKillDelay + 1);
    EXPECT_EQ(ended, true);

    // Every application ends in its turn on the queue.
    const auto maps = launch("com.example.maps");
    bool allEnded = false;
    KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason::Thermal, false, "thermal cool down",
                                [&] { allEnded = true; });
    RunLoop::advance(WKApplicationProcess::kKillDelay + 1);
    EXPECT_FALSE(allEnded);
    hold->relinquish();
    RunLoop::advance(WKApplicationProcess::kKillDelay + 1);
    EXPECT_TRUE(allEnded);
    EXPECT_NE(maps->exitContext(), nullptr);
}

TEST_F(KSWorkspaceHomeFunctionsTests, TheCallInterruptionRecordDropsTheApplicationDuringACall) {
    const auto notes = registry->applicationWithBundleIdentifier("com.example.notes");
    KSSetApplicationInterruptedByCall(notes, false);
    KSSetCallStartedWhileUILocked(true);
    EXPECT_EQ(KSApplicationInterruptedByCall(), notes);
    EXPECT_TRUE(KSCallStartedWhileUILocked());

    // During a call the application is dropped, and so is the flag.
    KSShellServices::current().telephony().telephonyManager()->setInCall(true);
    KSSetApplicationInterruptedByCall(notes, false);
    EXPECT_EQ(KSApplicationInterruptedByCall(), nullptr);
    EXPECT_FALSE(KSCallStartedWhileUILocked());
    KSSetApplicationInterruptedByCall(notes, true);
    EXPECT_EQ(KSApplicationInterruptedByCall(), notes);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Setting app interrupted by phone: ").size() >= 2);
}
