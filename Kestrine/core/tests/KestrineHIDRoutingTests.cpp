#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KestrineTestApi.h"

#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "telephony/KSTelephonyManager.h"
#include "statusbar/KSMediaController.h"
#include "testsupport/KSTestShell.h"

#include "analytics/AnalyticsCounters.h"
#include "base/KSDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "audio/AudioSystemController.h"
#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"
#include "rearward/RWSHistory.h"
#include "simulator/SimulatedNowPlaying.h"
#include "workspace/KSWorkspaceFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<const RWSHIDEvent> keyEvent(std::uint32_t page, std::uint32_t usage, bool down,
                                            std::int32_t source = kRWSHIDEventSourceBuiltIn,
                                            std::string display = {}) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = page;
    fields.usage = usage;
    fields.down = down;
    fields.source = source;
    fields.displayIdentifier = std::move(display);
    return RWSHIDEvent::keyboardEvent(fields);
}

std::vector<std::uint32_t> sentCommands() {
    std::vector<std::uint32_t> commands;
    for (const auto& [command, pid] : SimulatedNowPlaying::sharedInstance()->commands()) {
        commands.push_back(command);
    }
    return commands;
}

bool logged(std::string_view line) {
    return TestEnvironment::logs().containsMessage(line);
}

// A set-up phone on its home screen, unlocked; keys come from the event
// server as a person's accessories send them.
class KestrineHIDRoutingTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        // An application plays, so that the media keys' commands have somewhere to go.
        const auto player =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                "com.example.weatherly");
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(KSTestLaunch(player));
        RunLoop::advance(10);
        ASSERT_GT(player->pid(), 0);
        playing(player->pid());
    }
    static void playing(std::int32_t pid) {
        NowPlayingState state;
        state.applicationPID = pid;
        SimulatedNowPlaying::sharedInstance()->setState(state);
        RunLoop::advance(0.1);
    }

    static void hold(std::uint32_t page, std::uint32_t usage, double seconds, const RWSHIDInputOptions& options = {}) {
        const auto server = RWSHIDEventServer::sharedInstance();
        ASSERT_TRUE(server->keyDown(page, usage, options));
        RunLoop::advance(seconds);
        ASSERT_TRUE(server->keyUp(page, usage, options));
        RunLoop::runUntilIdle();
    }
    static std::size_t sentToFocus() {
        return RWSHistory::sharedInstance()->recordsForRequest("sendToFocusedProcess").size();
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
};

struct MediaKeyCase {
    std::uint32_t usage;
    std::uint32_t command;
};

} // namespace

// The media keys that act as they go down send their command to the
// application that plays; their release is left to the platform.
TEST_F(KestrineHIDRoutingTests, MediaKeysSendTheirCommandOnThePressOnly) {
    const std::vector<MediaKeyCase> cases = {
        {kRWSHIDUsageConsumerPlay, 0},         {kRWSHIDUsageConsumerPause, 1},
        {kRWSHIDUsageConsumerPlayPause, 2},    {kRWSHIDUsageConsumerRandomPlay, 6},
        {kRWSHIDUsageConsumerRepeat, 7},       {kRWSHIDUsageConsumerLikeTrack, 21},
        {kRWSHIDUsageConsumerBanTrack, 22},    {kRWSHIDUsageConsumerAddToWishList, 23},
    };
    for (const MediaKeyCase& media : cases) {
        SCOPED_TRACE(media.usage);
        const std::size_t before = sentCommands().size();
        EXPECT_TRUE(
            KestrineTestApi::handleHIDEvent(*application, keyEvent(kRWSHIDPageConsumer, media.usage, true)));
        EXPECT_FALSE(
            KestrineTestApi::handleHIDEvent(*application, keyEvent(kRWSHIDPageConsumer, media.usage, false)));
        ASSERT_EQ(sentCommands().size(), before + 1);
        EXPECT_EQ(sentCommands().back(), media.command);
    }
    EXPECT_TRUE(KestrineTestApi::handleHIDEvent(
        *application, keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeedFast, true)));
    ASSERT_FALSE(SimulatedNowPlaying::sharedInstance()->playbackSpeeds().empty());
    EXPECT_EQ(SimulatedNowPlaying::sharedInstance()->playbackSpeeds().back(), 2);
    EXPECT_FALSE(KestrineTestApi::handleHIDEvent(*application, keyEvent(0x07, 0x04, true)))
        << "a letter key is not routed here";

    playing(0);
    KestrineTestApi::handleHIDEvent(*application,
                                    keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlay, true));
    EXPECT_TRUE(logged("Unable to send command 0 to now playing app."));
}

