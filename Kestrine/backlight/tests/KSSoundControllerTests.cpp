/*
 * Plays each kind of sound through the shell's sound controller and follows it by three signs:
 * isPlaying, the sound's completion and the begin and finish calls to an observer. System sounds,
 * media sounds and tone alerts are tracked until they end, are replaced or are stopped, while
 * feedback is played and forgotten. Starting a sound returns false when it is refused, and the
 * tests check that a refusal leaves other playback alone. The last test covers the separate
 * question of whether the ringer state allows vibration.
 */
#include "backlight/KSSoundController.h"
#include "base/KSShellServices.h"

#include "backlight/KSSoundPreferences.h"
#include "statusbar/KSMediaController.h"

#include "audio/AudioPlayerController.h"
#include "audio/SystemSoundServices.h"
#include "audio/TonesAndVibrationsService.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "toolkit/TKFeedbackEventBehavior.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Hears every begin and end, and may start a sound when one ends.
class RecordingObserver final : public KSSoundControllerObserver {
public:
    void soundDidBeginPlaying(const std::shared_ptr<KSUISound>& sound) override {
        // The sound type is written as its number, so the expected strings depend on the order of
        // the enumerators; system sounds come out as 0.
        events.push_back("begin " + std::to_string(static_cast<int>(sound->soundType())));
    }
    void soundDidFinishPlaying(const std::shared_ptr<KSUISound>& sound) override {
        events.push_back("finish " + std::to_string(static_cast<int>(sound->soundType())));
        if (onFinish) {
            // Emptied before it is called, so the action runs for one finish only. A sound started
            // inside it may finish later without setting it off again.
            auto action = std::exchange(onFinish, nullptr);
            action();
        }
    }
    std::vector<std::string> events;
    std::function<void()> onFinish;
};

// The content is no real audio; the tests need a path that exists. The stream is a temporary, so
// the file is closed before the path is returned.
std::string makeFile(const std::string& name) {
    const std::string path = FileManager::join(FileManager::homeDirectory(), name);
    std::ofstream(path) << "sound";
    return path;
}

std::shared_ptr<KSUISound> song(const std::string& path) {
    auto sound = std::make_shared<KSUISound>(KSUISoundType::Song);
    sound->setSongPath(path);
    return sound;
}

class KSSoundControllerTests : public ::testing::Test {
protected:
    // Added before the test body, so the observer hears the first begin.
    void SetUp() override { controller->addObserver(observer); }

    std::shared_ptr<KSSoundController> controller = KSShellServices::current().backlight().soundController();
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

TEST_F(KSSoundControllerTests, ASystemSoundPlaysUntilItEndsAndRunsItsCompletionOnce) {
    const auto click = KSUISound::soundWithSystemSoundID(1100);
    int completions = 0;
    EXPECT_TRUE(
        controller->playSoundEnvironmentsCompletion(click, KSSoundEnvironmentDevice, [&] { ++completions; }));
    EXPECT_TRUE(controller->isPlaying(click));
    // Just past the length of a system sound, so its natural end is what clears it.
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    EXPECT_FALSE(controller->isPlaying(click));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"begin 0", "finish 0"}));
}

TEST_F(KSSoundControllerTests, PlayingASoundAgainRestartsIt) {
    const auto click = KSUISound::soundWithSystemSoundID(1100);
    controller->playSoundWithDefaultEnvironment(click);
    RunLoop::advance(0.5);
    controller->playSoundWithDefaultEnvironment(click);
    // The second play ends the first run before it begins its own, which is why a finish stands
    // between the two begins.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"begin 0", "finish 0", "begin 0"}));
    // Now 1.1 s after the first start but 0.6 s into the second, so the sound is still playing
    // only if its time was counted afresh.
    RunLoop::advance(0.6);
    EXPECT_TRUE(controller->isPlaying(click));
}

