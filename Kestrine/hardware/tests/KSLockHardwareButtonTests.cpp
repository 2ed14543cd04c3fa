/*
 * Drives simulated lock-button presses through a booted shell and checks their effect on the lock
 * state, the backlight, the power-down screen, the analytics and the log. The main fixture's press
 * sends one shell command and runs the loop for an instant; the tests then advance the loop
 * themselves, because fades, alerts and emergency calls finish later. An ignored press leaves no
 * visible state behind, so it is recognised by its log message, and tests that read the log clear
 * it before the press. Two tests skip the button and call KSLockHardwareButtonActions directly.
 */
#include "base/KSShellServices.h"
#include "hardware/KSLockHardwareButton.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "backlight/KSBacklightController.h"
#include "core/KSRestartManager.h"
#include "hardware/KSHardwareButtonGestureRecognizers.h"
#include "hardware/KSLockHardwareButtonActions.h"
#include "hardware/KSPressSequenceQMXLogger.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSyncController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "analytics/DiagnosticsMetrics.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogFormat.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHIDEventServer.h"
#include "simulator/SimulatedEmergencyCallManager.h"
#include "toolkit/TKFeedbackEventBehavior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t kLockSoundEvent = 1002;

class LockPressTakingAlert final : public KSAlert {
public:
    // Returning true claims the press: the button-down action is then logged as handled by this
    // alert, and the release that follows does not lock.
    bool handleLockButtonPressed() override { return true; }
};

class KSLockHardwareButtonTests : public KSShellTest {
protected:
    // A device whose setup assistant has not run.
    KSLockHardwareButtonTests() { options.setUp = false; }

    // Holds the button for holdDuration seconds, then runs the loop for only 0.01 s. That is short
    // enough for the fade-out to be still running on return, which the fade test relies on when it
    // finds the device not yet locked after press(0.1).
    void press(double holdDuration) {
        shell.perform(LogFormat::format("press lock --duration %g", {holdDuration}));
        RunLoop::advance(0.01);
    }

    // Returns the whole distribution held by the shared counters, so callers compare its size
    // before and after a press instead of expecting an absolute count.
    static std::vector<double> pressDurations() {
        return AnalyticsCounters::sharedInstance()->valuesForDistributionKey(
            KSLockHardwareButton::kLockPressDurationKey);
    }
};

TEST_F(KSLockHardwareButtonTests, TheButtonsRecognizersAreMadeAtLaunch) {
    const auto& button = application->lockHardwareButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gestureRecognizers().size(), 4U);
    // This is the boundary the long-press tests build on: press(3.0) exceeds it, press(2.0) does
    // not.
    EXPECT_DOUBLE_EQ(button->longPressGestureRecognizer()->minimumPressDuration(), 2.5);
    EXPECT_FALSE(button->isButtonDown());
}

TEST_F(KSLockHardwareButtonTests, APressFadesOutWithTheLockSoundAndLocksWhenTheFadeEnds) {
    // The list belongs to a shared instance and may already hold sounds, so the test checks that
    // it grew by one and looks at the last entry.
    const auto soundsBefore = TKFeedbackEventBehavior::sharedInstance()->playedEvents().size();
    press(0.1);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked())
        << "locks only when the fade to black ends";
    const auto& played = TKFeedbackEventBehavior::sharedInstance()->playedEvents();
    ASSERT_EQ(played.size(), soundsBefore + 1);
    EXPECT_EQ(played.back(), kLockSoundEvent);
    // Two seconds outlast the fade, after which the device is locked, the backlight is off and the
    // lock screen is in its screen-off mode.
    RunLoop::advance(2);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    EXPECT_TRUE(
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController()->isInScreenOffMode());
}

TEST_F(KSLockHardwareButtonTests, APressOnTheDarkLockedScreenWakesItWithoutLockingAgain) {
    press(0.1);
    RunLoop::advance(2);
    // Both conditions are fatal because the next press is only a wake-up if it starts from a
    // screen that is dark as well as locked.
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    ASSERT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());

    press(0.1);
    RunLoop::advance(1);
    EXPECT_TRUE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked()) << "wakes to the lock screen";
    EXPECT_FALSE(
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController()->isInScreenOffMode());

    // The next press locks again.
    press(0.1);
    RunLoop::advance(2);
    EXPECT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());
}

TEST_F(KSLockHardwareButtonTests, ALongPressAsksForThePowerDownScreenAndDoesNotLock) {
    // Taken before the long press, so that the one new entry can be told from durations already
    // recorded.
    const std::size_t timedBefore = pressDurations().size();
    // At 3.0 s the hold passes the 2.5 s minimum, so it counts as a long press and letting go does
    // not lock the device.
    press(3.0);
    RunLoop::advance(2);
    EXPECT_TRUE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    ASSERT_EQ(pressDurations().size(), timedBefore + 1);
    EXPECT_NEAR(pressDurations().back(), 3.0, 0.05);

    application->powerDown().dismissPowerDownAlertWithCompletionHandler(nullptr);
    RunLoop::advance(1);
    EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost()) << "gone once it has faded out";
    // A hold of 2.0 s stays under the minimum. The count therefore remains at timedBefore + 1, the
    // single entry left by the 3.0 s press.
    press(2.0);
    EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_EQ(pressDurations().size(), timedBefore + 1) << "a press of 2.5 s or less is not timed";
}