// A seek key held less than 0.6 s changes the track; held longer it seeks
// until it comes up; the other direction's key leaves a running seek alone.
TEST_F(KestrineHIDRoutingTests, SeekKeysChangeTheTrackOrSeekByHowLongTheyAreHeld) {
    const auto server = RWSHIDEventServer::sharedInstance();
    hold(kRWSHIDPageConsumer, kRWSHIDUsageConsumerFastForward, 0.5);
    EXPECT_EQ(sentCommands(), (std::vector<std::uint32_t>{109}));
    RunLoop::advance(1);
    EXPECT_EQ(sentCommands(), (std::vector<std::uint32_t>{109})) << "the waiting seek was cancelled";

    hold(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPreviousTrack, 0.2);
    EXPECT_EQ(sentCommands().back(), 110U);

    ASSERT_TRUE(server->keyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerFastForward));
    RunLoop::advance(1);
    EXPECT_TRUE(application->hardwareEvents().isSeekingInMedia());
    EXPECT_EQ(sentCommands().back(), 8U);
    KestrineTestApi::handleHIDEvent(*application,
                                    keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerRewind, false));
    EXPECT_EQ(sentCommands().back(), 8U) << "the rewind key's release leaves the forward seek running";
    ASSERT_TRUE(server->keyUp(kRWSHIDPageConsumer, kRWSHIDUsageConsumerFastForward));
    RunLoop::runUntilIdle();
    EXPECT_EQ(sentCommands().back(), 9U);
}

// Presses are counted for the reliability statistics by button and by
// whether they come from the device itself.
TEST_F(KestrineHIDRoutingTests, ButtonPressesAreCountedForReliability) {
    struct Case {
        std::uint32_t page;
        std::uint32_t usage;
        bool down;
        std::int32_t source;
        const char* counter;
    };
    const std::vector<Case> cases = {
        {kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp, true, kRWSHIDEventSourceBuiltIn, "volumeUpButton"},
        {kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeDown, true, kRWSHIDEventSourceAccessory,
         "headphoneVolumeDown"},
        {kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash, true, kRWSHIDEventSourceBuiltIn, "headphonePause"},
        {kRWSHIDPageTelephony, kRWSHIDUsageTelephonyRinger, false, kRWSHIDEventSourceBuiltIn, "ringerLockButton"},
        {kRWSHIDPageVendorHeadset, kRWSHIDUsageVendorHeadsetAvailability, true, kRWSHIDEventSourceBuiltIn,
         "headphoneConnect"},
        {kRWSHIDPageVendorCover, kRWSHIDUsageVendorCoverOpen, false, kRWSHIDEventSourceBuiltIn, "lidfoldOpen"},
    };
    const auto counters = AnalyticsCounters::sharedInstance();
    for (const Case& press : cases) {
        SCOPED_TRACE(press.counter);
        const std::string key = std::string("com.orvane.reliability.hookup.") + press.counter;
        const auto before = counters->valueForScalarKey(key);
        KestrineTestApi::logReliabilityInfoForEvent(
            *application, *keyEvent(press.page, press.usage, press.down, press.source));
        EXPECT_EQ(counters->valueForScalarKey(key), before + 1);
    }
    const auto sleep = counters->valueForScalarKey("com.orvane.reliability.hookup.sleepButton");
    KestrineTestApi::logReliabilityInfoForEvent(
        *application,
        *keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPower, true, kRWSHIDEventSourceKeyboard));
    EXPECT_EQ(counters->valueForScalarKey("com.orvane.reliability.hookup.sleepButton"), sleep)
        << "only the device's own lock button counts";
}