TEST_F(KSSoundControllerTests, AVibrationWithoutASoundPlaysTheVibrateOnlyID) {
    // ID 0 names no sound, so the pattern set below is all there is to play. The same ID without a
    // pattern is refused at the end of the test.
    auto buzz = KSUISound::soundWithSystemSoundID(0);
    buzz->setVibrationPattern(Value::array({1, 2}));
    auto missing = KSUISound::soundWithSystemSoundID(1007);
    missing->setSongPath(std::string("/nowhere/alert.caf"));
    ASSERT_TRUE(controller->playSoundWithDefaultEnvironment(buzz));
    ASSERT_TRUE(controller->playSoundWithDefaultEnvironment(missing));
    EXPECT_EQ(buzz->_resolvedSystemSoundID(), kSystemSoundIDVibrate);
    // A file that is not there falls back to the sound's own ID.
    EXPECT_EQ(missing->_resolvedSystemSoundID(), 1007u);
    EXPECT_FALSE(controller->playSoundWithDefaultEnvironment(KSUISound::soundWithSystemSoundID(0)));
}

TEST_F(KSSoundControllerTests, OnlyTheAllowedEnvironmentPlays) {
    const auto click = KSUISound::soundWithSystemSoundID(1100);
    // The completion fails the test if it runs, so a refused sound must not call it.
    EXPECT_FALSE(controller->playSoundEnvironmentsCompletion(click, KSSoundEnvironmentCar, [] { FAIL(); }));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "KSSoundController: not playing sound - environments=2 allowed=1 -> " + click->description()));
    // The environments are a bit mask, and one bit in common with the allowed mask is enough. The
    // car alone is 2 against an allowed 1 and shares none; with the device added it does.
    EXPECT_TRUE(controller->playSoundEnvironmentsCompletion(
        click, KSSoundEnvironmentDevice | KSSoundEnvironmentCar, nullptr));
    EXPECT_FALSE(controller->playSoundWithDefaultEnvironment(nullptr));
}

TEST_F(KSSoundControllerTests, ANewMediaSoundEndsThePreviousOne) {
    const auto first = song(makeFile("first.m4a"));
    bool firstDone = false;
    ASSERT_TRUE(controller->playSoundEnvironmentsCompletion(first, KSSoundEnvironmentDevice,
                                                            [&] { firstDone = true; }));
    auto ringtone = std::make_shared<KSUISound>(KSUISoundType::Ringtone);
    // No tone has this name, yet the ringtone is still accepted and takes over from the song.
    ringtone->setRingtoneName(std::string("unknown-tone"));
    EXPECT_TRUE(controller->playSoundWithDefaultEnvironment(ringtone));
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(controller->isPlaying(first));
    EXPECT_TRUE(controller->isPlaying(ringtone));
    // A song whose file is missing is refused before the current media sound is ended, so the
    // ringtone goes on.
    EXPECT_FALSE(controller->playSoundWithDefaultEnvironment(song("/nowhere/song.m4a")));
    EXPECT_TRUE(controller->isPlaying(ringtone));
}

TEST_F(KSSoundControllerTests, AMediaSoundEndsWithItsQueueOrItsMaximumDuration) {
    const auto once = song(makeFile("once.m4a"));
    controller->playSoundWithDefaultEnvironment(once);
    RunLoop::advance(AudioPlayerItem::kDefaultDuration + 0.1);
    EXPECT_FALSE(controller->isPlaying(once));

    auto looping = song(makeFile("loop.m4a"));
    // Repeating keeps the song from ending with its queue, which leaves the maximum duration to
    // stop it. It is checked at 29.9 s and again at 30.1 s, on either side of the limit of 30.
    looping->setRepeating(true);
    looping->setMaxDuration(30);
    controller->playSoundWithDefaultEnvironment(looping);
    RunLoop::advance(29.9);
    EXPECT_TRUE(controller->isPlaying(looping));
    RunLoop::advance(0.2);
    EXPECT_FALSE(controller->isPlaying(looping));
}

TEST_F(KSSoundControllerTests, ToneAlertsPlayAndAFailedOneIsCleanedUp) {
    TonesAndVibrationsService::sharedInstance()->registerToneWithFilePath("chime", makeFile("chime.m4r"));
    auto chime = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
    chime->setAlertConfiguration(Value{{"toneIdentifier", "chime"}});
    auto unknown = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
    unknown->setAlertConfiguration(Value{{"toneIdentifier", "missing"}});
    // Without an alert configuration the sound is refused at once. An unknown tone identifier, by
    // contrast, is accepted and fails only when the run loop runs.
    EXPECT_FALSE(
        controller->playSoundWithDefaultEnvironment(std::make_shared<KSUISound>(KSUISoundType::ToneAlert)));
    EXPECT_TRUE(controller->playSoundWithDefaultEnvironment(chime));
    EXPECT_TRUE(controller->playSoundWithDefaultEnvironment(unknown));
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->isPlaying(unknown));
    // The failed alert must take only itself away, not the one that was playing beside it.
    EXPECT_TRUE(controller->isPlaying(chime));
    RunLoop::advance(ToneAlert::kPlaybackDuration + 0.1);
    EXPECT_FALSE(controller->isPlayingAnySound());
}

