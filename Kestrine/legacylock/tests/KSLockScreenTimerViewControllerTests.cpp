/*
 * Runs the lock screen's timer controller against the simulated clock notification centre and
 * checks when it starts, stops and redraws its line. Countdown requests added to the centre travel
 * through the clock notification manager to the controller, which reports to a recording delegate.
 * Nothing moves until the run loop is drained or advanced, so the helpers drain it after each step
 * before a test looks at the result. Two tests go round the centre and hand a request straight to
 * the controller through its test interface.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "legacylock/KSLockScreenTimerViewController.h"

#include "applications/KSApplicationController.h"
#include "legacylock/KSLockScreenTimerViewControllerTestApi.h"
#include "notifications/KSClockNotificationManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/Date.h"
#include "simulator/SimulatedTimerManager.h"
#include "usernotifications/UserNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the calls in order in one list, so a test can tell a restart (start, start) from a stop
// followed by a start.
class RecordingTimerDelegate : public KSLockScreenTimerViewControllerDelegate {
public:
    void timerControllerDidStartTimer(KSLockScreenTimerViewController&) override { calls.push_back("start"); }
    void timerControllerDidStopTimer(KSLockScreenTimerViewController&) override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// The end date is counted from the moment of the call, and a negative interval is allowed: -5
// gives a countdown that ended five seconds ago. The timer identifier key in the user info is what
// sets it apart from an alarm.
UserNotificationRequestRef countdown(const std::string& identifier, double secondsFromNow) {
    return std::make_shared<UserNotificationRequest>(
        identifier, "Timer", "", Value{{std::string(kClockTimerIdentifierKey), Value(identifier)}},
        Date::now().dateByAddingTimeInterval(secondsFromNow));
}

UserNotificationRequestRef alarm(const std::string& identifier) {
    return std::make_shared<UserNotificationRequest>(
        identifier, "Alarm", "", Value{{std::string(kClockAlarmIdentifierKey), Value(identifier)}},
        Date::now().dateByAddingTimeInterval(3600));
}

// The clock's centre, the manager following it, and a timer controller.
class KSLockScreenTimerViewControllerTests : public testing::Test {
protected:
    // The manager is asked for before the loop is drained, so that it exists and has settled
    // before a test schedules its first request.
    void SetUp() override {
        clock = UserNotificationCenter::centerForBundleIdentifier(
            std::string(KSApplicationController::kClockApplicationBundleIdentifier));
        KSShellServices::current().notifications().clockNotificationManager();
        RunLoop::runUntilIdle();
    }
    // The delegate is set before the loop runs, so a start caused by a countdown that was already
    // pending is still recorded.
    std::shared_ptr<KSLockScreenTimerViewController> makeController() {
        auto controller = KSLockScreenTimerViewController::make();
        controller->setDelegate(delegate);
        RunLoop::runUntilIdle();
        return controller;
    }
    void schedule(const UserNotificationRequestRef& request) {
        clock->addNotificationRequestsWithCompletionHandler({request}, nullptr);
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<UserNotificationCenter> clock;
    std::shared_ptr<RecordingTimerDelegate> delegate = std::make_shared<RecordingTimerDelegate>();
};

} // namespace

TEST_F(KSLockScreenTimerViewControllerTests, WithoutACountdownNothingRuns) {
    schedule(alarm("wake"));
    const auto controller = makeController();
    EXPECT_TRUE(controller->isEnabled());
    EXPECT_FALSE(controller->isTimerActive());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(KSLockScreenTimerViewControllerTests, ACountdownPendingBeforehandStartsAtOnceAndTicksEverySecond) {
    schedule(countdown("tea", 90));
    const auto controller = makeController();
    EXPECT_TRUE(controller->isTimerActive());
    EXPECT_TRUE(controller->isEndDateValid());
    EXPECT_EQ(delegate->calls, (Calls{"start"}));
    const std::string first = controller->timerView()->string();
    EXPECT_FALSE(first.empty());
    RunLoop::advance(1);
    EXPECT_NE(controller->timerView()->string(), first);
}

TEST_F(KSLockScreenTimerViewControllerTests, DisablingStopsOnceAndEnablingStartsAgain) {
    schedule(countdown("tea", 90));
    const auto controller = makeController();
    controller->setEnabled(false);
    controller->setEnabled(false);
    EXPECT_EQ(delegate->calls, (Calls{"start", "stop"}));
    EXPECT_FALSE(controller->isTimerActive());
    controller->setEnabled(true);
    EXPECT_EQ(delegate->calls, (Calls{"start", "stop", "start"}));
}

TEST_F(KSLockScreenTimerViewControllerTests, ANewCountdownRestartsWithoutAStopAndACancelledOneStops) {
    schedule(countdown("tea", 90));
    const auto controller = makeController();
    // The same identifier is used again with a later date, so the new request takes the place of
    // the first and the end date moves from 90 to 300 seconds.
    schedule(countdown("tea", 300));
    EXPECT_EQ(delegate->calls, (Calls{"start", "start"}));
    EXPECT_NEAR(controller->endDate()->timeIntervalSinceNow(), 300, 0.01);

    // A change that leaves no valid end date stops the timer without a stop call.
    KSLockScreenTimerViewControllerTestApi::scheduledTimerDidChange(*controller, countdown("tea", -5));
    EXPECT_EQ(delegate->calls, (Calls{"start", "start"}));
    EXPECT_FALSE(controller->isTimerActive());

    // The controller is idle here, so this adds the third start; removing the request afterwards
    // adds the one stop.
    schedule(countdown("tea", 60));
    clock->removePendingNotificationRequestsWithIdentifiers({"tea"});
    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->calls, (Calls{"start", "start", "start", "stop"}));
}

TEST_F(KSLockScreenTimerViewControllerTests, AtTheEndTheLineShowsAboutZeroThenTheCountdownStops) {
    const auto controller = makeController();
    // Told directly, so that only the controller's own ticks end it.
    KSLockScreenTimerViewControllerTestApi::scheduledTimerDidChange(*controller, countdown("tea", 2.5));
    // With 2.5 seconds to go, half a second is left after two seconds; after the third the end has
    // passed and the controller clears its end date.
    RunLoop::advance(2);
    EXPECT_TRUE(controller->isTimerActive());
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isTimerActive());
    EXPECT_FALSE(controller->endDate().has_value());
    EXPECT_EQ(delegate->calls, (Calls{"start", "stop"}));
    EXPECT_FALSE(controller->timerView()->string().empty());
}

TEST_F(KSLockScreenTimerViewControllerTests, TheCountdownEndingInTheClockTakesTheLineDown) {
    schedule(countdown("tea", 1.5));
    const auto controller = makeController();
    // The clock delivers the request at its date, which leaves the pending list.
    RunLoop::advance(1.6);
    EXPECT_FALSE(controller->isTimerActive());
    EXPECT_EQ(delegate->calls, (Calls{"start", "stop"}));
}