// Keys from senders the shell does not serve are logged and swallowed.
TEST_F(KestrineHIDRoutingTests, KeysFromUnservedSendersAreLoggedAndSwallowed) {
    EXPECT_TRUE(KestrineTestApi::handleHIDEvent(
        *application, keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerHome, false, 2)));
    EXPECT_TRUE(logged("Unknown-source home button UP -- ignoring"));
    EXPECT_TRUE(KestrineTestApi::handleHIDEvent(
        *application,
        keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVoiceCommand, true, kRWSHIDEventSourceKeyboard)));
    EXPECT_TRUE(logged("Unknown Veska Button: DOWN ignored (source = 1)"));
    KestrineTestApi::handleHIDEvent(
        *application,
        keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVoiceCommand, false, kRWSHIDEventSourceKeyboard));
    const std::size_t sent = sentToFocus();
    EXPECT_TRUE(KestrineTestApi::handleHIDEvent(
        *application,
        keyEvent(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash, true, kRWSHIDEventSourceBuiltIn, "car")));
    EXPECT_TRUE(logged("Ignoring flash button because it is coming from a roadlink device"));
    EXPECT_EQ(application->hardwareEvents().headsetClickCount(), 0);
    EXPECT_EQ(sentToFocus(), sent);
    EXPECT_TRUE(
        KestrineTestApi::handleHIDEvent(*application, keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerHome,
                                                               true, kRWSHIDEventSourceGameController)));
    EXPECT_EQ(sentToFocus(), sent + 1) << "a game controller's home key goes to the focused process";
}

// Out of a call, the first click's press waits for its release and both
// then go to the platform; a second click within 0.3 s goes at once.
TEST_F(KestrineHIDRoutingTests, HeadsetClicksAreCountedAndTheFirstPressWaitsForItsRelease) {
    int ups = 0;
    bool longPress = true;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSHeadsetButtonUpNotification), nullptr, nullptr, [&](const Notification& notification) {
            ++ups;
            longPress = notification.userInfo()[kKSNotificationKeyHeadsetButtonLongPress].boolValue();
        });
    const std::size_t sent = sentToFocus();
    const auto server = RWSHIDEventServer::sharedInstance();
    ASSERT_TRUE(server->keyDown(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash));
    RunLoop::runUntilIdle();
    EXPECT_EQ(sentToFocus(), sent) << "the first press is held back";
    RunLoop::advance(0.1);
    ASSERT_TRUE(server->keyUp(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash));
    RunLoop::runUntilIdle();
    EXPECT_EQ(sentToFocus(), sent + 2);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(longPress);
    EXPECT_EQ(application->hardwareEvents().headsetClickCount(), 1);
    RunLoop::advance(0.1);
    ASSERT_TRUE(server->keyDown(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash));
    RunLoop::runUntilIdle();
    EXPECT_EQ(sentToFocus(), sent + 3) << "a second click's press goes at once";
    RunLoop::advance(0.8);
    ASSERT_TRUE(server->keyUp(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(longPress);
    RunLoop::advance(0.5);
    EXPECT_EQ(application->hardwareEvents().headsetClickCount(), 0) << "the click window closed";
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// In a call a click hangs up once its sound has played.
TEST_F(KestrineHIDRoutingTests, AHeadsetClickInACallHangsUpAfterItsSound) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    telephony->setInCall(true);
    RunLoop::advance(1);
    ASSERT_TRUE(telephony->inCall());
    const std::size_t sent = sentToFocus();
    hold(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash, 0.1);
    const auto& played = SystemSoundServices::sharedInstance()->playRecords();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().soundID, 1257U);
    RunLoop::advance(2);
    EXPECT_FALSE(telephony->inCall());
    EXPECT_EQ(sentToFocus(), sent) << "nothing went to the platform";
}

// Closing the cover locks the device and, without a passcode, opening it
// unlocks it again; with the case setting off the cover does nothing.
TEST_F(KestrineHIDRoutingTests, TheCoverLocksAndUnlocksThroughItsWorkspaceEvents) {
    const auto server = RWSHIDEventServer::sharedInstance();
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    ASSERT_TRUE(server->setCoverClosed(true));
    RunLoop::advance(1);
    EXPECT_TRUE(application->hardwareEvents().lidfoldIsClosed());
    EXPECT_TRUE(lockScreen->isUILocked());
    ASSERT_TRUE(server->setCoverClosed(false));
    RunLoop::advance(2);
    EXPECT_FALSE(application->hardwareEvents().lidfoldIsClosed());
    ASSERT_FALSE(lockScreen->isUILocked());

    KSShellServices::current().base().localDefaults()->securityDefaults()->setAllowLockAndUnlockWithCase(false);
    ASSERT_TRUE(server->setCoverClosed(true));
    RunLoop::advance(1);
    EXPECT_FALSE(lockScreen->isUILocked());
    EXPECT_FALSE(application->hardwareEvents().caseIsEnabledAndLatched());
}