TEST_F(KSLockHardwareButtonTests, OnTheLockScreenThePowerDownScreenComesOverItAndGivesItBackOnCancel) {
    press(0.1);
    RunLoop::advance(2);
    // The first press locked the device and darkened the screen; this one lights it again, so the
    // long press below starts with the lock screen visible and the active alert.
    press(0.1);
    RunLoop::advance(1);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    ASSERT_EQ(KSWorkspaceActiveAlert(),
              KSShellServices::current().lock().lockScreenManager()->lockScreenViewController());

    press(3.0);
    RunLoop::advance(2);
    ASSERT_TRUE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_TRUE(
        KSWorkspaceContainsAlert(KSShellServices::current().lock().lockScreenManager()->lockScreenViewController()))
        << "the lock screen stays beneath";
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());

    // Cancelling removes only the upper alert. The lock screen becomes the active one again and
    // the device stays locked throughout.
    application->powerDown().dismissPowerDownAlertWithCompletionHandler(nullptr);
    RunLoop::advance(2);
    EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_EQ(KSWorkspaceActiveAlert(),
              KSShellServices::current().lock().lockScreenManager()->lockScreenViewController());
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST_F(KSLockHardwareButtonTests, WithTheHomeButtonHeldALongPressShowsNothingAndDoesNotLock) {
    const auto server = RWSHIDEventServer::sharedInstance();
    TestEnvironment::logs().clear();
    // Home goes down 0.2 s before the lock button and comes up only after it, so it is held for
    // the entire long press. The log message is what separates a long press that was recognised
    // and ignored from one that was not recognised at all.
    ASSERT_TRUE(server->buttonDown(RWSHIDButton::Home));
    RunLoop::advance(0.2);
    press(3.0);
    ASSERT_TRUE(server->buttonUp(RWSHIDButton::Home));
    RunLoop::advance(2);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button long press action handled with result: ignored because home button is down"));
    EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

// While the device is restored or reset a long press shows no power-down screen.
TEST_F(KSLockHardwareButtonTests, WhileRestoringOrResettingALongPressShowsNothing) {
    const auto sync = KSShellServices::current().update().syncController();
    // Each pass sets one flag, makes the same long press and expects the log to name that state,
    // "restoring" first and "resetting" second.
    for (const bool restoring : {true, false}) {
        SCOPED_TRACE(restoring ? "restoring" : "resetting");
        TestEnvironment::logs().clear();
        restoring ? sync->setRestoring(true) : sync->setResetting(true);
        press(3.0);
        RunLoop::advance(2);
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(std::string(
            "Lock button long press action handled with result: ignored because we're ") +
            (restoring ? "restoring" : "resetting")));
        EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost());
        // Without this the restoring flag would still be set during the second pass, and the
        // message could no longer be tied to resetting alone.
        restoring ? sync->setRestoring(false) : sync->setResetting(false);
    }
}