TEST_F(KSSoundControllerTests, FeedbackIsFireAndForget) {
    const auto lock = KSUISound::soundWithFeedbackEventType(1002);
    EXPECT_TRUE(controller->playSoundWithDefaultEnvironment(lock));
    // Accepted but never tracked, so there is nothing to stop, and the volume button finds nothing
    // to act on either.
    EXPECT_FALSE(controller->isPlaying(lock));
    EXPECT_FALSE(controller->stopSound(lock));
    EXPECT_EQ(TKFeedbackEventBehavior::sharedInstance()->playedEvents(), (std::vector<std::int64_t>{1002}));
    EXPECT_FALSE(controller->handleVolumeButtonDownEvent());
}

TEST_F(KSSoundControllerTests, AVolumePressStopsEverythingBeforeAnyObserverRuns) {
    TonesAndVibrationsService::sharedInstance()->registerToneWithFilePath("chime", makeFile("chime.m4r"));
    auto chime = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
    chime->setAlertConfiguration(Value{{"toneIdentifier", "chime"}});
    const auto click = KSUISound::soundWithSystemSoundID(1100);
    const auto music = song(makeFile("music.m4a"));
    // One sound of each tracked kind, all playing together, since a system sound, a media sound
    // and a tone alert do not replace one another.
    for (const auto& sound : {click, music, chime}) {
        controller->playSoundWithDefaultEnvironment(sound);
    }
    // Drops the three begins, so that the list holds only what the volume press causes.
    observer->events.clear();
    const auto next = KSUISound::soundWithSystemSoundID(1200);
    bool othersGoneWhenNextStarted = false;
    // Runs inside the first finish call. If the controller told its observers about each sound as
    // it stopped it, the others would still be playing at this point; the new sound must also
    // survive the rest of the round.
    observer->onFinish = [&] {
        othersGoneWhenNextStarted = !controller->isPlayingAnySound();
        controller->playSoundWithDefaultEnvironment(next);
    };
    EXPECT_TRUE(controller->handleVolumeButtonDownEvent());
    EXPECT_TRUE(othersGoneWhenNextStarted);
    EXPECT_TRUE(controller->isPlaying(next));
    // The new sound's begin comes right after the first finish, and the two finishes still owed
    // follow it.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"finish 0", "begin 0", "finish 4", "finish 3"}));
}

TEST_F(KSSoundControllerTests, MutingTheRingerStopsAnAlertTone) {
    TonesAndVibrationsService::sharedInstance()->registerToneWithFilePath("chime", makeFile("chime.m4r"));
    auto chime = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
    chime->setAlertConfiguration(Value{{"toneIdentifier", "chime"}});
    controller->playSoundWithDefaultEnvironment(chime);
    // The alert is checked without advancing the run loop, so muting must stop it within this
    // call.
    KSShellServices::current().statusBar().mediaController()->setRingerMuted(true);
    EXPECT_FALSE(controller->isPlaying(chime));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Ringer was muted."));
}

TEST(KSSoundPreferences, VibrationFollowsTheRingerStateExceptForEmergencies) {
    const auto domain = UserDefaults::forDomain(KSDefaultsDomain);
    // The two settings are given opposite values, so the answer shows which one was read: true
    // while the ringer is on, false once it is muted. The emergency category gives true even then.
    domain->setObjectForKey(false, "vibrateWhenSilent");
    domain->setObjectForKey(true, "vibrateWhenRinging");
    EXPECT_TRUE(KSSoundPreferences::shouldVibrateForCurrentRingerState());
    KSShellServices::current().statusBar().mediaController()->setRingerMuted(true);
    EXPECT_FALSE(KSSoundPreferences::shouldVibrateForCurrentRingerState());
    EXPECT_TRUE(KSSoundPreferences::shouldVibrateForCurrentRingerStateWithAudioCategory(
        std::string("EmergencyAlert")));
}

} // namespace
