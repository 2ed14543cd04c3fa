/*
 * Checks how a booted phone answers its side switch and volume keys, and which status bar style it
 * picks under style overrides. Most tests send hardware events through RWSHIDEventServer, let the
 * run loop go idle, and then read the result from the media controller, the rotation lock, the
 * visible HUD, the logs or the analytics. The switch can serve as ringer or as rotation lock, and
 * the tests cover both uses and the change between them. A derived fixture adds the cover, where
 * the receiver of the volume keys depends on whether something is playing.
 */
#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSSwitchHUDs.h"
#include "statusbar/KSMediaController.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KestrineTestApi.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "base/KSDefaults.h"
#include "dispatch/RunLoop.h"
#include "foundation/BoxedValue.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineservices/KSSSideSwitch.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the posts of one notification while work runs. The observer writes to a local variable by
// reference, so it is removed before the function returns. A post that comes after work has
// returned is not counted, so work has to run the loop itself when the post may be deferred, as
// useSwitchAsRotationLock does.
int countPosts(std::string_view name, const std::function<void()>& work) {
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(name), nullptr, nullptr, [&posts](const Notification&) { ++posts; });
    work();
    NotificationCenter::defaultCenter()->removeObserver(token);
    return posts;
}

// A set-up phone, unlocked on its home screen: it has a side switch, which
// starts on (ringer on) and serves as the ringer until the user chooses.
class KestrineRingerAndVolumeTests : public KSShellTest {
protected:
    // GoogleTest runs the constructor before SetUp, so the choice of device is in place by then.
    KestrineRingerAndVolumeTests() { options.device = "phone"; }

    // Runs the loop before returning, so a test can check the shell's reaction on its next line. A
    // failed ASSERT in here ends the helper alone and the calling test goes on; the same holds for
    // volumeKey.
    static void setSwitch(bool on) {
        ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->setRingerSwitchOn(on));
        RunLoop::runUntilIdle();
    }
    // Changes the stored preference, not the switch itself: the switch keeps its position and
    // takes on the other use.
    static void useSwitchAsRotationLock(bool asLock) {
        KSShellServices::current().base().localDefaults()->hardwareDefaults()->setUseHardwareSwitchAsOrientationLock(
            asLock);
        RunLoop::runUntilIdle();
    }
    // Sends one half of a key press, the press or the release, so a test pairs the calls itself
    // and can let time pass or change the front application between them.
    static void volumeKey(std::uint32_t usage, bool down) {
        const auto server = RWSHIDEventServer::sharedInstance();
        ASSERT_TRUE(down ? server->keyDown(kRWSHIDPageConsumer, usage) : server->keyUp(kRWSHIDPageConsumer, usage));
        RunLoop::runUntilIdle();
    }
    static std::shared_ptr<KSApplication> weatherly() {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    }
    // Null means either that there is no HUD controller or that no HUD is showing. Callers cast
    // the result to the HUD they expect, which also gives null when another kind is up.
    static std::shared_ptr<KSHUDView> shownHUD() {
        const auto huds = KSShellServices::current().backlight().hudControllerIfExists();
        return huds ? huds->visibleHUDView() : nullptr;
    }
};

TEST_F(KestrineRingerAndVolumeTests, TheSideSwitchMutesTheRingerWithItsHUD) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    ASSERT_FALSE(media->isRingerMuted());
    // The preference is 0 while the switch is the ringer and 1 while it is the rotation lock, as
    // the next test checks.
    EXPECT_EQ(KSSGetSideSwitchPreference(), 0) << "launch registered the switch as the ringer";

    setSwitch(false);
    EXPECT_TRUE(media->isRingerMuted());
    const auto hud = std::dynamic_pointer_cast<KSRingerHUDView>(shownHUD());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isSilent());
    EXPECT_EQ(application->hardwareEvents().ringerSwitchState(), 0);
    // As the ringer, an off switch must leave the rotation lock alone; the next test checks the
    // opposite case.
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->isUserLocked());

    setSwitch(true);
    EXPECT_FALSE(media->isRingerMuted());
}