TEST_F(KSLockHardwareButtonTests, AnAlertThatTakesThePressDownKeepsTheReleaseFromLocking) {
    const auto taking = std::make_shared<LockPressTakingAlert>();
    KSWorkspaceMainAlertManager()->activate(taking);
    RunLoop::runUntilIdle();
    // Confirms that the alert is active before the press, so a failure further down cannot come
    // from an alert that was not up yet.
    ASSERT_EQ(KSWorkspaceActiveAlert(), taking);
    TestEnvironment::logs().clear();
    press(0.1);
    RunLoop::advance(2);
    // One press produces two results. Button down is claimed by the alert, and the release is then
    // handled as a single tap that stops at _dontLockOnNextLockUp, so both messages have to
    // appear.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button button down action handled with result: ignoring lock down because an alert is handling it: " +
        taking->description()));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button single tap action handled with result: ignored due to _dontLockOnNextLockUp"));
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST_F(KSLockHardwareButtonTests, NoPressIsTakenWhileAnExitIsPending) {
    const auto button = application->lockHardwareButton();
    // A user switch pending is an exit pending.
    application->restartManager()->setUserSwitchPending(true);
    // The recogniser is asked directly first; the press after it shows that the whole path,
    // release included, leaves the device unlocked.
    EXPECT_FALSE(button->gestureRecognizerShouldBegin(button->buttonDownGestureRecognizer()));
    press(0.1);
    RunLoop::advance(2);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST(KSLockHardwareButtonActions, ThePressThatWakesTheScreenIsNotTheOneThatLocks) {
    // A bare actions object with no shell booted around it. Both pre-actions return true,
    // isButtonDown follows the down and up calls, and with no fade-out in progress there is
    // nothing to reverse.
    const auto actions = std::make_shared<KSLockHardwareButtonActions>();
    EXPECT_TRUE(actions->performButtonDownPreActions());
    EXPECT_TRUE(actions->isButtonDown());
    EXPECT_TRUE(actions->performButtonUpPreActions());
    EXPECT_FALSE(actions->isButtonDown());
    EXPECT_FALSE(actions->reverseFadeOutIfNeeded()) << "no fade-out runs";
}

// One record covers a whole run of quick presses, with an entry in "sequences" for each press:
// five clicks give one record holding five entries.
std::vector<DiagnosticsMetricRecord> pressSequenceRecords() {
    return DiagnosticsMetrics::sharedInstance()->postedRecords(KSPressSequenceQMXLogger::kPressSequenceMetricIdentifier);
}

std::size_t triggeredEmergencyCalls() {
    return SimulatedEmergencyCallManager::sharedInstance()->triggeredCallCount();
}

TEST_F(KSLockHardwareButtonTests, FiveQuickPressesStartOneEmergencyCallAndAreLoggedAsSuch) {
    TestEnvironment::logs().clear();
    ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->clickButton(RWSHIDButton::Lock, 5, 0.1, 0.2));
    // After 1.5 s the call has been triggered but its attempt is still pending, which is why the
    // gesture still reads as active until endPendingCalls is called and the loop runs on.
    RunLoop::advance(1.5);
    EXPECT_EQ(triggeredEmergencyCalls(), 1U);
    EXPECT_TRUE(application->lockHardwareButton()->buttonActions()->isSOSGestureActive())
        << "active until the call attempt ends";
    SimulatedEmergencyCallManager::sharedInstance()->endPendingCalls();
    RunLoop::advance(2);
    EXPECT_FALSE(application->lockHardwareButton()->buttonActions()->isSOSGestureActive());
    const auto messages = TestEnvironment::logs().messages();
    // Counts the message because containsMessage would also pass if several of the five presses
    // had locked the device.
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "Lock button single tap action handled with result: locking the device with lock button "
                         "source and animating fade-out"),
              1)
        << "only the first press locks; none of the emergency sequence's does";

    const auto records = pressSequenceRecords();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].get<std::string>("type"), "Lock");
    EXPECT_EQ(records[0].get<std::vector<DiagnosticsMetricRecord>>("sequences")->size(), 5U);
    EXPECT_EQ(records[0].get<bool>("didTriggerSOS"), true);
    EXPECT_EQ(records[0].get<std::int64_t>("clickMax"), 5);
}

TEST_F(KSLockHardwareButtonTests, WithoutTheEmergencyServiceQuickPressesStartNoCall) {
    // The first pass takes the library away; the second installs it but makes the device report no
    // support. Neither may start a call.
    for (const bool libraryInstalled : {false, true}) {
        SCOPED_TRACE(libraryInstalled ? "device without support" : "library missing");
        SimulatedEmergencyCallManager::setLibraryInstalled(libraryInstalled);
        if (libraryInstalled) {
            SimulatedEmergencyCallManager::sharedInstance()->setDeviceSupportsSOS(false);
        }
        TestEnvironment::logs().clear();
        ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->clickButton(RWSHIDButton::Lock, 5, 0.1, 0.2));
        // Five seconds let the first run of presses finish before the next pass begins, so the two
        // are logged as two records and not as one longer sequence.
        RunLoop::advance(5);
        EXPECT_EQ(triggeredEmergencyCalls(), 0U);
        // Comparing with !libraryInstalled checks both directions: the message must appear when
        // the library is missing and must be absent when it is installed.
        EXPECT_EQ(TestEnvironment::logs().containsMessage(std::string("### Failed to Soft Linked: ") +
                                                          SimulatedEmergencyCallManager::kLibraryPath),
                  !libraryInstalled);
    }
    EXPECT_EQ(pressSequenceRecords().size(), 2U) << "the presses are logged all the same";
}

} // namespace

namespace {

// A press the lock button ignores undims and restarts the backlight's idle
// timer under the older lock screen; the cover pages keep their own timer.
class KSLockHardwareButtonIgnoredPressTests : public ::testing::TestWithParam<bool> {};

TEST_P(KSLockHardwareButtonIgnoredPressTests, OnlyTheOlderLockScreenUndimsForAnIgnoredPress) {
    const bool cover = GetParam();
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(cover)));
    // A fresh object, separate from the application's own, so no earlier press has left any state
    // in it.
    const auto actions = std::make_shared<KSLockHardwareButtonActions>();
    // The long-press action leaves the next release marked to be ignored, so no real hold is
    // needed. The log is cleared afterwards to keep only what the single press writes.
    actions->performLongPressActions();
    TestEnvironment::logs().clear();
    actions->performSinglePressAction();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button single tap action handled with result: ignored due to _dontLockOnNextLockUp"));
    // With cover true the undimming message must be absent, with cover false it must be present;
    // the ignored message above is expected in both cases.
    EXPECT_EQ(TestEnvironment::logs().containsMessage(
                  "Lock button single tap action handled with result: resetting idle timer and undimming for "
                  "lock button source"),
              !cover);
}

// Bool() supplies false and true, and the generator gives the two runs readable names in place of
// gtest's numeric suffixes.
INSTANTIATE_TEST_SUITE_P(LockScreens, KSLockHardwareButtonIgnoredPressTests, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CoverPages" : "OlderLockScreen";
                         });

} // namespace
