/*
 * Drives the media controller from outside and checks what it reports, posts and sends on. Input
 * comes through its setters, the simulated audio system, the now-playing service, system
 * notifications and volume key events; results are read from its getters, counted notifications,
 * status bar style overrides and the commands the service recorded. Much of this arrives later
 * through the run loop, so a test usually advances the simulated time between a cause and its
 * check. The plain tests mostly use the controller straight from the shell services, while the
 * band and now-playing fixtures boot a shell first.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSMediaController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "audio/AudioSystemController.h"
#include "base/KSVolumeButtonRepeater.h"
#include "backlight/VolumeControl.h"
#include "backlight/VolumeControlTestApi.h"
#include "dispatch/RunLoop.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDUsage.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedExternalScreen.h"
#include "simulator/SimulatedNowPlaying.h"
#include "toolkit/TKStatusBarServer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSSSideSwitch.h"
#include "welkin/WKApplicationProcess.h"
#include "workspace/KSWorkspaceFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

// A volume set here stays pending, and volume() keeps giving the old one until the commit. With
// 0.2 set at 0 s and 0.3 at 0.05 s, the default still reads at 0.05 s and 0.3 reads at 0.07 s. The
// delay therefore runs from the first call, and a later call replaces the value without starting
// the wait again.
TEST(KSMediaControllerTests, VolumeChangesReachTheAudioVolumeTogetherAfterTheirDelay) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    EXPECT_EQ(media->volume(), KSMediaController::kDefaultVolume);

    media->setVolume(0.2f);
    RunLoop::advance(0.05);
    media->setVolume(0.3f);
    EXPECT_EQ(media->volume(), KSMediaController::kDefaultVolume);
    RunLoop::advance(0.02);
    EXPECT_FLOAT_EQ(media->volume(), 0.3f);

    // Values above the range are clamped and not refused: 1.5 commits as 1.0.
    media->setVolume(1.5f);
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);
    EXPECT_EQ(media->volume(), 1.0f);
}

TEST(KSMediaControllerTests, AMutedRingerKeepsTheMediaVolumeAndBadVolumesAreRefused) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    media->setVolume(0.8f);
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);
    media->setRingerMuted(true);
    EXPECT_FLOAT_EQ(media->volume(), 0.8f) << "the media keep their volume while the ringer is silent";
    media->setRingerMuted(false);
    // Going back to the default first gives the next check a known value that the refused one must
    // leave standing.
    media->setVolume(KSMediaController::kDefaultVolume);
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);

    // NaN compares false with everything, so a plain range clamp cannot be relied on to catch it;
    // it is dropped with one log record.
    media->setVolume(std::numeric_limits<float>::quiet_NaN());
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);
    EXPECT_EQ(media->volume(), KSMediaController::kDefaultVolume);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring a volume that is not a number").size(), 1u);
}

TEST(KSMediaControllerRingerTests, TheFirstStateIsAlwaysPublishedAndEachChangeIsSaved) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto system = SystemNotificationCenter::sharedInstance();
    int heard = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSRingerChangedNotification", nullptr, nullptr, [&heard](const Notification&) { ++heard; });
    // Unmuted is published although nothing was muted before, because until the first call there
    // is no known state to compare with.
    media->setRingerMuted(false);
    EXPECT_EQ(heard, 1) << "the first state counts as a change";
    // The published state is 1 for a ringer that sounds and 0 for a muted one.
    EXPECT_EQ(system->getState(KSMediaController::kRingerStateNotification), 1u);
    media->setRingerMuted(false);
    EXPECT_EQ(heard, 1);

    media->setRingerMuted(true);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(system->getState(KSMediaController::kRingerStateNotification), 0u);
    EXPECT_TRUE(media->lastSavedRingerMutedState());
    // The block holds a reference to the local counter, so it has to be unregistered before the
    // test returns.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// The audio system's soft mute silences the ringer only while the side switch
// serves as the rotation lock; otherwise the switch alone says.
TEST(KSMediaControllerRingerTests, SoftMuteStandsForTheRingerOnlyWhileTheSideSwitchLocksRotation) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto audio = AudioSystemController::sharedInstance();
    media->setRingerMuted(false);
    // With preference 0 the side switch belongs to the ringer, so a soft mute is not taken for a
    // ringer mute.
    KSSSetSideSwitchPreference(0);
    audio->setSoftMuted(true);
    RunLoop::advance(0.1);
    EXPECT_FALSE(media->isRingerMuted()) << "the switch is the ringer's";

    KSSSetSideSwitchPreference(1);
    // Soft mute is still on from the step above. Turning it off and on again gives the controller
    // a real change to hear under the new preference.
    audio->setSoftMuted(false);
    audio->setSoftMuted(true);
    RunLoop::advance(0.1);
    EXPECT_TRUE(media->isRingerMuted());
    EXPECT_TRUE(media->lastSavedRingerMutedState());
    audio->setSoftMuted(false);
    RunLoop::advance(0.1);
    EXPECT_FALSE(media->isRingerMuted());

    // A report without a soft-mute value changes nothing.
    media->setRingerMuted(true);
    // The notice is posted by hand with no user info. Soft mute is off at this point, so a
    // controller that took the missing value for false would wrongly unmute the ringer.
    NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerSoftMuteDidChangeNotification), audio);
    EXPECT_TRUE(media->isRingerMuted());
    // The preference is put back so that the side switch is the ringer's again.
    KSSSetSideSwitchPreference(0);
}

// The shell past start-up, unlocked, with a passcode.
class KSMediaControllerBandTests : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests below may use
        // media without checking it for null.
        ASSERT_TRUE(shell.boot());
        media = KSShellServices::current().statusBar().mediaControllerIfExists();
        ASSERT_NE(media, nullptr) << "made at start-up";
        KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    }
    // The style overrides are a bit mask in which several bands can be set together, so one band
    // is tested by its own bits.
    static bool bandIsOn(std::uint32_t band) { return (TKStatusBarServer::styleOverrides() & band) != 0; }
    static void share(bool sharing) {
        SimulatedExternalScreen::sharedInstance()->setState(
            {sharing ? ExternalScreenType::WirelessDisplay : ExternalScreenType::None});
        // This second lets the screen change reach the controller. It also counts towards the
        // band's time, which the tests below make use of.
        RunLoop::advance(1);
    }

    // Declared before media and so destroyed after it: the fixture drops its hold on the
    // controller before the shell goes.
    KSTestShell shell;
    std::shared_ptr<KSMediaController> media;
};

TEST_F(KSMediaControllerBandTests, TheScreenSharingBandGoesThirtySecondsAfterTheLastUpdateWhileUnlocked) {
    share(true);
    EXPECT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
    // share() has already used up one second, so a full duration more lands past the band's end.
    RunLoop::advance(KSMediaController::kScreenSharingBandDuration);
    EXPECT_FALSE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
    EXPECT_FALSE(media->holdsScreenSharingStatusBarStyleOverride());

    // Sharing is still on although its band has gone, and an update brings the band back for a new
    // period. That gives the stop below a band to remove early.
    media->updateScreenSharingStatusBarStyleOverride();
    RunLoop::advance(1);
    ASSERT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
    share(false);
    EXPECT_FALSE(bandIsOn(KSMediaController::kScreenSharingStyleOverride)) << "sharing stopped: at once";
}

TEST_F(KSMediaControllerBandTests, WhileLockedTheScreenSharingBandStaysUntilTheUserIsBack) {
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    // Authentication is dropped before sharing starts, so the band begins its life in the locked
    // state.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    share(true);
    // Twice the duration passes, to show that the time limit does not apply while the user is
    // away.
    RunLoop::advance(2 * KSMediaController::kScreenSharingBandDuration);
    EXPECT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));

    // The user's return starts a full period: the band is still on 29 seconds later and off after
    // 31.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    RunLoop::advance(KSMediaController::kScreenSharingBandDuration - 1);
    EXPECT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride)) << "thirty seconds more";
    RunLoop::advance(2);
    EXPECT_FALSE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
}

// With a duration of 10 seconds the notices come at 0 and 9. At 18 the band is still on, though
// the first notice alone would have ended it at 10; at 20 it is off.
TEST_F(KSMediaControllerBandTests, AVideoAdapterShowsItsBandForTenSecondsAfterTheLastNotice) {
    const auto system = SystemNotificationCenter::sharedInstance();
    system->post(KSMediaController::kVideoOutAdapterConnectedNotification);
    RunLoop::advance(KSMediaController::kVideoOutBandDuration - 1);
    EXPECT_TRUE(bandIsOn(KSMediaController::kVideoOutStyleOverride));
    system->post(KSMediaController::kVideoOutAdapterConnectedNotification);
    RunLoop::advance(KSMediaController::kVideoOutBandDuration - 1);
    EXPECT_TRUE(bandIsOn(KSMediaController::kVideoOutStyleOverride)) << "the second notice started the time again";
    RunLoop::advance(2);
    EXPECT_FALSE(bandIsOn(KSMediaController::kVideoOutStyleOverride));
}

// The shell past start-up with Weatherly in front, which the now-playing
// service names as the application playing.
class KSMediaControllerNowPlayingTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        media = KSShellServices::current().statusBar().mediaController();
        weatherly = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
        ASSERT_NE(weatherly, nullptr);
        ASSERT_TRUE(KSTestLaunch(weatherly));
        // Launching takes simulated time, and the process id checked next is what the reports use
        // to name the application.
        RunLoop::advance(10);
        ASSERT_GT(weatherly->pid(), 0);
        service = SimulatedNowPlaying::sharedInstance();
    }
    // Replaces the service's whole state, so a field left out of the argument is reported as
    // missing and does not keep its earlier value. The short advance then delivers it to the
    // controller.
    void report(NowPlayingState state) {
        service->setState(state);
        RunLoop::advance(0.1);
    }
    int heard(const char* name) {
        return static_cast<int>(std::count(posted.begin(), posted.end(), name));
    }
    // The block keeps the bare pointer and not a copy of the text, so pass a string literal or
    // something else that outlives the fixture.
    void listen(const char* name) {
        tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [this, name](const Notification&) { posted.emplace_back(name); }));
    }
    // The blocks write to posted through this, so they must be gone before the fixture is
    // destroyed.
    void TearDown() override {
        for (const auto& token : tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }

    KSTestShell shell;
    std::shared_ptr<KSMediaController> media;
    std::shared_ptr<KSApplication> weatherly;
    std::shared_ptr<SimulatedNowPlaying> service;
    // Names of the notifications heard, in order of arrival and with repeats, which is what
    // heard() counts.
    std::vector<std::string> posted;
    std::vector<std::shared_ptr<Object>> tokens;
};

TEST_F(KSMediaControllerNowPlayingTests, TheControllerFollowsTheApplicationItsPlayingAndItsQueue) {
    listen("KSMediaNowPlayingAppChangedNotification");
    listen("KSMediaNowPlayingChangedNotification");
    // With 5 as the last number, a middle number of 0 means the first track and 5 the last. The
    // leading number is the repeat mode, without which neither is reported.
    report({weatherly->pid(), true, NowPlayingInfo{1, 0, 5}});
    EXPECT_EQ(heard("KSMediaNowPlayingAppChangedNotification"), 1);
    EXPECT_GE(heard("KSMediaNowPlayingChangedNotification"), 1);
    EXPECT_EQ(media->nowPlayingApplication(), weatherly);
    EXPECT_EQ(shell.application()->nowPlaying().nowPlayingProcessPID(), weatherly->pid());
    EXPECT_TRUE(media->isPlaying());
    EXPECT_TRUE(weatherly->process()->isNowPlayingWithAudio());
    ASSERT_TRUE(media->hasTrack());
    EXPECT_TRUE(media->isFirstTrack());
    EXPECT_FALSE(media->isLastTrack());

    report({weatherly->pid(), true, NowPlayingInfo{1, 5, 5}});
    EXPECT_FALSE(media->isFirstTrack());
    EXPECT_TRUE(media->isLastTrack());
    // Same position and count as in the first report, so the missing repeat mode alone turns
    // isFirstTrack() false.
    report({weatherly->pid(), true, NowPlayingInfo{std::nullopt, 0, 5}});
    EXPECT_FALSE(media->isFirstTrack()) << "no repeat mode: no queue data";
    EXPECT_FALSE(media->isLastTrack());

    // A paused application remains the now-playing one; what it loses is the playing-with-audio
    // mark on its process.
    report({weatherly->pid(), false, NowPlayingInfo{}});
    EXPECT_TRUE(media->isPaused());
    EXPECT_FALSE(weatherly->process()->isNowPlayingWithAudio());

    // An empty state lets go of the application. The notice count reaches just 2 because the
    // reports in between named the same process and so changed nothing.
    report({});
    EXPECT_EQ(media->nowPlayingApplication(), nullptr);
    EXPECT_EQ(shell.application()->nowPlaying().nowPlayingProcessPID(), 0);
    EXPECT_FALSE(media->hasTrack());
    EXPECT_EQ(heard("KSMediaNowPlayingAppChangedNotification"), 2);
}

TEST_F(KSMediaControllerNowPlayingTests, AProcessThatNoLongerExistsPlaysNothing) {
    // The report carries full track info, yet none of it may be kept when its process cannot be
    // found.
    report({999999, true, NowPlayingInfo{1, 0, 5}});
    EXPECT_EQ(shell.application()->nowPlaying().nowPlayingProcessPID(), 0);
    EXPECT_FALSE(media->hasTrack());
    EXPECT_EQ(media->nowPlayingApplication(), nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("not a running application").size(), 1u);
}

TEST_F(KSMediaControllerNowPlayingTests, ActivityStatusesBeginAndEndTheApplicationsActivity) {
    listen("KSMediaApplicationActivityDidBeginNotification");
    listen("KSMediaApplicationActivityDidEndNotification");
    // The order matters, as a notice depends on the state before it. Status 1 begins, 3 ends, 2
    // begins, 5 carries on, 4 ends and a missing status stays inactive, which makes two beginnings
    // and two ends.
    const struct {
        std::optional<std::int32_t> status;
        bool active;
    } cases[] = {{1, true}, {3, false}, {2, true}, {5, true}, {4, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        report({weatherly->pid(), true, std::nullopt, c.status});
        // The -1 merely labels the missing status in a failure message.
        EXPECT_EQ(media->isApplicationActivityActive(), c.active) << c.status.value_or(-1);
    }
    EXPECT_EQ(heard("KSMediaApplicationActivityDidBeginNotification"), 2);
    EXPECT_EQ(heard("KSMediaApplicationActivityDidEndNotification"), 2);
}

TEST_F(KSMediaControllerNowPlayingTests, CommandsReachTheNowPlayingApplicationByTheirNumbers) {
    EXPECT_FALSE(media->play()) << "nothing plays yet";
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Unable to send command 0 to now playing app.").size(), 1u);

    report({weatherly->pid(), false, NowPlayingInfo{}});
    // The argument's sign picks the command: changeTrack(1) sends 109, changeTrack(-1) sends 110,
    // and 0 has no direction, so it returns false and sends nothing. The lambdas capture nothing,
    // which lets them be stored as plain function pointers.
    const struct {
        bool (*send)(KSMediaController&);
        std::optional<std::uint32_t> command;
    } cases[] = {
        {[](KSMediaController& m) { return m.changeTrack(1); }, 109},
        {[](KSMediaController& m) { return m.changeTrack(-1); }, 110},
        {[](KSMediaController& m) { return m.changeTrack(0); }, std::nullopt},
        {[](KSMediaController& m) { return m.beginSeek(-1); }, 10},
        {[](KSMediaController& m) { return m.endSeek(1); }, 9},
        {[](KSMediaController& m) { return m.skipFifteenSeconds(-1); }, 18},
        {[](KSMediaController& m) { return m.toggleShuffle(); }, 6},
        {[](KSMediaController& m) { return m.addTrackToWishList(); }, 23},
    };
    for (const auto& c : cases) {
        const std::size_t before = service->commands().size();
        EXPECT_EQ(c.send(*media), c.command.has_value());
        // This must be a fatal check, because back() on an empty list is undefined; once one more
        // command is known to have arrived, there is a last element to read.
        ASSERT_EQ(service->commands().size(), before + (c.command ? 1 : 0));
        if (c.command) {
            EXPECT_EQ(service->commands().back(), std::make_pair(*c.command, weatherly->pid()));
        }
    }

    // A true result says that the command was sent. The playing state follows only when the
    // application's answer has come back, hence the advance.
    EXPECT_TRUE(media->play());
    RunLoop::advance(0.1);
    EXPECT_TRUE(media->isPlaying()) << "the application plays on command";
    EXPECT_TRUE(media->setPlaybackSpeed(2));
    // Speeds are recorded in a list of their own, apart from the numbered commands.
    EXPECT_EQ(service->playbackSpeeds(), std::vector<std::int32_t>{2});
}

TEST_F(KSMediaControllerNowPlayingTests, TheMusicApplicationAloneIsToldToResetItsPlaybackTimeout) {
    // Weatherly is running at this point, so an empty list also shows that the command is not
    // given to some other application instead.
    KSMediaController::sendResetPlaybackTimeoutCommand();
    EXPECT_TRUE(service->commands().empty()) << "the music application does not run";
    const auto music = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        KSApplicationController::kMusicApplicationBundleIdentifier);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(KSTestLaunch(music));
    RunLoop::advance(10);
    KSMediaController::sendResetPlaybackTimeoutCommand();
    ASSERT_EQ(service->commands().size(), 1u);
    // No now-playing report is made in this test: the music application gets command 116 because
    // its process runs, not because it is playing.
    EXPECT_EQ(service->commands().back(), std::make_pair(116u, music->pid()));
}

TEST(KSMediaControllerInfoTests, NoneOverNoneIsAChangeButEqualInfoIsNot) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    int heard = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSMediaNowPlayingChangedNotification", nullptr, nullptr, [&heard](const Notification&) { ++heard; });
    // Setting none twice posts two notices, while the dictionary posts one for its two calls,
    // which gives 3. Equality suppresses a notice only when there is info to compare.
    media->setNowPlayingInfo(std::nullopt);
    media->setNowPlayingInfo(std::nullopt);
    EXPECT_EQ(heard, 2);
    media->setNowPlayingInfo(Value::Dictionary{{"isFirstTrack", Value(1)}});
    media->setNowPlayingInfo(Value::Dictionary{{"isFirstTrack", Value(1)}});
    EXPECT_EQ(heard, 3);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(KSMediaControllerPolicyTests, BeforeSetUpIsDoneNoMediaCommandIsSent) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp()));
    const auto media = KSShellServices::current().statusBar().mediaController();
    // The set-up check comes ahead of the search for a now-playing application. That search would
    // have logged its failure, as it does in the commands test above, so the absence of a log
    // tells the two refusals apart.
    EXPECT_FALSE(media->play());
    EXPECT_FALSE(media->changeTrack(1));
    EXPECT_FALSE(media->setPlaybackSpeed(1));
    EXPECT_TRUE(SimulatedNowPlaying::sharedInstance()->commands().empty());
    EXPECT_TRUE(SimulatedNowPlaying::sharedInstance()->playbackSpeeds().empty());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Unable to send command").empty()) << "refused without a log";
}

namespace {

// Counts the media-volume change notices, with the last volume announced.
struct MediaVolumeNotices {
    // The observer captures this, so an instance has to stay where it was made; a copy would share
    // the token and remove the observer when destroyed.
    MediaVolumeNotices() {
        token = NotificationCenter::defaultCenter()->addObserverForName(
            "KSMediaVolumeChangedNotification", nullptr, nullptr, [this](const Notification& notification) {
                ++count;
                last = notification.userInfo()["KSMediaNewVolumeParameter"].doubleValue();
            });
    }
    ~MediaVolumeNotices() { NotificationCenter::defaultCenter()->removeObserver(token); }
    int count = 0;
    // Lies outside the range of volumes, so it cannot be mistaken for an announced silence of 0.
    double last = -1;
    std::shared_ptr<Object> token;
};

// One function serves both halves of a key stroke: down true is the press and false the release.
// The usage tells volume up from volume down, and both are on the consumer page.
std::shared_ptr<const RWSHIDEvent> volumeKey(std::uint32_t usage, bool down) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = kRWSHIDPageConsumer;
    fields.usage = usage;
    fields.down = down;
    return RWSHIDEvent::keyboardEvent(fields);
}

} // namespace

// The controller's own commits reach the audio system's media volume and do
// not come back as a change notice; a change made elsewhere does, for the
// media category and an explicit or route change only.
TEST(KSMediaControllerTests, OnlyMediaVolumeChangesMadeElsewhereAreAnnounced) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto audio = AudioSystemController::sharedInstance();
    const MediaVolumeNotices notices;
    media->setVolume(0.3f);
    media->setVolume(0.4f);
    RunLoop::advance(1);
    EXPECT_FLOAT_EQ(audio->volumeForCategory("Audio/Video"), 0.4f) << "one commit, of the last value";
    EXPECT_EQ(notices.count, 0) << "its own change does not echo";

    // Writing to the audio system directly stands for a change made elsewhere, so this one must be
    // announced, with its new value.
    audio->setVolumeForCategory(0.6f, "Audio/Video");
    RunLoop::advance(0.1);
    EXPECT_EQ(notices.count, 1);
    // The value travels as a double but began as a float, so it is narrowed again before the
    // comparison.
    EXPECT_FLOAT_EQ(static_cast<float>(notices.last), 0.6f);

    audio->setVolumeForCategory(0.2f, "Ringtone");
    RunLoop::advance(0.1);
    EXPECT_EQ(notices.count, 1) << "another category";

    audio->setFullMuted(true);
    RunLoop::advance(0.1);
    EXPECT_EQ(notices.count, 2) << "muting announces the silence";
    EXPECT_EQ(notices.last, 0.0);
    EXPECT_EQ(media->volume(), 0.0f);
    // The mute is lifted and its notice delivered while the observer is still registered.
    audio->setFullMuted(false);
    RunLoop::advance(0.1);
}

// The lock screen's media controls take the volume buttons as media-volume
// steps; on a tablet a held volume-down takes two steps, then the rest.
TEST(KSMediaControllerTests, AHeldVolumeDownOnATabletTakesTwoStepsThenTheWholeMediaVolume) {
    // The device class is set before the key goes down, since the two-steps-then-empty behaviour
    // belongs to tablets.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto audio = AudioSystemController::sharedInstance();
    audio->setVolumeForCategory(0.75f, "Audio/Video");
    const float step = KSShellServices::current().backlight().volumeControl()->volumeStepDown();
    // The press takes its first step at once, with no commit delay as after setVolume(). The
    // second comes 0.6 s later and the third within another 0.1 s. That third step goes straight
    // to 0, however much volume is left.
    media->handleVolumeEvent(volumeKey(KSVolumeButtonRepeater::kVolumeDecrementUsage, true));
    EXPECT_FLOAT_EQ(media->volume(), 0.75f - step);
    RunLoop::advance(0.59);
    EXPECT_FLOAT_EQ(media->volume(), 0.75f - step) << "the first repeat waits 0.6 s";
    RunLoop::advance(0.02);
    EXPECT_FLOAT_EQ(media->volume(), 0.75f - 2 * step);
    RunLoop::advance(0.1);
    EXPECT_EQ(media->volume(), 0.0f) << "the third step empties it";
    // The release ends the repeats, so the presses below start from a silent volume with no old
    // timer running.
    media->handleVolumeEvent(volumeKey(KSVolumeButtonRepeater::kVolumeDecrementUsage, false));

    // Pressed and released with no time between them, so the one step up is all that may happen in
    // the second that follows.
    media->handleVolumeEvent(volumeKey(KSVolumeButtonRepeater::kVolumeIncrementUsage, true));
    media->handleVolumeEvent(volumeKey(KSVolumeButtonRepeater::kVolumeIncrementUsage, false));
    RunLoop::advance(1);
    EXPECT_FLOAT_EQ(media->volume(), KSShellServices::current().backlight().volumeControl()->volumeStepUp())
        << "one step: the release stopped the repeats";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("KSMediaController -- volume increment down:1"));
}

// A route that takes no volume changes (a line-out adapter) leaves the
// buttons' steps to nothing but the ringer, and the media controller says so.
TEST(KSMediaControllerTests, ARouteWithoutVolumeControlTakesNoMediaSteps) {
    const auto audio = AudioSystemController::sharedInstance();
    audio->setActiveAudioCategory("MediaPlayback");
    audio->setCurrentRouteHasVolumeControl(false);
    EXPECT_FALSE(KSShellServices::current().statusBar().mediaController()->volumeControlIsAvailable());
    // The step is requested and then cancelled, so no repeat stays behind. The media volume must
    // still be the initial one.
    KSShellServices::current().backlight().volumeControl()->increaseVolume();
    KSShellServices::current().backlight().volumeControl()->cancelVolumeEvent();
    EXPECT_EQ(audio->volumeForCategory("Audio/Video"), AudioSystemController::kInitialVolume);
    // Availability follows the route as it is now: the same controller answers differently once
    // volume control returns.
    audio->setCurrentRouteHasVolumeControl(true);
    EXPECT_TRUE(KSShellServices::current().statusBar().mediaController()->volumeControlIsAvailable());
}

// Suppressing the HUD keeps the volume HUD away for the media volume alone,
// until the suppression ends.
TEST(KSMediaControllerTests, SuppressingTheHUDHidesItForTheMediaVolumeOnly) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto volume = KSShellServices::current().backlight().volumeControl();
    const std::string mediaCategory = AudioSystemController::kMediaVolumeCategory;
    media->setSuppressHUD(true);
    EXPECT_TRUE(media->suppressHUD());
    // The suppression shows up in the volume control as an always-hidden category. The ringtone is
    // checked beside it, because a HUD hidden for everything would pass the first check too.
    EXPECT_TRUE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, mediaCategory));
    EXPECT_FALSE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, "Ringtone"));
    media->setSuppressHUD(false);
    EXPECT_FALSE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, mediaCategory));
}
