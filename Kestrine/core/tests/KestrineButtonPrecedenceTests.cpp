/*
 * Tests decisions the application object makes from the state of the whole shell: the precedence
 * of the volume and power buttons, the announcements about the home screen and the front display,
 * the never-lock preference, the recording process and what assistive clients are told. The
 * fixture starts a phone, and helpers launch an application or go home and then advance the run
 * loop so that the transition can finish. Results often arrive through queued work, which is why
 * the loop is drained before state is read.
 */
#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "hardware/KSSystemGestureManager.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KestrineTestApi.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "audio/AudioSystemController.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrineservices/KSSNowRecording.h"
#include "rearward/RWSHIDEventServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A set-up phone, unlocked on its home screen.
class KestrineButtonPrecedenceTests : public KSShellTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the choice is there when
    // the shell is started.
    KestrineButtonPrecedenceTests() { options.device = "phone"; }

    // Asks for the precedence and waits for the handler. The handler writes to a local variable,
    // so the loop has to be drained before this returns.
    std::uint64_t precedence() {
        std::optional<std::uint64_t> answer;
        KestrineTestApi::computeVolumeButtonsHavePrecedenceWithHandler(
            *application, [&answer](std::uint64_t value) { answer = value; });
        RunLoop::runUntilIdle();
        EXPECT_TRUE(answer.has_value());
        // 99 is none of the answers expected here, so a missing answer also fails the caller's
        // comparison.
        return answer.value_or(99);
    }
    static std::shared_ptr<KSApplication> weatherly() {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    }
    // Advances by 10 after the launch, leaving time for the transition before the caller looks at
    // what is in front.
    static void bringForward(const std::shared_ptr<KSApplication>& app) {
        ASSERT_TRUE(KSTestLaunch(app));
        RunLoop::advance(10);
    }
    static void goHome() {
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        RunLoop::advance(10);
    }
};

// Registration and being in front are both needed: the answer stays 1 with no registration and
// with a registered application in the background, and turns to 0 once that application comes
// forward.
TEST_F(KestrineButtonPrecedenceTests, UnlockedTheApplicationFirstForBothButtonsInFrontTakesThem) {
    EXPECT_EQ(precedence(), 1U) << "no application registered";
    const auto app = weatherly();
    ASSERT_NE(app, nullptr);
    application->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(app, true);
    application->hardwareEvents().setAppRegisteredForLockButtonEventsIsActive(app, true);
    EXPECT_EQ(precedence(), 1U) << "registered but in the background";
    bringForward(app);
    EXPECT_EQ(precedence(), 0U);
}

// Follows one locked session: 2 with nothing playing, 2 with audio on a dark screen, 1 with audio
// and the screen on, and 2 again when the audio category is reset.
TEST_F(KestrineButtonPrecedenceTests, LockedThePowerButtonWinsUnlessAudioPlays) {
    shell.perform("press lock");
    RunLoop::advance(2);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    const auto audio = AudioSystemController::sharedInstance();
    EXPECT_EQ(precedence(), 2U) << "nothing plays";
    audio->setActiveAudioCategory("MediaPlayback");
    EXPECT_EQ(precedence(), 2U) << "the dark lock screen is the only alert";
    // Turns the screen on while the device stays locked, which is the one condition that changes
    // between the two checks around it.
    shell.perform("press home");
    RunLoop::advance(1);
    EXPECT_EQ(precedence(), 1U) << "playing with the screen on";
    audio->setActiveAudioCategory("");
    EXPECT_EQ(precedence(), 2U);
}

TEST_F(KestrineButtonPrecedenceTests, AnAppliedPrecedenceReachesTheEventServer) {
    // Starts from 2 because the current state works out to 1, so the later update makes a visible
    // difference at the event server.
    KestrineTestApi::mainQueue_applyVolumeAndPowerButtonPriorities(*application, 2);
    EXPECT_EQ(application->hardwareEvents().volumeAndLockButtonPrecedence(), 2U);
    EXPECT_EQ(RWSHIDEventServer::sharedInstance()->volumeAndPowerButtonPrecedence(), 2U);
    // Unlocked and nothing registered the answer is 1, which replaces it.
    KestrineTestApi::updateVolumeAndPowerButtonPrioritiesForNotification(*application);
    RunLoop::runUntilIdle();
    EXPECT_EQ(RWSHIDEventServer::sharedInstance()->volumeAndPowerButtonPrecedence(), 1U);
}

