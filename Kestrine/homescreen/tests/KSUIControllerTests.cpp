/*
 * Exercises the home screen controller as the shell uses it: home button presses, volume keys, the
 * showing and tearing down of the icon content, the wallpaper change and the holding off of
 * interaction. Button tests call the controller and then read its logged decision, because several
 * outcomes share the return value true. Volume tests send key events and measure the media volume
 * as the run loop's clock advances. The shared fixture stops just after the workspace has started,
 * before boot is complete, so tests that need an idle workspace announce completion themselves;
 * the others boot a shell of their own.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "alerts/tests/KSAlertTesting.h"
#include "base/KSDefaults.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSHUDController.h"
#include "backlight/VolumeControl.h"
#include "base/KSVolumeEventHandling.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSFolderIcon.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSSheetController.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSMediaController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "telephony/KSInCallAlertManager.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSetupManager.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSUIControllerTestApi.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDUsage.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKView.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The common start of the logged button decisions; tests append the outcome they expect. It is a
// string_view, so it has to become a std::string before anything can be added to it.
constexpr std::string_view kDecision = "_handleButtonEventToSuspendDisplays:displayWasSuspendedOut: result: ";
// Usages on the HID consumer page, volume increment and volume decrement; they mean this only
// together with the page that volumeKey sets.
constexpr std::uint32_t kVolumeUp = 0xE9;
constexpr std::uint32_t kVolumeDown = 0xEA;

// Down and up carry the same timestamp 0, so the length of a hold in these tests comes from the
// run loop time between the two calls, not from the events.
std::shared_ptr<const RWSHIDEvent> volumeKey(std::uint32_t usage, bool down) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = kRWSHIDPageConsumer;
    fields.usage = usage;
    fields.down = down;
    return RWSHIDEvent::keyboardEventWithTimestamp(fields, 0);
}

// Reports each tap as handled and counts it, so a test can tell a press that merely stopped at the
// alert from one the alert was told about.
class MenuTapCountingAlert final : public KSTestAlert {
public:
    MenuTapCountingAlert() : KSTestAlert("top") {}
    bool handleMenuButtonTap() override {
        ++menuTaps;
        return true;
    }
    int menuTaps = 0;
};

// An alert whose display takes the volume buttons, and keeps what it was given.
class VolumeTakingAlertView final : public KSAlertView, public KSVolumeEventHandling {
public:
    using KSAlertView::KSAlertView;
    void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) override {
        // Keeps just the direction, in order of arrival: a full press leaves true, then false.
        events.push_back(event->isDown());
    }
    std::vector<bool> events;
};

class VolumeTakingAlert final : public KSTestAlert {
public:
    VolumeTakingAlert() : KSTestAlert("volume") {}
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override {
        return std::make_shared<VolumeTakingAlertView>(Rect{{0, 0}, size});
    }
    // Call this only while the alert has its display, since the result is dereferenced unchecked.
    // The cast holds because alertDisplayViewWithSize makes no other type of view.
    std::vector<bool> events() const { return std::static_pointer_cast<VolumeTakingAlertView>(display())->events; }
};

// The media volume in whole steps of the volume control.
int volumeSteps() {
    // Adding 0.5 before the cut to int rounds to the nearest step for volumes of zero or more. A
    // volume of 0.5625 times 16 is 9, plus 0.5 is 9.5, which gives 9; a small float error below 9
    // still gives 9.
    return static_cast<int>(KSShellServices::current().statusBar().mediaController()->volume() * 16.0F + 0.5F);
}

// Boot is deliberately left incomplete. Until KSWorkspaceNoteSystemBootComplete is called the
// workspace is not idle and can't go home, which some tests use and others first have to end.
class KSUIControllerTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        // The device with its one application is installed before the shell boots, so that
        // start-up finds it.
        registry = KSTestDevice::install({KSTestDevice::application("com.example.notes")}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        // As when the start-up transition begins.
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        iconController = KSShellServices::current().homeScreen().iconController();
        controller = KSShellServices::current().homeScreen().uiController();
        // Runs what start-up has queued, so that it can't mix with the effects a test measures.
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSIconController> iconController;
    std::shared_ptr<KSUIController> controller;
};

// The durations of every animation running in the layer tree.
void collectAnimationDurations(const TKLayer& layer, std::vector<double>& durations) {
    // Goes down the tree depth first and appends without clearing, so the caller starts with an
    // empty vector.
    for (const auto& key : layer.animationKeys()) {
        durations.push_back(layer.animationForKey(key)->duration());
    }
    for (const auto& sublayer : layer.sublayers()) {
        collectAnimationDurations(*sublayer, durations);
    }
}

} // namespace

TEST_F(KSUIControllerTests, TheHomeWindowIsKeyAndVisibleBelowNormalLevelWithTheIconContent) {
    const auto& window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), "Kestrine");
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(window->isHidden());
    // The window is key although it sits two levels below normal windows, so key status here does
    // not follow from being the highest.
    EXPECT_EQ(window->windowLevel(), TKWindowLevelNormal - 2);
    ASSERT_FALSE(controller->contentView()->subviews().empty());
    // The icon content is the first subview, so whatever else the content view holds comes after
    // it in the order.
    EXPECT_EQ(controller->contentView()->subviews().front(), iconController->contentView());

    const auto& assertion = controller->statusBarAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_TRUE(assertion->isValid());
    EXPECT_FALSE(assertion->statusBarHidden());
    EXPECT_EQ(assertion->level(), 0);
    EXPECT_EQ(assertion->reason(), "KSHomeScreenStatusBar");
    // The bar over the home screen is drawn legibly over its wallpaper.
    EXPECT_EQ(assertion->settings()->style(), 0);
    ASSERT_NE(controller->statusBarLegibilitySettings(), nullptr);
    // Compares pointers: the assertion must carry the very object that the controller hands out as
    // its status bar legibility.
    EXPECT_EQ(assertion->settings()->legibilitySettings(), controller->statusBarLegibilitySettings());
}

// Begins are counted for each reason. Two begins and one end for "a" leave one held, so the
// content stays; the second end releases it, and the content goes back to how the first begin
// found it.
TEST_F(KSUIControllerTests, ContentReasonsAreCountedAndRestoreOnlyWhatWasTornDown) {
    controller->tearDownIconListAndBar();
    ASSERT_TRUE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller));

    controller->beginRequiringContentForReason("a");
    controller->beginRequiringContentForReason("a");
    EXPECT_FALSE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller));
    // This remembered state decides what the last end does: true means tear the content down
    // again, false means leave it in place.
    EXPECT_TRUE(controller->wasTornDownWhenBeganRequiring());

    // An end with no matching begin must be ignored; if it lowered the count for "a", the content
    // would go one end too early.
    controller->endRequiringContentForReason("never begun");
    controller->endRequiringContentForReason("a");
    EXPECT_FALSE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller)) << "one begin is still held";
    controller->endRequiringContentForReason("a");
    EXPECT_TRUE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller))
        << "torn down again after the last end";

    // Brings the content back first, so that the begin for "b" finds it present and the other
    // branch is taken.
    controller->restoreContent();
    controller->beginRequiringContentForReason("b");
    EXPECT_FALSE(controller->wasTornDownWhenBeganRequiring());
    controller->endRequiringContentForReason("b");
    EXPECT_FALSE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller))
        << "present at the first begin, so left present";

    // An empty reason can't be told apart from others in the counting and is refused with an
    // exception.
    EXPECT_THROW(controller->beginRequiringContentForReason(""), InternalInconsistencyException);
}

// The device saying it is locked hides the content (its saying unlocked
// does not show it again: a restore does); the older lock screen's away view
// tears it down.
TEST_F(KSUIControllerTests, TheDeviceLockStateAndTheAwayViewTakeTheContentAway) {
    const auto center = NotificationCenter::defaultCenter();
    const std::string lockState = "KSDeviceLockStateChangedNotification";
    // Unlocked is posted first to show that the notification alone does not hide the content; it
    // is the value under the key that decides.
    center->post(lockState, nullptr, Value{{"kKSNotificationKeyDeviceLockState", false}});
    EXPECT_EQ(controller->contentView()->alpha(), 1);
    center->post(lockState, nullptr, Value{{"kKSNotificationKeyDeviceLockState", true}});
    EXPECT_EQ(controller->contentView()->alpha(), 0);
    center->post(lockState, nullptr, Value{{"kKSNotificationKeyDeviceLockState", false}});
    EXPECT_EQ(controller->contentView()->alpha(), 0);

    // Hidden by the lock state is not the same as torn down: the alpha is 0 here, yet the icon
    // list and bar are still in place until the away view is activated.
    ASSERT_FALSE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller));
    center->post("KSAwayViewActivatedNotification");
    EXPECT_TRUE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller));
}

TEST_F(KSUIControllerTests, RestoringUnderALockedUILocksAgainAndLeavesTheContentTornDown) {
    const auto lockManager = KSShellServices::current().lock().lockScreenManager();
    lockManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {.forceLock = true});
    ASSERT_TRUE(lockManager->isUILocked());
    // Torn down by hand after the lock, so the starting state is certain and the check below can
    // only fail if restoreContent rebuilt it.
    controller->tearDownIconListAndBar();
    auto& logs = TestEnvironment::logs();

    controller->restoreContent();

    EXPECT_TRUE(KSUIControllerTestApi::isIconListAndBarTornDown(*controller));
    // The message shows a new lock request made by restoreContent itself, with source 6, and not
    // the LockButton request made above.
    EXPECT_TRUE(logs.containsMessage("LockUI from source: UNKNOWN (6)"));
}

TEST_F(KSUIControllerTests, ASinglePressOnTheIdleHomeScreenReachesTheIconsAndNothingTakesItBeforeBoot) {
    auto& logs = TestEnvironment::logs();
    EXPECT_FALSE(controller->handleHomeButtonSinglePressUp()) << "before boot the workspace is never idle";
    // The refused press must leave no decision in the log either, so it was turned away before any
    // of the later handlers was asked.
    EXPECT_TRUE(logs.recordsContaining(" result: ").empty());

    KSWorkspaceNoteSystemBootComplete();
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    // The flag that marks a press being handled must be down again on return, or it would
    // misreport the controller as busy afterwards.
    EXPECT_FALSE(controller->isHandlingHomeButtonPress());
    EXPECT_TRUE(logs.containsMessage("handleHomeButtonSinglePressUp result: icon controller handled it"));
}

// The switcher opens and closes as a workspace transition, so time is advanced after each request
// before its state is read. The test opens it twice, to close it once by a double press and once
// by the single-press path.
TEST_F(KSUIControllerTests, ADoublePressTogglesTheSwitcherAndASinglePressDismissesIt) {
    EXPECT_FALSE(controller->dismissAppSwitcherForHomeButtonPress()) << "nothing to dismiss";

    // The switcher comes up only on an unlocked device.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                  {});
    RunLoop::advance(1);
    // Each request runs as a workspace transition with its animation.
    EXPECT_TRUE(controller->handleHomeButtonDoublePressDown());
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isAppSwitcherShowing());
    EXPECT_TRUE(controller->handleHomeButtonDoublePressDown());
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isAppSwitcherShowing()) << "a double press also hides a showing switcher";

    controller->handleHomeButtonDoublePressDown();
    RunLoop::advance(1);
    // Returns true as soon as the dismissal has been asked for; the switcher is seen to be gone
    // after the wait.
    EXPECT_TRUE(controller->dismissAppSwitcherForHomeButtonPress());
    RunLoop::advance(1);
    EXPECT_FALSE(KSShellServices::current().switcher().mainSwitcherViewController()->isVisible());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "dismissAppSwitcherForHomeButtonPress result: dismissing app switcher"));
}

TEST_F(KSUIControllerTests, APressThatEndsACallForTheLockButtonGoesNowhereElse) {
    KSWorkspaceNoteSystemBootComplete();
    // Stands for the moment when the lock button is ending a call. Boot is already complete, so
    // without this flag the icon controller would have taken the press.
    KSShellServices::current().telephony().inCallAlertManager()->setEndingCallForLockButtonPress(true);
    auto& logs = TestEnvironment::logs();

    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    EXPECT_TRUE(logs.containsMessage("_handleButtonEventToSuspendDisplays:displayWasSuspendedOut: result: ignoring "
                                     "because ending call for lock button press"));
    // The press returns true either way, so the absence of the icon controller's message is what
    // shows that it went no further.
    EXPECT_TRUE(logs.recordsContaining("icon controller handled it").empty());
}

// While the device is in setup, a press on the unlocked home screen brings
// setup's application back.
TEST(KSUIControllerSetupTests, APressInSetupLaunchesSetup) {
    // Setup's application has to be installed before boot, or the press would have nothing to
    // bring to the front.
    KSTestDevice::install({KSTestDevice::application(std::string(KSSetupManager::kSetupApplicationBundleIdentifier))},
                          false);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto controller = KSShellServices::current().homeScreen().uiController();
    auto& logs = TestEnvironment::logs();
    // On a device that is already set up the press is handled too, but by something else. This
    // gives the contrast for the same call after the default is changed.
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    EXPECT_TRUE(logs.recordsContaining(std::string(kDecision) + "activating setup").empty()) << "set up";

    KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(false);
    // The changed default takes effect when the setup manager is asked to update, and the press
    // relies on the manager's state, so this call has to come between the two.
    ASSERT_TRUE(KSShellServices::current().update().setupManager()->updateInSetupMode());
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    EXPECT_TRUE(logs.containsMessage(std::string(kDecision) + "activating setup"));
    RunLoop::advance(5);
    const auto foreground = KSWorkspaceForegroundApplications();
    ASSERT_EQ(foreground.size(), 1U);
    EXPECT_EQ(foreground.front()->bundleIdentifier(), KSSetupManager::kSetupApplicationBundleIdentifier);
}

TEST_F(KSUIControllerTests, AnAlertItemThatCannotBeDismissedHoldsThePressButSheetsGoAnyway) {
    KSWorkspaceNoteSystemBootComplete();
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    // Alert items are held back for the boot reason. Unless that reason is lifted the item would
    // wait and never become visible, and the press would meet no alert.
    alertItems->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    alertItems->setUnlockedAlertItemPresenter(std::make_shared<KSTestAlertItemPresenter>());
    const auto sticky = std::make_shared<KSTestAlertItem>();
    // Makes the menu button unable to dismiss the item, which is what forces the press to be
    // ignored instead of clearing it.
    sticky->menuButtonDismissal = false;
    alertItems->activateAlertItem(sticky);
    ASSERT_TRUE(alertItems->hasVisibleAlert());
    int sheetChanges = 0;
    // The observer changes a local variable by reference, so it has to be removed before the test
    // returns.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSTopSheetDidChangeNotification), nullptr, nullptr, [&](const Notification&) { ++sheetChanges; });

    EXPECT_EQ(
        KSUIControllerTestApi::dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture(*controller),
        KSUIController::kKSAlertStateSomethingModalShowing);
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());

    EXPECT_TRUE(TestEnvironment::logs().containsMessage(std::string(kDecision) + "ignoring because an alert is showing"));
    // One change comes from the direct call and one from the press, which asks for the alert state
    // itself: 1 + 1 = 2.
    EXPECT_EQ(sheetChanges, 2) << "every look at the alert state dismisses the sheets";
    EXPECT_TRUE(alertItems->hasVisibleAlert());
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST_F(KSUIControllerTests, WhenTheWorkspaceCannotGoHomeADismissibleAlertItemOrARotationTakesThePress) {
    // Before boot is complete the workspace goes nowhere.
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    alertItems->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    alertItems->setUnlockedAlertItemPresenter(std::make_shared<KSTestAlertItemPresenter>());
    const auto dismissible = std::make_shared<KSTestAlertItem>();
    alertItems->activateAlertItem(dismissible);
    ASSERT_TRUE(alertItems->hasVisibleAlert());
    auto& logs = TestEnvironment::logs();
    // Starts as true, so finding false afterwards shows that the call wrote the value and did not
    // leave it untouched.
    bool suspended = true;

    EXPECT_TRUE(KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(
        *controller, true, &suspended));
    EXPECT_FALSE(suspended);
    EXPECT_TRUE(logs.containsMessage(std::string(kDecision) + "ignoring because attempting to dismiss alert items"));
    EXPECT_FALSE(alertItems->hasVisibleAlert());

    // With the alert item gone and no rotation running, nothing takes the press and the answer is
    // false. The null pointer shows that the out value is optional.
    EXPECT_FALSE(KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(
        *controller, true, nullptr));
    // Rotation is announced to the icon controller in a pair of calls, and the press is swallowed
    // just between them. The last check shows that the matching call gives the false answer back.
    iconController->_willRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeLeft, 0.3);
    EXPECT_TRUE(KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(
        *controller, true, nullptr));
    EXPECT_TRUE(logs.containsMessage(std::string(kDecision) + "ignoring because we're rotating"));
    iconController->_didRotateFromInterfaceOrientation(TKInterfaceOrientation::Portrait);
    EXPECT_FALSE(KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(
        *controller, true, nullptr));
}

TEST(KSUIControllerInterceptTests, AnInterceptingApplicationGetsTheMenuKeyOnceOrForGoodWhileInFront) {
    DeviceProfile device;
    ApplicationProfile notes;
    notes.bundleIdentifier = "com.example.notes";
    device.applications.push_back(notes);
    SimulatedDevice::sharedInstance()->setProfile(device);
    KSTestShell shell;
    // The profile with the extra application is installed before this boot. The shell is left
    // locked, so the application started next can't come to the front by itself.
    shell.boot(KSTestShell::Options().withoutUnlocking());
    const auto application = shell.application();
    const auto process = WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
        "com.example.notes", nullptr);
    // Starts the process directly instead of launching it through the workspace: the application
    // then runs and can receive events, but is not in front.
    ASSERT_TRUE(process && process->launch());
    RunLoop::advance(5);
    const auto interceptor =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.notes");
    ASSERT_TRUE(interceptor && interceptor->isRunning());
    const auto controller = KSShellServices::current().homeScreen().uiController();
    // The router keeps what each process has received, so the result grows over the test and other
    // usages are filtered out. A full press adds true, then false.
    const auto menuKeysReceived = [&] {
        std::vector<bool> downs;
        for (const auto& event : RWSHIDEventRouter::sharedInstance()->eventsReceivedByProcess(interceptor->pid())) {
            if (event->usage() == kRWSHIDUsageConsumerMenu) {
                downs.push_back(event->isDown());
            }
        }
        return downs;
    };
    const std::string intercepted =
        std::string(kDecision) + "intercepting menu button event and forwarding to com.example.notes";
    auto& logs = TestEnvironment::logs();

    // For good, but not in front: the press is the shell's.
    application->hardwareEvents().setMenuButtonInterceptAppForever(interceptor, true);
    KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(*controller, true,
                                                                                    nullptr);
    EXPECT_TRUE(menuKeysReceived().empty());
    EXPECT_FALSE(logs.containsMessage(intercepted));
    // A standing request survives a press it did not get, because the application was merely not
    // in front at that moment.
    EXPECT_EQ(application->hardwareEvents().menuButtonInterceptApp(), interceptor);

    // Once: the press goes to it, then it is forgotten.
    application->hardwareEvents().setMenuButtonInterceptAppForever(interceptor, false);
    // The application is still behind, as nothing else has changed since the press before. A
    // one-time request therefore works without being in front, unlike a standing one.
    EXPECT_TRUE(KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(
        *controller, true, nullptr));
    EXPECT_TRUE(logs.containsMessage(intercepted));
    // A single decision by the controller sends both halves of the key, so the application never
    // sees it stay down.
    EXPECT_EQ(menuKeysReceived(), (std::vector<bool>{true, false}));
    EXPECT_EQ(application->hardwareEvents().menuButtonInterceptApp(), nullptr);
    KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(*controller, true,
                                                                                    nullptr);
    // Still the two events from before: once used, the request is gone and the next press sends
    // nothing.
    EXPECT_EQ(menuKeysReceived().size(), 2u);
}

// With Up pressed at time 0 and the volume at 8, one step has arrived at 0.59 s, the second at
// 0.69 s and three more by 0.99 s, giving 9, 10 and 13. The readings are placed around the commit
// delay, so changes to any of the delays may move them.
TEST_F(KSUIControllerTests, AHeldVolumeButtonStepsAtOnceThenAfterTheFirstDelayThenQuicklyUntilLetGo) {
    ASSERT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    ASSERT_EQ(volumeSteps(), 8);
    controller->handleVolumeEvent(volumeKey(kVolumeUp, true));
    // Each change reaches the media volume kVolumeCommitDelay after its step.
    RunLoop::advance(0.59);
    EXPECT_EQ(volumeSteps(), 9);
    RunLoop::advance(0.1);
    EXPECT_EQ(volumeSteps(), 10);
    RunLoop::advance(0.3);
    EXPECT_EQ(volumeSteps(), 13);
    controller->handleVolumeEvent(volumeKey(kVolumeUp, false));
    RunLoop::advance(2);
    // Two seconds on, the volume is unchanged: the release ended the repeats and no step was still
    // on its way.
    EXPECT_EQ(volumeSteps(), 13);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("sending volume buttonDown event to VolumeControl"));

    // The other button takes over from a held one.
    controller->handleVolumeEvent(volumeKey(kVolumeUp, true));
    // Down arrives while Up is still held. The count goes 13 + 1 - 2 = 12, so Up made its first
    // step and then no more. Had it kept repeating, the result would be higher.
    controller->handleVolumeEvent(volumeKey(kVolumeDown, true));
    RunLoop::advance(0.68);
    EXPECT_EQ(volumeSteps(), 12) << "one up, two down";
    controller->handleVolumeEvent(volumeKey(kVolumeDown, false));
    // Up is released after it has already lost its hold; the late release must not start or undo a
    // step.
    controller->handleVolumeEvent(volumeKey(kVolumeUp, false));
    RunLoop::advance(1);
    EXPECT_EQ(volumeSteps(), 12);
}

TEST_F(KSUIControllerTests, VolumeDecreasesEndAtZeroAndATabletEmptiesTheVolumeOnTheThirdStep) {
    struct Case {
        std::int64_t deviceClass;
        float start;
        TimeInterval held;
        float expected;
    };
    // Held for 0.65 s, both device classes take two steps: 1.0 - 2/16 = 0.875. At 0.75 s class 2
    // drops straight to 0 instead of going on to 0.8125. The row starting at 0.1 shows that a
    // small volume ends at exactly 0 and not below.
    for (const Case& testCase : {Case{1, 0.1F, 0.0, 0.0F}, Case{1, 1.0F, 0.65, 0.875F}, Case{2, 1.0F, 0.65, 0.875F},
                                 Case{2, 1.0F, 0.75, 0.0F}}) {
        SCOPED_TRACE(testCase.deviceClass);
        SCOPED_TRACE(testCase.held);
        SWPlatform::sharedInstance()->setDeviceClass(testCase.deviceClass);
        KSShellServices::current().statusBar().mediaController()->setVolume(testCase.start);
        // Lets the new starting volume settle, so that nothing left over from the row before
        // counts in this one.
        RunLoop::advance(1);
        controller->handleVolumeEvent(volumeKey(kVolumeDown, true));
        RunLoop::advance(testCase.held);
        controller->handleVolumeEvent(volumeKey(kVolumeDown, false));
        // The key is released before the wait, so the hold has exactly the length in the table,
        // while the last step still has time to reach the media volume.
        RunLoop::advance(1);
        EXPECT_FLOAT_EQ(KSShellServices::current().statusBar().mediaController()->volume(), testCase.expected);
    }
}

// The same press is made twice while locked and only the playing state differs: 8 stays 8 with
// nothing playing and becomes 9 once something plays.
TEST_F(KSUIControllerTests, OnTheLockScreenWithNothingPlayingThePressesChangeNoVolume) {
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton,
                                                                                {.forceLock = true});
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    controller->handleVolumeEvent(volumeKey(kVolumeUp, true));
    controller->handleVolumeEvent(volumeKey(kVolumeUp, false));
    RunLoop::advance(1);
    EXPECT_EQ(volumeSteps(), 8);

    KSShellServices::current().statusBar().mediaController()->setPlaying(true);
    controller->handleVolumeEvent(volumeKey(kVolumeUp, true));
    controller->handleVolumeEvent(volumeKey(kVolumeUp, false));
    RunLoop::advance(1);
    EXPECT_EQ(volumeSteps(), 9);
}

TEST_F(KSUIControllerTests, AnAlertWhoseDisplayTakesVolumePressesGetsThemAndTheVolumeHUDGoes) {
    KSWorkspaceNoteSystemBootComplete();
    controller->handleVolumeEvent(volumeKey(kVolumeUp, true));
    controller->handleVolumeEvent(volumeKey(kVolumeUp, false));
    // Long enough for the step to reach the media volume, and short enough for the HUD to be still
    // on the screen, which the next check needs.
    RunLoop::advance(0.2);
    ASSERT_EQ(volumeSteps(), 9);
    ASSERT_NE(KSShellServices::current().backlight().hudController()->visibleHUDView(), nullptr)
        << "the volume HUD shows the step";

    const auto alert = std::make_shared<VolumeTakingAlert>();
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(0.2);
    ASSERT_EQ(KSWorkspaceActiveAlert(), alert);
    controller->handleVolumeEvent(volumeKey(kVolumeDown, true));
    // Read with no run loop turn in between: the HUD goes with the key down itself, not later by
    // its own timeout.
    EXPECT_EQ(KSShellServices::current().backlight().hudController()->visibleHUDView(), nullptr);
    controller->handleVolumeEvent(volumeKey(kVolumeDown, false));
    // Waits well past the time a step takes to arrive, so that an unchanged 9 really means the
    // volume control was not given the press.
    RunLoop::advance(1);
    EXPECT_EQ(alert->events(), (std::vector<bool>{true, false}));
    EXPECT_EQ(volumeSteps(), 9) << "the volume control had none of it";
}

TEST_F(KSUIControllerTests, ADroppedVolumeKeyStepsNoFurtherAndItsReleaseChangesNothing) {
    controller->handleVolumeEvent(volumeKey(kVolumeUp, true));
    // Long enough for the immediate step and the first repeat, 8 to 10, so the cancel meets a key
    // that is already repeating.
    RunLoop::advance(0.65);
    ASSERT_EQ(volumeSteps(), 10);
    controller->cancelVolumeEvent();
    RunLoop::advance(2);
    EXPECT_EQ(volumeSteps(), 10);
    // The key is no longer held as far as the controller knows, so its release has nothing to end
    // and must not add a step.
    controller->handleVolumeEvent(volumeKey(kVolumeUp, false));
    RunLoop::advance(1);
    EXPECT_EQ(volumeSteps(), 10);
}

TEST_F(KSUIControllerTests, TheTopAlertTakesThePressAndHearsTheTapOnlyWhenToldTo) {
    KSWorkspaceNoteSystemBootComplete();
    const auto alert = std::make_shared<MenuTapCountingAlert>();
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceActiveAlert(), alert);

    // The false argument lets the alert take the press without being told of the tap, so the count
    // stays 0. The full single press that follows does tell it, and the count becomes 1.
    EXPECT_TRUE(KSUIControllerTestApi::handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(
        *controller, false, nullptr));
    EXPECT_EQ(alert->menuTaps, 0);
    EXPECT_TRUE(controller->handleHomeButtonSinglePressUp());
    EXPECT_EQ(alert->menuTaps, 1);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining(std::string(kDecision) + "top alert handled it").empty());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("icon controller handled it").empty());
}

// The home UI holds interaction off by one flag: two ignores are undone by
// one resume, a resume without an ignore does nothing, and every lock request
// gives interaction back.
TEST(KSUIControllerEventTests, IgnoredEventsAreHeldByOneFlagAndALockRequestResumesThem) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = KSApp();
    const auto controller = KSShellServices::current().homeScreen().uiController();
    // Nothing has been ignored yet. If this resume reached the application anyway, it could end an
    // ignore that belongs to somebody else.
    controller->_resumeEventsIfNecessary();
    EXPECT_FALSE(application->isIgnoringInteractionEvents());

    controller->_ignoreEvents();
    controller->_ignoreEvents();
    EXPECT_TRUE(controller->_ignoringEvents());
    EXPECT_TRUE(application->isIgnoringInteractionEvents());
    // One resume after two ignores is enough, so the application must have been asked to ignore
    // events just once; otherwise it would still be ignoring them here.
    controller->_resumeEventsIfNecessary();
    EXPECT_FALSE(application->isIgnoringInteractionEvents());

    // Ignored again with no resume of its own, so that the lock is the only thing left that can
    // give interaction back.
    controller->_ignoreEvents();
    shell.run("press lock");
    RunLoop::advance(1);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_FALSE(controller->_ignoringEvents());
    EXPECT_FALSE(application->isIgnoringInteractionEvents());
}

// Going home from the lock screen's wallpaper crossfades to the home screen's
// over the unlock's tuned times; without animation it changes at once.
TEST(KSUIControllerWallpaperTests, TheHomeWallpaperTakesOverAsTheUnlockIsTuned) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto controller = KSShellServices::current().homeScreen().uiController();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const auto& lockScreen =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    // Set before the switch, and used below as a mark: an animation of 0.6 shows that the duration
    // came from this setting.
    lockScreen->unlockToPhoneWallpaperInSettings()->duration = 0.6;
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        wallpaper->setVariant(KSWallpaperVariantLockScreen);
        // Setting the lock screen variant may animate as well. The wait lets that finish, so the
        // durations collected below belong to the switch being tested.
        RunLoop::advance(2);
        KSUIControllerTestApi::switchToHomeScreenWallpaperAnimated(*controller, animated);
        // The variant changes at once even when the switch is animated; only the look of it takes
        // time.
        EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantHomeScreen);
        std::vector<double> durations;
        collectAnimationDurations(*wallpaper->_window()->layer(), durations);
        if (animated) {
            // Asks for at least one animation of 0.6, since the crossfade may run others beside
            // it. The exact comparison needs the setting to reach the layer unchanged.
            EXPECT_NE(std::ranges::find(durations, 0.6), durations.end());
        } else {
            EXPECT_TRUE(durations.empty());
        }
        RunLoop::advance(2);
    }
}

// Coming back to the home screen keeps an open folder open, unless the home
// screen has an icon to scroll to.
TEST(KSUIControllerFolderTests, RestoringTheContentClosesAnOpenFolderOnlyForAnIconToReveal) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto controller = KSShellServices::current().homeScreen().uiController();
    const auto icons = KSShellServices::current().homeScreen().iconController();
    std::shared_ptr<KSFolderIcon> folder;
    for (const auto& icon : icons->rootIconListAtIndex(0)->icons()) {
        // Keeps the first folder found: once folder is set, later icons no longer replace it.
        folder = folder ? folder : std::dynamic_pointer_cast<KSFolderIcon>(icon);
    }
    ASSERT_NE(folder, nullptr);
    // Opened without animation or completion; the wait still lets the layout settle before the
    // open folder is checked.
    icons->pushExpandedIconWithTransitionRequestAnimatedCompletion(folder, nullptr, false, nullptr);
    RunLoop::advance(2);
    ASSERT_TRUE(icons->hasOpenFolder());

    controller->restoreContent();
    RunLoop::advance(2);
    EXPECT_TRUE(icons->hasOpenFolder());

    // The same restoreContent call is made again with an icon to reveal as the one difference, so
    // closing the folder must come from it.
    icons->placement().setIconToRevealRevealingPrevious(icons->rootIconListAtIndex(0)->icons().front(),
                                                        KSIconController::PreviousIconToReveal::Forget);
    controller->restoreContent();
    RunLoop::advance(2);
    EXPECT_FALSE(icons->hasOpenFolder());
}

// The volume presses go to the media volume while the locked cover shows the
// media controls of what plays; unlocked, and while locked with nothing
// playing, they are the volume control's.
TEST(KSUIControllerVolumeOnTheLockScreenTests, TheLockedCoversMediaControlsTakeThePresses) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    const auto ui = KSShellServices::current().homeScreen().uiController();
    // Both are held as pointers to the shared interface, so that they compare directly with the
    // handler the controller returns.
    const std::shared_ptr<KSVolumeEventHandling> media = KSShellServices::current().statusBar().mediaController();
    const std::shared_ptr<KSVolumeEventHandling> volume = KSShellServices::current().backlight().volumeControl();
    // Locks, then presses home to light the screen again, because the cover has to be showing. The
    // assertion returns from the lambda alone and does not stop the test.
    const auto lockAndLight = [&shell] {
        shell.perform("press lock");
        RunLoop::advance(1);
        shell.perform("press home");
        RunLoop::advance(2);
        ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    };
    lockAndLight();
    // First of three combinations: being locked is not enough by itself to send the presses to the
    // media volume.
    EXPECT_EQ(KSUIControllerTestApi::handlerForVolumePress(*ui), volume) << "nothing plays";

    // Unlocked so that the music application can be launched through the workspace and come to the
    // front.
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton,
                                                                                         {});
    RunLoop::advance(1);
    ASSERT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    const auto music = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.Music");
    ASSERT_TRUE(music);
    ASSERT_TRUE(KSTestLaunch(music));
    RunLoop::advance(5);
    shell.perform("now-playing com.orvane.Music");
    // Music plays now, but the device is unlocked, so playing is not enough by itself either; both
    // conditions hold together only after the next lock.
    EXPECT_EQ(KSUIControllerTestApi::handlerForVolumePress(*ui), volume) << "unlocked";
    lockAndLight();
    EXPECT_EQ(KSUIControllerTestApi::handlerForVolumePress(*ui), media);
}