TEST_F(KestrineRingerAndVolumeTests, AsTheRotationLockTheSwitchLocksWhileOffAndLeavesTheRingerAlone) {
    // The change is made inside the counted work and the helper runs the loop, so a post that is
    // deferred still falls within the count.
    const int changes = countPosts(KSUIRingerSwitchBehaviorDidChangeNotification, [] { useSwitchAsRotationLock(true); });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(KSSGetSideSwitchPreference(), 1);
    const auto rotationLock = KSShellServices::current().backlight().orientationLockManager();
    const auto media = KSShellServices::current().statusBar().mediaController();

    // Off is the active position in both uses: it mutes as the ringer and locks as the rotation
    // lock.
    setSwitch(false);
    EXPECT_TRUE(rotationLock->isUserLocked());
    EXPECT_FALSE(media->isRingerMuted());
    const auto hud = std::dynamic_pointer_cast<KSRotationLockHUDView>(shownHUD());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isLocked());

    setSwitch(true);
    EXPECT_FALSE(rotationLock->isUserLocked());
}

TEST_F(KestrineRingerAndVolumeTests, ChangingTheSwitchsUseUndoesWhatItDidBefore) {
    // The switch stays off for the whole test and just its use changes. As the ringer it mutes; as
    // the rotation lock it locks and the mute is lifted; back as the ringer it unlocks and mutes
    // again.
    setSwitch(false);
    ASSERT_TRUE(KSShellServices::current().statusBar().mediaController()->isRingerMuted());
    // Now a lock that is off locks, and the mute the ringer switch left goes.
    useSwitchAsRotationLock(true);
    EXPECT_FALSE(KSShellServices::current().statusBar().mediaController()->isRingerMuted());
    EXPECT_TRUE(KSShellServices::current().backlight().orientationLockManager()->isUserLocked());

    const int changes = countPosts(KSUIRingerSwitchBehaviorDidChangeNotification, [] { useSwitchAsRotationLock(false); });
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->isUserLocked())
        << "the lock the switch held goes";
    EXPECT_TRUE(KSShellServices::current().statusBar().mediaController()->isRingerMuted())
        << "an off ringer switch mutes";
}

TEST_F(KestrineRingerAndVolumeTests, TheVolumeChangeCarriesTheVolumeInItsObject) {
    // Holds the notification's object beyond the callback, so that it can be examined after the
    // observer is gone.
    std::shared_ptr<Object> object;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSVolumeChangedNotification), nullptr, nullptr,
        [&](const Notification& notification) { object = notification.object(); });
    volumeKey(kRWSHIDUsageConsumerVolumeDown, true);
    // Removed before the release is sent, so the object examined comes from the press.
    NotificationCenter::defaultCenter()->removeObserver(token);
    const auto boxed = std::dynamic_pointer_cast<BoxedValue>(object);
    ASSERT_NE(boxed, nullptr);
    // The posted number is read as a double and narrowed to float to match the type of the
    // controller's volume, which by now already includes the step of this press.
    EXPECT_FLOAT_EQ(static_cast<float>(boxed->value()[kKSNotificationKeyCurrentVolume].doubleValue()),
                    KSShellServices::current().statusBar().mediaController()->volume());
    volumeKey(kRWSHIDUsageConsumerVolumeDown, false);
}

