/*
 * Drives a booted test shell with injected touches and stepped time to check how a moving lock
 * wallpaper plays, fades the lock screen texts, holds the idle timer, gives up its press
 * recognizer and turns into a still picture on unlock. The fixture replaces the configured still
 * wallpaper with a moving one, locks the device and stores the controller, view and player that
 * the tests share. Time is stepped with RunLoop::advance, so the order and length of those steps
 * decide which state each expectation sees.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "lock/KSShimraWallpaperController.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWallpaperDefaults.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKGlintyStringView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Looked up by its exact text among the backlight controller's reasons, so it has to match the
// string registered there or idleTimerHeld() reads false.
constexpr const char* kIdleTimerReason = "KSLockScreenPlayingShimraIdleTimerDisabledReason";
constexpr double kClip = KSWallpaperController::kShimraPlaybackDuration;

// The older lock screen (cover pages off) over a lock wallpaper that is a
// moving photo, locked on its main page.
class KSLockScreenShimraWallpaperTests : public testing::Test {
public:
    // The order matters: the moving configuration is in place before the lock, and the view and
    // player are fetched after it. A failed ASSERT here ends the setup, and gtest then skips the
    // test body.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        manager = KSShellServices::current().lock().lockScreenManager();
        controller = std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(controller);
        wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        const auto configurations = wallpaper->wallpaperConfigurationManager();
        const auto still = configurations->wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen);
        // The moving configuration below borrows this picture and its options, so there is nothing
        // to build it from without them.
        ASSERT_TRUE(still && still->wallpaperImage());
        KSFWallpaperOptions options = still->wallpaperOptions();
        options.hasVideo = true;
        auto moving = std::make_shared<KSFWallpaperConfiguration>(KSFWallpaperTypeShimra, still->wallpaperImage(), options);
        moving->setVideoURL("file:///var/mobile/Media/clip.mov");
        configurations->setWallpaperConfigurationForLocations(moving, KSFWallpaperLocationLockScreen);
        RunLoop::advance(1);

        KSUserAuthenticationController::sharedInstance()->setPasscode("135790");
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        // Confirms that the controller fetched before locking is the one now showing; otherwise
        // the tests would inspect a screen that isn't up.
        ASSERT_EQ(KSWorkspaceActiveAlert(), controller);
        // Starts the tests away from the passcode page, where the press recognizer is withheld.
        controller->setPasscodeLockVisibleAnimated(false, false);
        view = controller->lockScreenViewIfLoaded();
        ASSERT_TRUE(view);
        player = wallpaper->shimraWallpaperView();
        ASSERT_TRUE(player) << "the lock wallpaper plays";
    }

    // A finger down in the middle of the moving photo's stretch, held past the press time.
    long press() {
        // Returns the touch's identifier, which the caller hands to lift(). If no touch starts,
        // the expectation fails but the test goes on with 0. The half second spent here counts
        // towards the caller's timings.
        const Rect zone = view->shimraGestureZone();
        const auto finger = RWSTouchInjector::sharedInstance()->touchDown({zone.midX(), zone.midY()});
        EXPECT_TRUE(finger);
        RunLoop::advance(0.5);
        return finger.value_or(0);
    }
    static void lift(long finger) {
        EXPECT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(finger));
        // Kept tiny so that hardly any of the settle time is used up before the caller's own
        // steps.
        RunLoop::advance(0.01);
    }
    // The slide-to-unlock view stands in for all the texts. The exact comparison with 0 means a
    // fade still under way counts as not faded.
    bool contentFaded() const { return view->slideToUnlock().slideToUnlockView()->alpha() == 0; }
    static bool idleTimerHeld() {
        return KSShellServices::current().backlight().backlightController()->idleTimerDisabledReasons().count(
                   kIdleTimerReason) > 0;
    }

    // Declared first so that it is destroyed last, after the pointers below have let go of their
    // objects.
    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSWallpaperController> wallpaper;
    std::shared_ptr<KSLockScreenView> view;
    std::shared_ptr<KSFShimraWallpaperView> player;
};

} // namespace

TEST_F(KSLockScreenShimraWallpaperTests, APressPlaysTheClipFadingTheTextsAndHoldingTheIdleTimerTillItEnds) {
    EXPECT_EQ(view->shimraGestureRecognizer(), player->shimraGestureRecognizer());
    const auto defaults = KSShellServices::current().base().localDefaults()->wallpaperDefaults();
    // Read before the press so that the check is on the increase, whatever the stored count was.
    const std::int64_t plays = defaults->shimraWallpaperPlayCount();

    const long finger = press();
    EXPECT_EQ(player->shimraPlaybackState(), KSFShimraWallpaperView::Playing);
    EXPECT_TRUE(controller->shimraWallpaper().playerIsInteracting());
    EXPECT_TRUE(idleTimerHeld());
    RunLoop::advance(KSLockScreenViewController::kShimraFadeDuration);
    EXPECT_TRUE(contentFaded());
    EXPECT_FALSE(view->scrollView()->isScrollEnabled()) << "the pages stand still while it plays";
    EXPECT_EQ(defaults->shimraWallpaperPlayCount(), plays + 1);

    // Letting go and pressing again within the settle time keeps the texts faded.
    lift(finger);
    // The finger is up for about 0.21 seconds in all, 0.01 from lift() and 0.2 here.
    RunLoop::advance(0.2);
    const long again = press();
    // Runs past the moment the first release would have settled, so the texts would be coming back
    // by now had the second press not cancelled that.
    RunLoop::advance(KSShimraWallpaperController::kNotPlayingDelay);
    EXPECT_TRUE(contentFaded());
    lift(again);
    // Let go for good: the texts come back after the settle time.
    RunLoop::advance(KSShimraWallpaperController::kNotPlayingDelay + KSLockScreenViewController::kShimraFadeDuration);
    EXPECT_FALSE(contentFaded());
    EXPECT_TRUE(idleTimerHeld()) << "the clip still plays";

    // Part of the clip has already played, so a full clip length is sure to step past its end.
    RunLoop::advance(kClip);
    EXPECT_EQ(player->shimraPlaybackState(), KSFShimraWallpaperView::NotPlaying);
    EXPECT_FALSE(idleTimerHeld());
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
}

// Disabling is tracked as a set of named reasons, not one flag. Here it goes from passcodePage, to
// both, to KSLostMode alone, to empty, and only the empty set gives the recognizer back.
TEST_F(KSLockScreenShimraWallpaperTests, ThePressRecognizerComesBackOnlyWhenTheLastRequesterLetsGo) {
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    RunLoop::advance(0.5);
    EXPECT_EQ(controller->shimraWallpaper().gestureDisabledReasons(), std::set<std::string>{"passcodePage"});
    EXPECT_EQ(view->shimraGestureRecognizer(), nullptr) << "no press on the passcode page";

    // Lost mode begins before the passcode page is left so that the two reasons overlap; leaving
    // the page must then remove only its own.
    controller->prepareToEnterLostMode();
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    RunLoop::advance(0.5);
    EXPECT_EQ(controller->shimraWallpaper().gestureDisabledReasons(), std::set<std::string>{"KSLostMode"});
    EXPECT_EQ(view->shimraGestureRecognizer(), nullptr) << "lost mode still holds it";

    controller->noteExitingLostMode();
    // No time is stepped after lost mode ends, so the recognizer has to be back as soon as the
    // call returns.
    EXPECT_TRUE(controller->shimraWallpaper().gestureDisabledReasons().empty());
    EXPECT_EQ(view->shimraGestureRecognizer(), player->shimraGestureRecognizer());

    // Releasing a requester that holds nothing changes nothing; an unnamed one is a programming error.
    controller->shimraWallpaper().setGestureDisabledForRequester(false, "somebody");
    EXPECT_EQ(view->shimraGestureRecognizer(), player->shimraGestureRecognizer());
    EXPECT_THROW(
        controller->shimraWallpaper().setGestureDisabledForRequester(true, ""),
        InternalInconsistencyException);
}

TEST_F(KSLockScreenShimraWallpaperTests, APressNeverBeginsOverAnOverlay) {
    const auto recognizer = player->shimraGestureRecognizer();
    // The baseline: the same question is answered yes before the overlay, so the later no is due
    // to the overlay.
    EXPECT_TRUE(controller->shimraWallpaper().gestureRecognizerShouldBegin(recognizer));
    const auto information = std::make_shared<KSLockOverlayContext>(std::make_shared<KSLockOverlayViewController>(), 5);
    controller->addOverlayTransitionIfNecessaryAnimatedCompletion(information, true, false, nullptr);
    EXPECT_FALSE(controller->shimraWallpaper().gestureRecognizerShouldBegin(recognizer));
}

TEST_F(KSLockScreenShimraWallpaperTests, UnlockingWhileTheClipPlaysSwitchesToTheStillPictureWhenItEnds) {
    const long finger = press();
    lift(finger);
    // Playback outlasts the finger. Without a running clip, the unlock below would have nothing to
    // wait for.
    ASSERT_EQ(player->shimraPlaybackState(), KSFShimraWallpaperView::Playing);
    // Unlocking mid-clip only marks the switch as pending; the mode stays interactive until
    // playback finishes.
    controller->shimraWallpaper().prepareForUnlockedMode();
    EXPECT_TRUE(controller->shimraWallpaper().shouldTransitionToStillWhenPlaybackFinishes());
    EXPECT_EQ(wallpaper->shimraWallpaperMode(), KSWallpaperController::kShimraModeInteractive)
        << "the wallpaper finishes its clip";
    RunLoop::advance(kClip);
    EXPECT_EQ(wallpaper->shimraWallpaperMode(), KSWallpaperController::kShimraModeStill);
    EXPECT_FALSE(player->shimraGestureRecognizer()->isEnabled());

    // Locking again undoes all of it at once: the pending mark is cleared, the mode is interactive
    // and the recognizer is enabled, with no time stepped.
    controller->shimraWallpaper().prepareForLockedMode();
    EXPECT_FALSE(controller->shimraWallpaper().shouldTransitionToStillWhenPlaybackFinishes());
    EXPECT_EQ(wallpaper->shimraWallpaperMode(), KSWallpaperController::kShimraModeInteractive);
    EXPECT_TRUE(player->shimraGestureRecognizer()->isEnabled());
}
