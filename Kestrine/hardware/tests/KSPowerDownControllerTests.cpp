/*
 * Follows the power-down screen from its appearance to the ways it ends: a cancel, a completed
 * slide, thirty idle seconds, a lock of the device or a direct powerDown. The fixture boots a
 * shell, brings the screen up through application->powerDown() and keeps the controller it finds
 * as the active alert, so its tests start with the screen frontmost. They advance the run loop to
 * let fades and timers run, then read the workspace's alerts, the analytics counters and the
 * restart manager. The last test boots its own shell, left locked under the older lock screen.
 */
#include "base/KSShellServices.h"
#include "hardware/KSPowerDownController.h"

#include "base/KSDefaults.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "hardware/KSShapeView.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"

#include <fmt/format.h>
#include "welkin/WKSystemServiceExit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The shell past its start-up, unlocked, with the power-down screen up.
class KSPowerDownControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The replacement exit function only records the status, so a test can carry on after the
        // shell has asked to exit and look at what it asked for.
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        // Must be read before the screen is shown, because showing it raises this count by one.
        shownBefore =
            AnalyticsCounters::sharedInstance()->valueForScalarKey(KSPowerDownController::kActivatedCountKey);
        application->powerDown().showPowerDownAlert();
        RunLoop::runUntilIdle();
        // If some other kind of alert were active the cast would give null, and the assertion
        // below would stop the test here.
        controller = std::dynamic_pointer_cast<KSPowerDownController>(KSWorkspaceActiveAlert());
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(application->powerDown().isPowerDownAlertFrontmost());
    }

    static std::vector<double> shownDurations() {
        return AnalyticsCounters::sharedInstance()->valuesForDistributionKey(
            KSPowerDownController::kActivatedDurationKey);
    }

    // Declared first and therefore destroyed after application and controller, which release their
    // references while the shell still exists.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSPowerDownController> controller;
    std::int64_t shownBefore = 0;
    std::vector<int> exitStatuses;
};

TEST_F(KSPowerDownControllerTests, IsUpTranslucentWithoutBannersAndCountsItsShownTime) {
    EXPECT_EQ(controller->delegate().get(), &application->powerDown());
    EXPECT_TRUE(controller->suppressesBanners());
    EXPECT_TRUE(controller->hasTranslucentBackground());
    EXPECT_DOUBLE_EQ(controller->longPressDurationForHomeButton(), 5);
    EXPECT_EQ(
        AnalyticsCounters::sharedInstance()->valueForScalarKey(KSPowerDownController::kActivatedCountKey),
        shownBefore + 1);

    const std::size_t durationsBefore = shownDurations().size();
    RunLoop::advance(4);
    controller->cancel();
    RunLoop::advance(1);
    EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_FALSE(KSWorkspaceContainsAlert(controller));
    ASSERT_EQ(shownDurations().size(), durationsBefore + 1);
    // The duration is recorded when the fade-out ends and not when cancel is called: 4 s on screen
    // plus about 0.25 s of fading gives 4.25.
    EXPECT_NEAR(shownDurations().back(), 4.25, 0.1) << "up to the end of its fade-out";
}

std::int64_t counted(const char* key) { return AnalyticsCounters::sharedInstance()->valueForScalarKey(key); }

TEST_F(KSPowerDownControllerTests, ItDrawsItsSliderNearTheTopAndItsCancelButtonNearTheBottom) {
    // Lets the appearance animation finish, so that the frames and alphas read below are the final
    // ones.
    RunLoop::advance(1);
    const auto view = controller->powerDownView();
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    const Rect bounds = view->bounds();
    const Rect slider = view->actionSlider()->frame();
    EXPECT_DOUBLE_EQ(slider.origin.y, 48);
    EXPECT_DOUBLE_EQ(slider.origin.x + slider.size.width / 2, bounds.size.width / 2);
    EXPECT_DOUBLE_EQ(view->actionSlider()->alpha(), 1);
    EXPECT_TRUE(view->actionSlider()->isTrackOpen());
    EXPECT_EQ(view->actionSlider()->trackText(), "slide to power off");
    const Rect cancel = view->cancelButton()->frame();
    EXPECT_DOUBLE_EQ(cancel.size.width, 72);
    // The button is 72 high and ends 60 above the bottom edge. In a view 568 high its origin would
    // be at 568 - 60 - 72 = 436, and the label starts below 508.
    EXPECT_DOUBLE_EQ(cancel.origin.y, bounds.size.height - 60 - 72);
    EXPECT_DOUBLE_EQ(view->cancelButton()->alpha(), 1);
    EXPECT_EQ(view->cancelLabel()->text(), "Cancel");
    EXPECT_GT(view->cancelLabel()->frame().origin.y, cancel.origin.y + cancel.size.height);
}

