/*
 * Plays, pauses and disables media under a now-playing controller and checks both the state it
 * answers and the list of states its delegate heard. The fixture puts the controller on the
 * shell's own media controller, so the tests mostly change the media and let the controller
 * follow. RunLoop::advance moves the time on, which lets a pause of 480 seconds run out inside a
 * test.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenNowPlayingController.h"

#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingDelegate final : public KSLockScreenNowPlayingControllerDelegate {
public:
    void nowPlayingControllerDidChangeToState(KSLockScreenNowPlayingController&, std::int64_t state) override {
        states.push_back(state);
    }
    std::vector<std::int64_t> states;
};

class KSLockScreenNowPlayingControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The delegate goes in before enabling, so a state reported by the enabling itself would
        // be recorded as well.
        controller->setDelegate(delegate);
        controller->setEnabled(true);
    }

    std::shared_ptr<KSMediaController> media = KSShellServices::current().statusBar().mediaController();
    std::shared_ptr<KSLockScreenNowPlayingController> controller =
        std::make_shared<KSLockScreenNowPlayingController>(media);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

constexpr auto kNone = KSLockScreenNowPlayingController::kStateNone;
constexpr auto kPaused = KSLockScreenNowPlayingController::kStatePaused;
constexpr auto kPlaying = KSLockScreenNowPlayingController::kStatePlaying;

} // namespace

TEST_F(KSLockScreenNowPlayingControllerTests, PausedMediaKeepsTheControlsFor480SecondsWithoutFurtherNotices) {
    EXPECT_EQ(controller->currentState(), kNone);
    media->setPlaying(true);
    EXPECT_EQ(controller->currentState(), kPlaying);
    EXPECT_TRUE(controller->isNowPlayingActive());
    media->setPlaying(false);
    EXPECT_EQ(controller->currentState(), kPaused);
    // The state still holds 479 s into the pause; two seconds more make 481, past the limit.
    RunLoop::advance(KSLockScreenNowPlayingController::kPausedStateDuration - 1);
    EXPECT_EQ(controller->currentState(), kPaused);
    RunLoop::advance(2);
    EXPECT_EQ(controller->currentState(), kNone);
    EXPECT_EQ(delegate->states, (std::vector<std::int64_t>{kPlaying, kPaused, kNone}));
}

TEST_F(KSLockScreenNowPlayingControllerTests, MediaPausedLongerAgoThanThePeriodShowsNoControls) {
    media->setPlaying(true);
    media->setPlaying(false);
    // Disabled during the wait, the controller must judge by the age of the last activity when it
    // is enabled again.
    controller->setEnabled(false);
    RunLoop::advance(KSLockScreenNowPlayingController::kPausedStateDuration + 1);
    controller->setEnabled(true);
    EXPECT_EQ(controller->currentState(), kNone) << "the last activity is 481 s old";

    // The application's activity counts as playing, and is itself activity.
    media->setApplicationActivityActive(true);
    EXPECT_EQ(controller->currentState(), kPlaying);
    media->setApplicationActivityActive(false);
    EXPECT_EQ(controller->currentState(), kPaused);
}

TEST_F(KSLockScreenNowPlayingControllerTests, TheSettingForcesPlayingAndDisablingReportsNone) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    settings->showNowPlaying = true;
    controller->settingsChangedValueForKey(settings, "showNowPlaying");
    EXPECT_EQ(controller->currentState(), kPlaying) << "nothing plays, the setting forces it";

    controller->setEnabled(false);
    EXPECT_EQ(controller->currentState(), kNone);
    controller->setEnabled(true);
    EXPECT_EQ(delegate->states, (std::vector<std::int64_t>{kPlaying, kNone, kPlaying}));
    // The settings object belongs to the shell services and not to the fixture, so the flag is put
    // back by hand.
    settings->showNowPlaying = false;
}

TEST_F(KSLockScreenNowPlayingControllerTests, ANoticeThatKeepsThePauseDoesNotRestartItsTimer) {
    media->setPlaying(true);
    media->setPlaying(false);
    RunLoop::advance(300);
    media->setApplicationActivityActive(false); // no change: nothing is posted
    // A null settings object and an unrelated key still make the controller look at its state
    // again. If that restarted the timer, only 181 s would have run at the end and the state would
    // still be paused; counted from the pause it is 300 + 181 = 481 s.
    controller->settingsChangedValueForKey(nullptr, "any");
    EXPECT_EQ(controller->currentState(), kPaused);
    RunLoop::advance(181);
    EXPECT_EQ(controller->currentState(), kNone) << "480 s after the pause began";
}
