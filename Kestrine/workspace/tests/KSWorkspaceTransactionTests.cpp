#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "base/KSAnalytics.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestDevice.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWorkspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::string_view kCoherencyCounter = "com.orvane.kestrine.workspace.devicecoherencycheckfailed";
constexpr std::string_view kRelockLine = "Re-locking device because device coherency check failed for transaction";

std::shared_ptr<KSMainWorkspaceTransaction> newTransaction(std::string label = "TestTransition") {
    auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setEventLabel(std::move(label));
    return std::make_shared<KSMainWorkspaceTransaction>(std::move(request));
}

// Installs the application, runs it and shows its scene in the foreground of the main display.
void showApplicationInForeground(const std::string& bundleIdentifier) {
    KSTestDevice::install({KSTestDevice::application(bundleIdentifier)}, false);
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            bundleIdentifier, nullptr);
    ASSERT_TRUE(process && process->launch());
    RunLoop::runUntilIdle();
    ASSERT_NE(WKSceneManager::sharedInstance()
                  ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                      bundleIdentifier, WKDisplayManager::sharedInstance()->mainDisplay(), nullptr, nullptr,
                      WKWorkspace::workspaceForProcess(process), nullptr),
              nullptr);
}

} // namespace

TEST(KSWorkspaceTransactionTests, TheCoherencyCheckRelocksOnlyAnUnauthenticatedDeviceLeftWithoutAnAlert) {
    struct Case {
        const char* name;
        bool authenticated;
        bool alertUp;
        // The application in the foreground; none: the home screen.
        const char* topApplication;
        bool relocks;
    };
    const Case cases[] = {
        {"home screen, not authenticated", false, false, nullptr, true},
        {"home screen, authenticated", true, false, nullptr, false},
        {"alert up, not authenticated", false, true, nullptr, false},
        {"lock-out application on top, not authenticated", false, false, "com.orvane.camera", false},
        {"other application on top, not authenticated", false, false, "com.example.notes", true},
    };
    for (const auto& [name, authenticated, alertUp, topApplication, relocks] : cases) {
        KSTestStartAfresh();
        // Settled before the shell is made, as the device was when it started.
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(authenticated);
        TestEnvironment::logs().clear();
        if (topApplication) {
            showApplicationInForeground(topApplication);
        }
        KSTestShell shell;
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        const auto transaction = newTransaction();
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        KSWorkspaceNoteSystemBootComplete();
        if (alertUp) {
            KSShellServices::current().workspace().mainWorkspace()->alertManager()->activate(std::make_shared<KSAlert>());
        }

        transaction->begin();
        ASSERT_TRUE(transaction->isComplete()) << name;
        EXPECT_EQ(KSShellServices::current().lock().lockScreenManager()->isUILocked(), relocks) << name;
        EXPECT_EQ(KSShellServices::current().base().analytics()->valueForScalarKey(kCoherencyCounter),
                  relocks ? 1 : 0)
            << name;
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(kRelockLine).size(), relocks ? 1u : 0u) << name;
        EXPECT_EQ(TestEnvironment::logs().containsMessage("LockUI from source: UNKNOWN (15)"), relocks) << name;
    }
}

TEST(KSWorkspaceTransactionTests, MakingTheTransactionFinalizesItsRequest) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    const auto transaction = newTransaction();
    EXPECT_TRUE(transaction->transitionRequest()->isFinalized());
    EXPECT_EQ(transaction->display(), WKDisplayManager::sharedInstance()->mainDisplay());
    EXPECT_EQ(transaction->alertManager(), KSShellServices::current().workspace().mainWorkspace()->alertManager());
    EXPECT_TRUE(transaction->clearsCompletionAsynchronously());
    EXPECT_FALSE(transaction->canPerformAdditionalTransition(transaction->transitionRequest()));
    EXPECT_THROW(KSMainWorkspaceTransaction(nullptr), InternalInconsistencyException);
}

TEST(KSWorkspaceTransactionTests, OnlyARootTransactionNamesItsRequest) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    const auto master = newTransaction("Master");
    const auto slave = newTransaction("Slave");
    master->addSlaveTransaction(slave);
    master->addSlaveTransaction(nullptr);
    ASSERT_EQ(master->slaveTransactions().size(), 1u);

    EXPECT_NE(master->succinctDescription().find("Request = "), std::string::npos);
    EXPECT_NE(master->succinctDescription().find("eventLabel = Master"), std::string::npos);
    EXPECT_EQ(slave->succinctDescription().find("Request = "), std::string::npos);
}

TEST(KSWorkspaceTransactionTests, TheMasterCompletesAfterItsSlavesAndKeepAliveBlocks) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    const auto master = newTransaction("Master");
    const auto slave = newTransaction("Slave");
    master->addSlaveTransaction(slave);
    int ran = 0;
    master->keepAliveForAsyncBlock([&] { ++ran; });
    master->keepAliveForAsyncBlock([&] { ++ran; });
    master->keepAliveForAsyncBlock(nullptr);
    EXPECT_EQ(master->milestones(), std::vector<std::string>{std::string(KSWorkspaceTransaction::kKeepAliveMilestone)});

    master->begin();
    EXPECT_TRUE(slave->isComplete());
    EXPECT_FALSE(master->isComplete());
    RunLoop::runUntilIdle();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(master->isComplete());
}