// With the screen off, a keyboard's key wakes the device and is held back
// until every key is up; a volume key wakes without being held back.
TEST_F(KestrineHIDRoutingTests, AKeyboardWakesADarkScreenAndItsKeysAreHeldBackUntilAllAreUp) {
    const auto letter = [](bool down) { return keyEvent(0x07, 0x04, down, kRWSHIDEventSourceKeyboard); };
    shell.run("press lock");
    RunLoop::advance(1);
    ASSERT_TRUE(KestrineTestApi::isDim(*application));
    EXPECT_TRUE(KestrineTestApi::shouldSwallowHIDEvent(*application, letter(true)));
    EXPECT_TRUE(logged("Started swallowing events"));
    EXPECT_TRUE(KestrineTestApi::shouldSwallowHIDEvent(*application, letter(true))) << "a second key held";
    EXPECT_TRUE(KestrineTestApi::shouldSwallowHIDEvent(*application, letter(false)));
    EXPECT_TRUE(KestrineTestApi::shouldSwallowHIDEvent(*application, letter(false)));
    EXPECT_TRUE(logged("Stopped swallowing events"));
    RunLoop::advance(1);
    EXPECT_FALSE(KestrineTestApi::isDim(*application)) << "the key woke the screen";
    EXPECT_FALSE(KestrineTestApi::shouldSwallowHIDEvent(*application, letter(true))) << "the next key passes";
    EXPECT_FALSE(KestrineTestApi::shouldSwallowHIDEvent(*application, letter(false)));

    shell.run("press lock");
    RunLoop::advance(1);
    const auto volumeUp = [](bool down) {
        return keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp, down, kRWSHIDEventSourceKeyboard);
    };
    EXPECT_FALSE(KestrineTestApi::shouldSwallowHIDEvent(*application, volumeUp(true)));
    EXPECT_FALSE(KestrineTestApi::shouldSwallowHIDEvent(*application, volumeUp(false)));
    RunLoop::advance(1);
    EXPECT_FALSE(KestrineTestApi::isDim(*application));
    EXPECT_FALSE(KestrineTestApi::shouldSwallowHIDEvent(*application, keyEvent(0x07, 0x04, true)))
        << "the device's own keys never";
}

// The search key shows search on the home screen's search page, else the
// notification centre; nothing while locked.
TEST_F(KestrineHIDRoutingTests, TheSearchKeyTogglesTheNotificationCentreUnlessLocked) {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    KestrineTestApi::toggleSearch(*application);
    RunLoop::advance(2);
    EXPECT_TRUE(notificationCenter->isVisible());
    shell.run("press lock");
    RunLoop::advance(1);
    KestrineTestApi::toggleSearch(*application);
    RunLoop::advance(2);
    EXPECT_FALSE(notificationCenter->isVisible()) << "locking took it down and the key does nothing";
}

// The device's own buttons are counted and go on to their recognizers.
TEST_F(KestrineHIDRoutingTests, TheDevicesOwnButtonsAreCountedAndGoOnToTheirRecognizers) {
    const auto counters = AnalyticsCounters::sharedInstance();
    const auto sleep = counters->valueForScalarKey("com.orvane.reliability.hookup.sleepButton");
    const auto home = counters->valueForScalarKey("com.orvane.reliability.hookup.homeButton");
    shell.run("press lock");
    RunLoop::advance(1);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    shell.run("press home");
    RunLoop::advance(1);
    EXPECT_EQ(counters->valueForScalarKey("com.orvane.reliability.hookup.sleepButton"), sleep + 1);
    EXPECT_EQ(counters->valueForScalarKey("com.orvane.reliability.hookup.homeButton"), home + 1);
}

// The mute key silences the device on its press and lets it sound again on
// the next; the media volume reads 0 while it is silenced and comes back whole.
TEST_F(KestrineHIDRoutingTests, TheMuteKeyTogglesTheDevicesMuteOnItsPress) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto audio = AudioSystemController::sharedInstance();
    const float before = media->volume();
    ASSERT_GT(before, 0);
    const auto mute = [this](bool down) {
        return KestrineTestApi::handleHIDEvent(*application,
                                               keyEvent(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMute, down));
    };
    EXPECT_TRUE(mute(true));
    EXPECT_TRUE(audio->isFullMuted());
    EXPECT_EQ(media->volume(), 0);
    EXPECT_TRUE(mute(false));
    EXPECT_TRUE(audio->isFullMuted()) << "a release changes nothing";
    mute(true);
    mute(false);
    EXPECT_FALSE(audio->isFullMuted());
    EXPECT_EQ(media->volume(), before);
}
