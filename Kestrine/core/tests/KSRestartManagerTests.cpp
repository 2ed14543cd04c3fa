/*
 * Drives the restart manager through restarts, reboots and shutdowns and checks what it tells its
 * delegate, which exit code it asks for and what it stores for the next run. The fixture boots a
 * shell on the simulated phone and replaces the exit function, so exits become entries in a list
 * and the test process lives on. Delays and the ending of applications pass on the run loop's
 * simulated time, which the tests advance by hand. One separate test covers the rules of the
 * transition request itself.
 */
#include "base/KSShellServices.h"
#include "core/KSInitialRestartState.h"
#include "core/KSRestartManager.h"
#include "core/KSRestartManagerDelegate.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionContextPersistence.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSRebootContext.h"
#include "workspace/KSRestartTransitionRequest.h"

#include "base/KSDefaults.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemServiceExit.h"
#include "workspace/KSMainWorkspace.h"

#include "harness/TestEnvironment.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

class RecordingDelegate final : public KSRestartManagerDelegate {
public:
    void restartManagerWillShutdown(const std::shared_ptr<KSRestartManager>&) override {
        heard.push_back("shutdown");
    }
    void restartManagerWillReboot(const std::shared_ptr<KSRestartManager>&) override {
        heard.push_back("reboot");
    }
    void restartManagerWillRestartWithTransitionRequest(
        const std::shared_ptr<KSRestartManager>&,
        const std::shared_ptr<const KSRestartTransitionRequest>& request) override {
        heard.push_back("restart " + request->reason());
    }
    void restartManagerExitImminent(const std::shared_ptr<KSRestartManager>&) override {
        heard.push_back("exit");
    }

    // Calls in the order they arrive, so comparing the whole list also shows that nothing else was
    // announced.
    std::vector<std::string> heard;
};

class KSRestartManagerTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        // Installed before the shell boots, so that no exit asked for during the test ends the
        // process. The function captures the fixture, which is why TearDown has to remove it
        // before the fixture is destroyed.
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
        ASSERT_FALSE(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone").has_value());
        WKDisplayManager::sharedInstance();
        // Exits are asked for only once the shell is up.
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        auto state = std::make_shared<KSInitialRestartState>();
        state->setAuthenticated(true);
        state->setBootDefaults(KSShellServices::current().base().localDefaults()->bootDefaults());
        // The tests talk to this manager, made from a state of their own, and give it the
        // recording delegate.
        manager = std::make_shared<KSRestartManager>(state);
        manager->setDelegate(delegate);
    }
    void TearDown() override { WKSystemServiceSetExitFunction(nullptr); }

    static std::shared_ptr<KSRestartTransitionRequest> request(KSRestartType type = KSRestartType::Default) {
        auto request = std::make_shared<KSRestartTransitionRequest>("tests", "update");
        request->setRestartType(type);
        return request;
    }

    static int code(WKSystemServiceExitCode exitCode) { return static_cast<int>(exitCode); }

    std::shared_ptr<KSRestartManager> manager;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::vector<int> exitStatuses;
};

TEST_F(KSRestartManagerTests, ARestartLeavesItsContextAndOverlayForTheNextRun) {
    const auto restart = request();
    restart->setApplicationLaunchURL("notes://open");
    restart->setWantsPersistentSnapshot(true);
    manager->restartWithTransitionRequest(restart);

    EXPECT_TRUE(manager->isPendingExit());
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"restart update"}));
    EXPECT_EQ(exitStatuses, (std::vector<int>{code(WKSystemServiceExitCode::Relaunch)}));
    // The stored context carries the reason and the launch address of the request. The next run
    // reads these same values back further down.
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->bootDefaults()->bootTransitionContext(),
              (Value{{"__reason", "update"}, {"__appLaunchURL", "notes://open"}, {"__fromLocked", false}}));
    const auto mainDisplay = WKDisplayManager::sharedInstance()->mainDisplay();
    const auto overlay = RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay);
    ASSERT_NE(overlay, nullptr);
    // The overlay's name is made from the request's reason and requester, here update and tests.
    EXPECT_EQ(overlay->name(), "RelaunchingKestrine-reason:update-requester:tests");
    EXPECT_FALSE(overlay->isFrozen());

    // An exit is already pending, so the shutdown adds no second status to the list.
    manager->shutdownForReason("ignored while the restart is pending");
    EXPECT_EQ(exitStatuses.size(), 1u);

    // The next run starts over the same home.
    KSTestStartAfresh();
    WKDisplayManager::sharedInstance();
    // The services are fetched again after the fresh start, so the context is read from the stored
    // defaults and not from objects of the earlier run. The overlay is found again under the same
    // name.
    const KSStartupTransitionContextPersistence nextRun(
        KSShellServices::current().base().localDefaults()->bootDefaults(), false);
    const auto context = nextRun.readTransitionContext();
    EXPECT_EQ(context->reason(), "update");
    EXPECT_EQ(context->applicationLaunchURL(), "notes://open");
    ASSERT_NE(context->overlay(), nullptr);
    EXPECT_EQ(context->overlay()->name(), "RelaunchingKestrine-reason:update-requester:tests");
}

