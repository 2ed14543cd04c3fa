/*
 * Drives the main workspace through launches and exits that bypass an ordinary foreground launch:
 * a background launch during another transaction, a relaunch after a crash, and an exit on a
 * locked-out device. The tests install applications, boot a test shell, and then either execute a
 * request, crash a process or ask the workspace to select a transaction. Queued work moves when
 * the run loop is advanced, so a check placed before an advance sees a transaction in flight and
 * one placed after it sees the outcome. The relaunch tests share a fixture that holds the device
 * in setup mode, because the setup application is relaunched differently from others.
 */
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspaceTestApi.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSRelaunchAppWorkspaceTransaction.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSProcessSettings.h"
#include "base/KSDefaults.h"
#include "base/KSExternalSetupDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSReturnToLockscreenWorkspaceTransaction.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSetupManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRelaunchGreetelWorkspaceTransaction.h"
#include "workspace/KSSuspendedWorkspaceTransaction.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";
const std::string kSetup(KSSetupManager::kSetupApplicationBundleIdentifier);

// Scenes are looked up by bundle identifier. The answer can be null, so the tests assert on it
// before they read the scene's settings.
std::shared_ptr<WKScene> sceneOf(const std::string& identifier) {
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(identifier);
}

} // namespace

TEST(KSSuspendedWorkspaceTransactionTests,
     ABackgroundLaunchRunsBesideTheCurrentTransactionAndLaunchesSuspended) {
    KSTestShell shell;
    const auto registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    const auto maps = registry->applicationWithBundleIdentifier(kMaps);

    // The run loop is deliberately not advanced after this launch. Its transaction has to be still
    // current when the background request arrives, otherwise there would be nothing for that
    // request to run beside.
    ASSERT_TRUE(KSTestLaunch(maps));
    const auto foreground = workspace->currentTransaction();
    ASSERT_NE(foreground, nullptr);

    // One entry is added per call of the result block: 0 for success, otherwise the error's code.
    // Comparing the whole vector with {0} therefore proves both that the launch succeeded and that
    // the block ran exactly once.
    std::vector<std::int64_t> results;
    const auto request = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(notes), kKSWorkspaceRequestOptionBackground);
    // The result block goes into the request's context before the request is executed, so that it
    // is in place whenever the launch reports.
    request->modifyApplicationContext([&results](KSWorkspaceApplicationTransitionContext& context) {
        context.setResultBlock([&results](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            results.push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
        });
    });
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    // It neither waited for the current transaction nor replaced it.
    EXPECT_EQ(workspace->currentTransaction(), foreground);
    // This has to be read before the run loop moves, because a finished transaction leaves the
    // set, as the check for an empty set further down shows. The shared pointer taken from it lets
    // the test question the transaction after the workspace has let it go.
    ASSERT_EQ(workspace->_activeSuspendedWorkspaceTransitions().size(), 1u);
    const auto suspended = std::dynamic_pointer_cast<KSSuspendedWorkspaceTransaction>(
        *workspace->_activeSuspendedWorkspaceTransitions().begin());
    ASSERT_NE(suspended, nullptr);
    EXPECT_TRUE(suspended->hasStarted());
    // Nothing in the test sets the suspended flag. It comes from the background option given to
    // the request, which is how that option reaches the application being launched.
    ASSERT_EQ(request->applicationContext()->applications().size(), 1u);
    EXPECT_TRUE(request->applicationContext()->applications().front()->boolForActivationSetting(
        kKSAppActivationSettingSuspended));

    RunLoop::advance(5);
    EXPECT_TRUE(suspended->isComplete());
    EXPECT_FALSE(suspended->isFailed());
    EXPECT_TRUE(workspace->_activeSuspendedWorkspaceTransitions().empty());
    EXPECT_EQ(results, std::vector<std::int64_t>{0});
    ASSERT_NE(notes->process(), nullptr);
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    // A successful launch alone would not tell the two kinds apart. The backgrounded scene shows
    // that the application got a process and a scene without taking the screen.
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    // The foreground switch went on beside it.
    EXPECT_TRUE(foreground->isComplete());
    ASSERT_NE(sceneOf(kMaps), nullptr);
    EXPECT_FALSE(sceneOf(kMaps)->settings()->isBackgrounded());
}

// Holds a device with the setup application and one ordinary application, booted to a workspace
// that has just started. The shell is the first member and so is destroyed after the pointers
// declared below it.
class KSRelaunchAppWorkspaceTransactionTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        // The applications are installed before the boot, and the records are looked up in the
        // registry after it. A failed assertion in here makes the test framework skip the test
        // body, so the tests may rely on these members.
        registry = KSTestDevice::install(
            {KSTestDevice::application(kSetup), KSTestDevice::application(kNotes)}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        workspace = KSShellServices::current().workspace().mainWorkspace();
        setup = registry->applicationWithBundleIdentifier(kSetup);
        notes = registry->applicationWithBundleIdentifier(kNotes);
        // The device is marked as not yet set up, and the setup manager must then report setup
        // mode. The tests depend on it for the special treatment of the setup application.
        KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(false);
        ASSERT_TRUE(KSShellServices::current().update().setupManager()->updateInSetupMode());
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<KSApplication> setup;
    std::shared_ptr<KSApplication> notes;
};