TEST_F(KSPowerDownControllerTests, TheDarkeningCoversEverythingButTheSlidersKnob) {
    RunLoop::advance(1);
    const auto view = controller->powerDownView();
    const auto underlay = view->darkeningUnderlayView();
    ASSERT_NE(underlay, nullptr);
    EXPECT_EQ(view->subviews()[view->subviews().size() - 2], underlay) << "over the slider, under the overlay";
    EXPECT_FALSE(underlay->isUserInteractionEnabled()) << "the knob under it still takes the drag";

    const Size size = view->bounds().size;
    // Draws the underlay alone into a transparent bitmap, so each alpha read back is what drawRect
    // painted. A scale of 1 makes one point one pixel, which lets view coordinates serve directly
    // as pixel positions.
    TKGraphicsBeginImageContextWithOptions(size, false, 1);
    underlay->drawRect(underlay->bounds());
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    ASSERT_NE(image, nullptr);
    const TKPixelBuffer& pixels = *image->pixelBuffer();
    const Rect slider = view->actionSlider()->frame();
    const Rect knob = view->actionSlider()->knobFrame();
    const auto pixel = [&pixels](double x, double y) {
        return pixels.pixelAt(static_cast<int>(x), static_cast<int>(y));
    };
    // The knob's frame is relative to the slider, so the slider's origin is added to reach the
    // coordinates of the view and the bitmap.
    const double knobCentreX = slider.origin.x + knob.origin.x + knob.size.width / 2;
    const double knobCentreY = slider.origin.y + knob.origin.y + knob.size.height / 2;
    EXPECT_EQ(pixel(knobCentreX, knobCentreY).alpha, 0) << "the knob stays bright";
    // Two points in from the corner of the frame is still outside the inscribed circle. For a knob
    // 70 wide the radius is 35, while this point lies about 46.7 from the centre.
    EXPECT_EQ(pixel(slider.origin.x + knob.origin.x + 2, slider.origin.y + knob.origin.y + 2).alpha, 255)
        << "the knob's corner is outside its circle";
    // Twenty points in from the right end is track, since the knob is resting at the left.
    EXPECT_EQ(pixel(slider.origin.x + slider.size.width - 20, knobCentreY), (TKPixel{0, 0, 0, 255}))
        << "the track darkens";
    EXPECT_EQ(pixel(size.width / 2, size.height - 10).alpha, 255);
}

TEST_F(KSPowerDownControllerTests, ATapOnCancelTakesItAwayAndIsCounted) {
    RunLoop::advance(1);
    const auto before = counted(KSPowerDownView::kCancelButtonKey);
    const Rect cancel = controller->powerDownView()->cancelButton()->frame();
    // Half of the button's 72 is 36, so the touch lands on its centre.
    ASSERT_TRUE(shell.run(fmt::format("touch {} {}", cancel.origin.x + 36, cancel.origin.y + 36)).isOk());
    RunLoop::advance(1);
    EXPECT_FALSE(KSWorkspaceContainsAlert(controller));
    EXPECT_EQ(counted(KSPowerDownView::kCancelButtonKey), before + 1);
}

TEST_F(KSPowerDownControllerTests, LettingGoEarlyKeepsItUpAndSlidingToTheEndPowersDown) {
    RunLoop::advance(1);
    const Rect slider = controller->powerDownView()->actionSlider()->frame();
    // The knob rests at the left end, so half the slider's height in from that edge falls on it.
    const double knobX = slider.origin.x + slider.size.height / 2;
    const double knobY = slider.origin.y + slider.size.height / 2;
    const auto letGo = counted(KSPowerDownView::kLetGoKey);
    // Moving 100 to the right stops short of the end, so it counts as letting go: the screen
    // stays, no exit is pending and the value returns to 0.
    ASSERT_TRUE(shell.run(fmt::format("swipe {} {} {} {}", knobX, knobY, knobX + 100, knobY)).isOk());
    RunLoop::advance(1);
    EXPECT_EQ(counted(KSPowerDownView::kLetGoKey), letGo + 1);
    EXPECT_TRUE(KSWorkspaceContainsAlert(controller));
    EXPECT_FALSE(application->restartManager()->isPendingExit());
    EXPECT_DOUBLE_EQ(controller->powerDownView()->actionSlider()->value(), 0) << "the knob went back";

    // The knob is back at its start, so the same starting point works again. Ending 20 beyond the
    // slider's right edge carries the knob all the way whatever the slider's width.
    ASSERT_TRUE(
        shell.run(fmt::format("swipe {} {} {} {}", knobX, knobY, slider.origin.x + slider.size.width + 20, knobY))
            .isOk());
    RunLoop::advance(1);
    EXPECT_TRUE(application->restartManager()->isPendingExit());
}