TEST_F(KestrineButtonPrecedenceTests, TheHomeScreensPresenceIsPostedInProcessAndSystemWide) {
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSHomescreenDisplayChangedNotification", nullptr, nullptr, [&changes](const Notification&) { ++changes; });
    // Drains the loop before reading, since the system-wide state may be set from queued work.
    const auto systemState = [] {
        RunLoop::runUntilIdle();
        return SystemNotificationCenter::sharedInstance()->getState("com.orvane.kestrine.homescreenunlocked");
    };
    KestrineTestApi::updateHomeScreenPresenceNotification(*application);
    EXPECT_EQ(systemState(), 1U);
    // The first update sets the starting state; counting begins after it.
    changes = 0;
    // What is in front changed; the system-wide state is set again also
    // when it did not.
    bringForward(weatherly());
    EXPECT_FALSE(application->isShowingHomescreen());
    KestrineTestApi::updateHomeScreenPresenceNotification(*application);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(systemState(), 0U);
    KestrineTestApi::updateHomeScreenPresenceNotification(*application);
    // The front has not changed since the last update, so the in-process count stays at 1, while
    // the system-wide state remains 0 for an application in front.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(systemState(), 0U);
    goHome();
    EXPECT_TRUE(application->isShowingHomescreen());
    KestrineTestApi::updateHomeScreenPresenceNotification(*application);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(systemState(), 1U);
    // The observer's block refers to a local variable of this test and must not outlive it.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// Each change of what is in front after a scene layout is announced: the
// application that came forward, or nothing for the home screen.
TEST_F(KestrineButtonPrecedenceTests, TheFrontDisplayIsAnnouncedWhenAnApplicationComesForwardAndOnGoingHome) {
    std::vector<std::shared_ptr<Object>> fronts;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSFrontmostDisplayChangedNotification", nullptr, nullptr, [&fronts](const Notification& note) {
            fronts.push_back(note.userInfo()["KSFrontmostDisplayKey"].objectValue());
        });
    const auto app = weatherly();
    ASSERT_NE(app, nullptr);
    bringForward(app);
    // Guards the read of the last element, which is undefined on an empty vector.
    ASSERT_FALSE(fronts.empty());
    // Compares the latest announcement and does not fix how many a launch may cause.
    EXPECT_EQ(fronts.back(), app);
    // Emptied so that the next check cannot be met by an announcement left from the launch.
    fronts.clear();
    goHome();
    ASSERT_FALSE(fronts.empty());
    // Going home is announced with a null display and not by silence.
    EXPECT_EQ(fronts.back(), nullptr);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KestrineButtonPrecedenceTests, NeverLockingFollowsItsSecurityPreference) {
    ASSERT_FALSE(application->shouldNeverLock());
    // The running application picks the change up through the run loop, without a restart.
    UserDefaults::forDomain("com.orvane.kestrine")->setObjectForKey(Value(true), "dontLockEver");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->shouldNeverLock());
}

TEST_F(KestrineButtonPrecedenceTests, TheRecordingProcessIsToldAndSurvivesTheAudioServersDeath) {
    const auto app = weatherly();
    bringForward(app);
    // The process identifier has to be positive, because 0 is used below to say that nothing
    // records.
    ASSERT_GT(app->pid(), 0);
    const auto audio = AudioSystemController::sharedInstance();
    // The connection dies before the recording is reported, so the checks that follow show that
    // the application still hears from the audio system afterwards.
    audio->simulateServerConnectionDeath();
    audio->setRecordingPID(app->pid());
    RunLoop::runUntilIdle();
    // The same fact is checked in two places: the process identifier published through the
    // services call and the application object the shell matched to it.
    EXPECT_EQ(KSSGetNowRecordingPid(), app->pid());
    EXPECT_EQ(application->recording().nowRecordingApp(), app);
    // Ending the recording must clear both, or clients would go on seeing a recording application.
    audio->setRecordingPID(0);
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSSGetNowRecordingPid(), 0);
    EXPECT_EQ(application->recording().nowRecordingApp(), nullptr);
}

} // namespace

// Assistive clients see what is in front and what runs, may launch only
// while the workspace is idle, and switch the system gestures off and on.
using KestrineAssistiveClientTests = KestrineButtonPrecedenceTests;

// On the home screen there is neither a front application nor a top display, and launching is
// allowed. With an application in front both name it, and going home clears the top display again.
TEST_F(KestrineAssistiveClientTests, TheyAreToldWhatIsInFrontAndMayHoldTheSystemGesturesOff) {
    EXPECT_EQ(application->accessibility().frontMostApplication(), nullptr);
    EXPECT_EQ(application->accessibility().topDisplay(), nullptr);
    EXPECT_TRUE(application->accessibility().shouldAllowAppLaunch());
    EXPECT_TRUE(application->accessibility().shouldAllowIconLaunch());
    EXPECT_FALSE(application->accessibility().objectWithinProximity());

    const auto app = weatherly();
    bringForward(app);
    EXPECT_EQ(application->accessibility().frontMostApplication(), app);
    EXPECT_EQ(application->accessibility().topDisplay(), app);
    const auto running = application->accessibility().runningApplications();
    // Looks for the application among the running ones without assuming that it is the only one or
    // where it stands.
    EXPECT_NE(std::ranges::find(running, app), running.end());

    ASSERT_FALSE(application->accessibility().systemGesturesDisabledByAccessibility());
    application->accessibility().setSystemGesturesDisabledByAccessibility(true);
    // Checks that the switch reaches the gesture manager of the main display and is not merely
    // remembered by the accessibility object.
    EXPECT_TRUE(KSShellServices::current()
                    .hardware().mainDisplaySystemGestureManager()
                    ->areSystemGesturesDisabledForAccessibility());
    EXPECT_TRUE(application->accessibility().systemGesturesDisabledByAccessibility());
    // Lets the gestures go again before the test returns to the home screen.
    application->accessibility().setSystemGesturesDisabledByAccessibility(false);
    EXPECT_FALSE(application->accessibility().isSystemGestureActive());
    goHome();
    EXPECT_EQ(application->accessibility().topDisplay(), nullptr);
}