TEST_F(KestrineRingerAndVolumeTests, ARegisteredApplicationGetsTheReleaseOfItsPressAfterLeavingTheFront) {
    const auto app = weatherly();
    ASSERT_NE(app, nullptr);
    // Registration alone does not bring the application to the front, so it is launched next; the
    // volume-up press below is then sent while it is in front.
    application->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(app, true);
    ASSERT_TRUE(KSTestLaunch(app));
    RunLoop::advance(10);
    volumeKey(kRWSHIDUsageConsumerVolumeUp, true);
    // A volume-down press meanwhile is the shell's once the application is gone.
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(10);
    volumeKey(kRWSHIDUsageConsumerVolumeDown, true);
    volumeKey(kRWSHIDUsageConsumerVolumeDown, false);
    // The release belongs to the press made before the application left, so it must still reach
    // the application although the home screen is now in front.
    volumeKey(kRWSHIDUsageConsumerVolumeUp, false);

    // Four key events were sent and two belong here: the press and the release of volume-up. The
    // volume-down pair, pressed after the application had left, must not be among them.
    const auto received = RWSHIDEventRouter::sharedInstance()->eventsReceivedByProcess(app->pid());
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0]->usage(), kRWSHIDUsageConsumerVolumeUp);
    EXPECT_EQ(received[1]->usage(), kRWSHIDUsageConsumerVolumeUp);
    EXPECT_FALSE(received[1]->isDown());
}

// The same phone with the cover for its lock screen, and the music
// application in front.
class KestrineCoverVolumeTests : public KestrineRingerAndVolumeTests {
protected:
    // The base constructor has already run and chosen the phone, so this adds the cover to the
    // same options.
    KestrineCoverVolumeTests() { options.cover = true; }
};

// Locked with the cover and lit again: while the cover's media controls
// show, the volume keys are the media controller's, which steps the media
// volume; with nothing playing they are the volume control's, which leaves
// the volume alone on the lock screen.
TEST_F(KestrineCoverVolumeTests, WhileTheMediaControlsShowTheyTakeTheVolumeKeys) {
    const auto music = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.Music");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(KSTestLaunch(music));
    RunLoop::advance(5);
    // One state of playback, the receiver named in the log line, and the volume change expected
    // from one press. A step of 1/16 is 0.0625, so a volume of 0.5 would become 0.5625.
    struct Case {
        bool playing;
        const char* handler;
        float step;
    };
    for (const Case& testCase : {Case{false, "VolumeControl", 0}, Case{true, "KSMediaController", 1.0F / 16}}) {
        SCOPED_TRACE(testCase.handler);
        shell.perform(testCase.playing ? "now-playing com.orvane.Music" : "now-playing none");
        // Each pass changes what is playing first and then locks and lights the screen anew, so
        // the cover comes up in that state.
        shell.perform("press lock");
        RunLoop::advance(3);
        shell.perform("press home");
        RunLoop::advance(2);
        const std::string sentTo = std::string("sending volume buttonDown event to ") + testCase.handler;
        // The log keeps the records made so far, so the count before the key press is taken and
        // the two new records are checked as a difference.
        const std::size_t sent = TestEnvironment::logs().recordsContaining(sentTo).size();
        const float before = KSShellServices::current().statusBar().mediaController()->volume();
        volumeKey(kRWSHIDUsageConsumerVolumeUp, true);
        volumeKey(kRWSHIDUsageConsumerVolumeUp, false);
        RunLoop::advance(0.2);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(sentTo).size(), sent + 2) << "the press and its release";
        EXPECT_FLOAT_EQ(KSShellServices::current().statusBar().mediaController()->volume(), before + testCase.step);
    }
}

