/*
 * Drives the now playing controls on a locked cover inside a fully booted test shell. Button
 * presses and touches are given to the shell as text commands, so a tap takes the whole path from
 * the screen through the control to the simulated player. The tests then read the player's command
 * log and state, and check that the controls follow them. Each step is followed by some run loop
 * time, because its effects arrive later.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNowPlayingController.h"
#include "cover/KSFoyerViewController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "kestrineuiservices/MPULockScreenMediaControlsViewController.h"
#include "simulator/SimulatedNowPlaying.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Music plays, and the phone is locked with the cover and lit again by a home press.
class KSFoyerNowPlayingInTheShellTests : public testing::Test {
protected:
    // The steps build on each other: the app is launched before it is named as playing, and music
    // plays before the phone is locked, so the cover has controls to show. A failed ASSERT leaves
    // SetUp, and GoogleTest then skips the test body, so no test runs with controls unset.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        const auto music =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kMusic);
        ASSERT_TRUE(music);
        ASSERT_TRUE(KSTestLaunch(music));
        RunLoop::advance(5);
        shell.perform(std::string("now-playing ") + kMusic);
        shell.perform("press lock");
        RunLoop::advance(1);
        // Lights the screen without unlocking the phone.
        shell.perform("press home");
        RunLoop::advance(2);
        const auto cover = KSShellServices::current().lock().lockScreenManager()->foyerViewController();
        ASSERT_TRUE(cover);
        const auto content = cover->pages().mainPageViewController()->contentViewController();
        ASSERT_TRUE(content);
        ASSERT_TRUE(content->isShowingMediaControls());
        controls = content->nowPlayingController()->controlsViewController()->mediaControlsViewController();
        ASSERT_TRUE(controls->isViewLoaded());
    }

    // A finger taps the middle of the control, as a person does.
    void tap(const std::shared_ptr<TKView>& control) {
        // Touches are given in window coordinates, so the control's bounds are converted out of
        // its own space first. Each middle is rounded to a whole number; 160.5 becomes 161.
        const Rect frame = control->convertRectToView(control->bounds(), nullptr);
        shell.perform("touch " + std::to_string(std::lround(frame.midX())) + " " +
                      std::to_string(std::lround(frame.midY())));
        RunLoop::advance(0.5);
    }

    // Counts one kind of command in the log of a shared player object. The log may already hold
    // entries, so tests compare the count before and after a tap and don't expect a fixed total.
    static std::size_t commandsTaken(std::uint32_t command) {
        const auto& commands = SimulatedNowPlaying::sharedInstance()->commands();
        return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(),
                                                      [&](const auto& taken) { return taken.first == command; }));
    }

    static constexpr const char* kMusic = "com.orvane.Music";
    KSTestShell shell;
    std::shared_ptr<MPULockScreenMediaControlsViewController> controls;
};

} // namespace

TEST_F(KSFoyerNowPlayingInTheShellTests, TheControlsNameWhatPlaysAndItsArtworkIsDrawn) {
    EXPECT_EQ(controls->titleLabel()->text(), "Music");
    EXPECT_TRUE(controls->playPauseButton()->showsPause()) << "while it plays the button pauses";
    // A view can be loaded without being shown; having a window proves that it is part of what is
    // on screen.
    EXPECT_TRUE(controls->view()->window());
    EXPECT_TRUE(controls->artworkView()->image()) << "the artwork is a picture, not an empty box";
    EXPECT_TRUE(controls->artworkView()->window());
}

TEST_F(KSFoyerNowPlayingInTheShellTests, TappingTheControlsCommandsThePlayerAndTheButtonFollowsIt) {
    const std::size_t toggles = commandsTaken(MPULockScreenMediaControlsViewController::kCommandTogglePlayPause);
    tap(controls->playPauseButton());
    EXPECT_EQ(commandsTaken(MPULockScreenMediaControlsViewController::kCommandTogglePlayPause), toggles + 1);
    // The player's state and the button are checked separately, since the button could change its
    // look without the command having taken effect.
    EXPECT_FALSE(SimulatedNowPlaying::sharedInstance()->state().applicationIsPlaying);
    EXPECT_FALSE(controls->playPauseButton()->showsPause()) << "paused, the button plays";

    const std::size_t nexts = commandsTaken(MPULockScreenMediaControlsViewController::kCommandNextTrack);
    const std::size_t previous = commandsTaken(MPULockScreenMediaControlsViewController::kCommandPreviousTrack);
    tap(controls->nextTrackButton());
    tap(controls->previousTrackButton());
    EXPECT_EQ(commandsTaken(MPULockScreenMediaControlsViewController::kCommandNextTrack), nexts + 1);
    EXPECT_EQ(commandsTaken(MPULockScreenMediaControlsViewController::kCommandPreviousTrack), previous + 1);
    // Checked after all three taps, so none of them may unlock the phone.
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked())
        << "the controls work on the locked cover";
}

TEST_F(KSFoyerNowPlayingInTheShellTests, TheControlsStopFollowingWhileTheScreenIsDark) {
    EXPECT_TRUE(controls->isFollowingNowPlaying());
    shell.perform("press lock");
    RunLoop::advance(1);
    // Following has to stop with the screen dark and start again on the same controller once the
    // home press lights it, without the controls being built anew.
    EXPECT_FALSE(controls->isFollowingNowPlaying());
    shell.perform("press home");
    RunLoop::advance(2);
    EXPECT_TRUE(controls->isFollowingNowPlaying());
}