TEST_F(KSRelaunchAppWorkspaceTransactionTests,
       TheSetupApplicationComesBackAfterItsCrashWithItsLogoAndNoAnimation) {
    ASSERT_TRUE(KSTestLaunch(setup));
    RunLoop::advance(5);
    ASSERT_NE(setup->process(), nullptr);
    // Kept so that the relaunch can be told from the original launch: at the end there must be a
    // process again, and it must not be this one.
    const auto firstProcess = setup->process();

    // The logo shows as the relaunch begins, with it as the current transaction.
    std::vector<std::shared_ptr<KSWorkspaceTransaction>> relaunches;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSWorkspaceDidShowSetupLogoNotification), nullptr, nullptr,
        [&](const Notification&) { relaunches.push_back(workspace->currentTransaction()); });
    // The observer is registered before the crash because the relaunch starts while the run loop
    // advances. The transaction has to be caught inside the notification, since by the end of the
    // test the workspace has no current transaction left to ask.
    setup->process()->crash();
    RunLoop::advance(5);
    NotificationCenter::defaultCenter()->removeObserver(token);
    // Exactly one relaunch is expected for one crash. The assertion is fatal because the next line
    // takes the first element, which an empty vector does not have.
    ASSERT_EQ(relaunches.size(), 1u);
    const auto relaunch = relaunches.front();
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("RelaunchAfterApplicationExited = com.orvane.mauvelgreetel (suspended? 0)")
            .empty());
    ASSERT_NE(relaunch, nullptr);
    EXPECT_TRUE(relaunch->isKindOf<KSRelaunchGreetelWorkspaceTransaction>()) << relaunch->className();
    EXPECT_TRUE(relaunch->isComplete());
    EXPECT_FALSE(relaunch->isFailed());
    EXPECT_EQ(std::dynamic_pointer_cast<KSToAppsWorkspaceTransaction>(relaunch)->animationController(),
              nullptr);
    ASSERT_NE(setup->process(), nullptr);
    EXPECT_NE(setup->process(), firstProcess);
    const auto scene = sceneOf(kSetup);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
}

TEST_F(KSRelaunchAppWorkspaceTransactionTests,
       ASuspendedRelaunchIsABackgroundLaunchThatLeavesTheSettingsClear) {
    // The first flag makes the application eligible for a relaunch and the second chooses its
    // kind. With both set the selection answers a suspended transaction, while the last relaunch
    // test sets just the first and gets a foreground kind.
    setup->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingRelaunchAfterExiting);
    setup->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    const auto transaction =
        workspace->selectTransactionForAppRelaunch(KSWorkspaceApplication::entityForApplication(setup));
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(transaction->isKindOf<KSSuspendedWorkspaceTransaction>()) << transaction->className();
    // Selecting a transaction does not run it. The test makes it current itself, and the run loop
    // then carries it to its end.
    workspace->setCurrentTransaction(transaction);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    ASSERT_NE(setup->process(), nullptr);
    const auto scene = sceneOf(kSetup);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    // The next launch starts clean.
    EXPECT_FALSE(setup->boolForActivationSetting(kKSAppActivationSettingSuspended));
    EXPECT_FALSE(setup->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting));
}

TEST_F(KSRelaunchAppWorkspaceTransactionTests, ARelaunchNeedsAnApplicationMarkedForIt) {
    // This request is made for an application without the relaunch flag, which is the precondition
    // that the factory enforces by throwing.
    const auto request = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(notes), 0);
    EXPECT_THROW(KSRelaunchAppWorkspaceTransaction::withTransitionRequest(request),
                 InternalInconsistencyException);
    // Another application marked for it gets the plain relaunch, never the setup one.
    const auto marked = KSWorkspaceApplication::entityForApplication(notes);
    // Here the mark is set through the workspace entity, whereas the suspended test sets it on the
    // application record. The selection has to notice it either way.
    marked->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingRelaunchAfterExiting);
    const auto transaction = workspace->selectTransactionForAppRelaunch(marked);
    ASSERT_NE(transaction, nullptr);
    // Two checks are needed because the setup relaunch must be ruled out as well. The device is in
    // setup mode here, so the choice has to depend on which application is relaunched and not on
    // the mode.
    EXPECT_TRUE(transaction->isKindOf<KSRelaunchAppWorkspaceTransaction>());
    EXPECT_FALSE(transaction->isKindOf<KSRelaunchGreetelWorkspaceTransaction>());
}

TEST(KSLockedOutExitTests, AnApplicationExitOnALockedOutDeviceReturnsToTheLockScreenWithoutAnimation) {
    KSTestDevice::install({KSTestDevice::application(kNotes)}, false);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    const auto notes =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kNotes);
    ASSERT_NE(notes, nullptr);
    // Without the zoom: only the layout matters here.
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    ASSERT_TRUE(KSTestLaunch(notes));
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), notes);
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    // A passcode together with withdrawn authentication locks the device out. The assertion below
    // confirms that state before the exit is handled, since the choice of transaction depends on
    // it.
    authentication->setPasscode("1234");
    authentication->setAuthenticated(false);
    ASSERT_TRUE(application->lockOutController()->isLockedOut());

    const auto lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    // Clearing the flag first gives the later check its meaning: when it reads as set afterwards,
    // the selection must have set it.
    lockScreen->setFlagForActivationSetting(SWSettingFlagNotSet, kKSAppActivationSettingNoAnimate);
    // The transaction is selected but not made current. What the test reads is therefore what the
    // selection alone prepared: the lock screen's settings and the application being left.
    const auto transaction = std::dynamic_pointer_cast<KSReturnToLockscreenWorkspaceTransaction>(
        KSMainWorkspaceTestApi::selectTransactionForAppExited(*KSShellServices::current().workspace().mainWorkspace(), 
            KSWorkspaceApplication::entityForApplication(notes)));
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(lockScreen->boolForActivationSetting(kKSAppActivationSettingNoAnimate));
    ASSERT_NE(transaction->fromApp(), nullptr);
    EXPECT_EQ(transaction->fromApp()->bundleIdentifier(), std::optional<std::string>(kNotes));
    // Told not to animate, the lock screen asks nothing of the leaving application.
    EXPECT_FALSE(lockScreen->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension));
}