TEST_F(KestrineRingerAndVolumeTests, OnlyVolumePressesHeldLongerThanTwoAndAHalfSecondsAreSampled) {
    // How long a key is held, in seconds, and how many samples that should leave under its
    // analytics key: 3 is over the limit of 2.5 and leaves one, 2 is under it and leaves none.
    struct Case {
        std::uint32_t usage;
        double held;
        const char* key;
        std::size_t samples;
    };
    for (const Case& press : {Case{kRWSHIDUsageConsumerVolumeUp, 3, "com.orvane.kestrine.volumeButton.volumeUpPressDuration", 1},
                              Case{kRWSHIDUsageConsumerVolumeDown, 2, "com.orvane.kestrine.volumeButton.volumeDownPressDuration", 0}}) {
        volumeKey(press.usage, true);
        RunLoop::advance(press.held);
        volumeKey(press.usage, false);
        // The two cases use different keys, so a sample left by the first cannot be mistaken for
        // one of the second.
        const auto samples = AnalyticsCounters::sharedInstance()->valuesForDistributionKey(press.key);
        ASSERT_EQ(samples.size(), press.samples) << press.key;
        if (press.samples == 1) {
            // The sample is the time the key was held, about 3 seconds here, with a small
            // tolerance.
            EXPECT_NEAR(samples[0], press.held, 0.01);
        }
    }
    // The start was reset: a release without its press records nothing.
    RWSHIDKeyboardEventFields release;
    release.usagePage = kRWSHIDPageConsumer;
    release.usage = kRWSHIDUsageConsumerVolumeUp;
    release.down = false;
    // Handed straight to the reporting method and not through the event server, so that a release
    // can arrive without a press. The count must stay at the one sample from the press of 3
    // seconds.
    KestrineTestApi::reportTallydLoggingForVolumeChangedEvent(*application,
                                                              *RWSHIDEvent::keyboardEvent(release));
    EXPECT_EQ(AnalyticsCounters::sharedInstance()
                  ->valuesForDistributionKey("com.orvane.kestrine.volumeButton.volumeUpPressDuration")
                  .size(),
              1U);
}

TEST_F(KestrineRingerAndVolumeTests, TheSameStyleOverridesAskedTwiceArePostedOnce) {
    const auto& bar = TKStatusBar::applicationStatusBar();
    // The first request changes the overrides on record and posts; the second finds the same
    // overrides there and must not post again.
    const int posts = countPosts("KSApplicationStatusBarStyleOverridesDidChangeNotification", [&] {
        application->statusBarStyle().statusBarStyleForRequestedStyleOverrides(
            bar, 0, TKStatusBar::kStyleOverrideRecording);
        application->statusBarStyle().statusBarStyleForRequestedStyleOverrides(
            bar, 0, TKStatusBar::kStyleOverrideRecording);
    });
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(application->statusBarStyle().lastRequestedStatusBarStyleOverrides(),
              TKStatusBar::kStyleOverrideRecording);
    // Nothing cancels the band over the home screen: the bar takes its double-height style.
    EXPECT_EQ(
        application->statusBarStyle().statusBarStyleForRequestedStyleOverrides(
            bar, 0, TKStatusBar::kStyleOverrideRecording),
        TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(0, TKStatusBar::kStyleOverrideRecording));
    // With no overrides asked for, the requested style comes back unchanged.
    EXPECT_EQ(application->statusBarStyle().statusBarStyleForRequestedStyleOverrides(bar, 0, 0), 0);
}

TEST_F(KestrineRingerAndVolumeTests, TheHomeScreensStyleFollowsTheOverridesInForce) {
    // With no overrides in force this is the style of the home screen, and the in-call style below
    // is worked out from the same number.
    EXPECT_EQ(application->statusBarStyle().currentHomescreenStatusBarStyle(), 303);
    TKStatusBarServer::addStyleOverrides(TKStatusBar::kStyleOverrideInCall);
    const long inCall = TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(303, TKStatusBar::kStyleOverrideInCall);
    EXPECT_EQ(application->statusBarStyle().currentHomescreenStatusBarStyle(), inCall);
    EXPECT_EQ(application->statusBarStyle().currentHomescreenStatusBarStyleWithoutConsideringAlerts(),
              inCall);
    // The override was added on the status bar server and not on this shell's own object, so the
    // test takes it off again.
    TKStatusBarServer::removeStyleOverrides(TKStatusBar::kStyleOverrideInCall);
}

} // namespace