TEST_F(KSPowerDownControllerTests, ThirtySecondsWithoutATouchTakeItAway) {
    const auto idle = counted(KSPowerDownView::kIdleKey);
    // The screen is still up just before the limit. The 3 s that follow bring the total to 32,
    // enough for the thirty seconds and the fade-out.
    RunLoop::advance(29);
    EXPECT_TRUE(KSWorkspaceContainsAlert(controller));
    RunLoop::advance(3);
    EXPECT_FALSE(KSWorkspaceContainsAlert(controller));
    EXPECT_EQ(counted(KSPowerDownView::kIdleKey), idle + 1);
}

TEST_F(KSPowerDownControllerTests, ACancelFromAnotherScreenIsIgnored) {
    // This controller is not the one on screen, and a cancel that names it must leave the shown
    // one frontmost.
    const auto stale = KSPowerDownController::powerDownController();
    application->powerDown().powerDownCanceled(stale);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->powerDown().isPowerDownAlertFrontmost());
}

TEST_F(KSPowerDownControllerTests, LockingTheDeviceTakesItAway) {
    // Only the notification is posted and no actual lock takes place, so the screen is shown to
    // leave in answer to the notification by itself.
    NotificationCenter::defaultCenter()->post("KSLockScreenUIDidLockNotification", nullptr);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSWorkspaceContainsAlert(controller));
}

TEST_F(KSPowerDownControllerTests, PoweringDownShutsTheDeviceDownAsAUserPowerDown) {
    controller->powerDown();
    // The boot default and the pending exit are already in place when powerDown returns; the exit
    // itself comes later, as the loop runs.
    EXPECT_TRUE(KSShellServices::current().base().localDefaults()->bootDefaults()->comingFromUserPowerDown());
    EXPECT_TRUE(application->restartManager()->isPendingExit());
    RunLoop::advance(5);
    // Comparing the whole list shows that the exit function ran exactly once and with the
    // power-off code.
    EXPECT_EQ(exitStatuses, (std::vector<int>{static_cast<int>(WKSystemServiceExitCode::PowerOff)}));
}

} // namespace

namespace {

// Over the older lock screen the power-down screen hides that lock screen's
// foreground, and gives it back a quarter of a second into hiding itself.
TEST(KSPowerDownOverTheLockScreenTests, TheOlderLockScreensForegroundHidesWhileItIsUp) {
    KSTestShell shell;
    // Leaving the shell locked provides a lock screen to cover, and turning the cover off makes it
    // the older one, which the cast below depends on.
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false).withoutUnlocking()));
    const auto application = shell.application();
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    ASSERT_TRUE(lockScreen->isUILocked());
    const auto controller = std::dynamic_pointer_cast<KSLockScreenViewController>(lockScreen->lockScreenViewController());
    ASSERT_NE(controller, nullptr);
    const auto view = controller->lockScreenViewIfLoaded();
    ASSERT_NE(view, nullptr);
    // The foreground has to be visible at the start, or finding it at 0 later would prove nothing.
    ASSERT_GT(view->foregroundView()->alpha(), 0);

    application->powerDown().showPowerDownAlert();
    RunLoop::advance(1);
    ASSERT_TRUE(application->powerDown().isPowerDownAlertFrontmost());
    EXPECT_EQ(view->foregroundView()->alpha(), 0);

    application->powerDown().dismissPowerDownAlertWithCompletionHandler(nullptr);
    // At 0.2 s the foreground is still hidden, just short of 0.25 s. One more second takes it to
    // 1.2 s, well past that point.
    RunLoop::advance(0.2);
    EXPECT_EQ(view->foregroundView()->alpha(), 0) << "not before a quarter of a second";
    RunLoop::advance(1);
    EXPECT_GT(view->foregroundView()->alpha(), 0);
}

} // namespace