TEST_F(KSRestartManagerTests, AnUnknownRestartTypeIsRefusedWithoutLeavingAnExitPending) {
    // 7 is cast into the enum to reach the branch for unknown types. A refusal that left an exit
    // pending would block later requests, so an ordinary restart follows and must still go
    // through.
    manager->restartWithTransitionRequest(request(static_cast<KSRestartType>(7)));
    EXPECT_FALSE(manager->isPendingExit());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Refusing restart with unknown type 7").empty());

    manager->restartWithTransitionRequest(request());
    EXPECT_EQ(exitStatuses, (std::vector<int>{code(WKSystemServiceExitCode::Relaunch)}));
}

TEST_F(KSRestartManagerTests, ADelayedRestartIsPendingDuringItsDelay) {
    const auto restart = request(KSRestartType::UserSwitch);
    restart->setDelay(2.0);
    manager->restartWithTransitionRequest(restart);
    // After one of the two seconds the exit counts as pending but not yet imminent, and the
    // delegate has heard nothing. The next advance brings the time to 2.5 seconds, past the delay,
    // and both change.
    RunLoop::advance(1.0);
    EXPECT_TRUE(manager->isPendingExit());
    EXPECT_FALSE(manager->isRestartImminent());
    EXPECT_TRUE(delegate->heard.empty());

    RunLoop::advance(1.5);
    EXPECT_TRUE(manager->isRestartImminent());
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"restart update"}));
}

TEST_F(KSRestartManagerTests, AShutdownEndsEveryApplicationThenPowersOffOnce) {
    const auto notifications = SystemNotificationCenter::sharedInstance();
    const int token = notifications->registerCheck("com.orvane.kestrine.deviceWillShutDown");
    // Uses up whatever the token already reports, so that the later check can be true only because
    // of a post made during the shutdown.
    notifications->check(token);
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            "com.example.blinds", nullptr);
    ASSERT_TRUE(process && process->launch());
    RunLoop::advance(1.0);
    // A marker value: finding it unchanged at the end shows that the shutdown wrote no context of
    // its own.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setBootTransitionContext(
        Value{{"__reason", "earlier"}});

    manager->shutdownForReason("battery");
    manager->rebootForReason("ignored while shutting down");
    EXPECT_TRUE(notifications->check(token));
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"shutdown"}));
    // The exit is not asked for at once, because the launched application has to end first.
    // Advancing the run loop gives it time, and its exit context then names the shutdown as the
    // reason.
    EXPECT_TRUE(exitStatuses.empty());

    RunLoop::advance(5.0);
    ASSERT_TRUE(process->exitContext());
    EXPECT_EQ(process->exitContext()->terminationReason(), WKSApplicationTerminationReason::Shutdown);
    // A single status also proves that the reboot requested in between was dropped.
    EXPECT_EQ(exitStatuses, (std::vector<int>{code(WKSystemServiceExitCode::PowerOff)}));
    // A shutdown leaves the stored start-up context as it was.
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->bootDefaults()->bootTransitionContext(),
              (Value{{"__reason", "earlier"}}));
}

TEST_F(KSRestartManagerTests, ADarkRebootSavesADarkContextAndAsksForADarkReboot) {
    KSRebootContext reboot("update");
    reboot.setDark(true);
    manager->rebootWithContext(reboot);
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"reboot"}));
    // The stored value holds the reason and the lock state. That the reboot is dark is seen in the
    // exit code checked below.
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->bootDefaults()->bootTransitionContext(),
              (Value{{"__reason", "update"}, {"__fromLocked", false}}));
    RunLoop::advance(0.5);
    EXPECT_EQ(exitStatuses, (std::vector<int>{code(WKSystemServiceExitCode::DarkReboot)}));
}

TEST(KSRestartTransitionRequest, TheSnapshotAndTheCustomOverlayExcludeEachOther) {
    KSRestartTransitionRequest request("tests", "update");
    // Both orders are tried: asking for the snapshot drops the custom overlay, and setting an
    // overlay again withdraws the snapshot. The later call wins.
    request.setCustomOverlayDescriptor(
        RWSDisplayRenderOverlayDescriptor("custom", WKDisplayManager::sharedInstance()->mainDisplay()));
    request.setWantsPersistentSnapshot(true);
    EXPECT_FALSE(request.customOverlayDescriptor());
    request.setCustomOverlayDescriptor(
        RWSDisplayRenderOverlayDescriptor("custom", WKDisplayManager::sharedInstance()->mainDisplay()));
    EXPECT_FALSE(request.wantsPersistentSnapshot());
    // An empty requester is rejected when the request is constructed.
    EXPECT_THROW(KSRestartTransitionRequest("", "update"), InternalInconsistencyException);
}

} // namespace
