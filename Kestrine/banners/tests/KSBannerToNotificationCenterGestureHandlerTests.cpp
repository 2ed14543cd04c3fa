/*
 * Drives the notification centre handler against a banner that the real controller is showing.
 * SetUp takes an item from the test source all the way to a visible banner and then builds the
 * handler on that banner's view controller. Each test sends gesture states through drive and reads
 * the handler's progress through typed. After the release the run loop is advanced, and the
 * controller, the notification centre and the busy reasons tell how it ended.
 */
#include "banners/KSBannerToNotificationCenterGestureHandler.h"
#include "base/KSShellServices.h"

#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "banners/tests/KSBannerTesting.h"
#include "notifications/KSNotificationCenterController.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace banners_testing;

class KSBannerToNotificationCenterGestureHandlerTests : public testing::Test {
protected:
    void SetUp() override {
        // The enable delay is let pass before the source is registered and signalled, so that the
        // banner can come up in the short wait that follows.
        RunLoop::advance(KSBannerController::kEnableDelay);
        controller->registerSource(source);
        source->add("a");
        controller->signalSource(source);
        RunLoop::advance(0.4);
        // The rest of the set-up depends on a shown banner: the handler needs its view controller,
        // and the height is read from it. A failure here therefore ends the test at once.
        ASSERT_TRUE(controller->isShowingBanner());
        handler = KSBannerGestureHandler::notificationCenterHandlerWithBannerControllerBannerViewController(
            controller, controller->bannerViewController());
        height = controller->bannerHeight();
    }
    // The location is fixed at the origin, so a test varies the gesture type, the state, the
    // displacement and the velocity alone.
    bool drive(std::int64_t type, std::int64_t state, double displacement, double velocity) {
        return handler->handleGestureTypeStateLocationDisplacementVelocity(type, state, {0, 0}, displacement,
                                                                           velocity);
    }
    // The factory hands back the base type. The cast gives null if it built another kind of
    // handler, which the first test checks.
    std::shared_ptr<KSBannerToNotificationCenterGestureHandler> typed() const {
        return std::dynamic_pointer_cast<KSBannerToNotificationCenterGestureHandler>(handler);
    }

    std::shared_ptr<KSBannerController> controller = KSShellServices::current().banners().bannerController();
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<KSBannerGestureHandler> handler;
    double height = 0;
};

} // namespace

TEST_F(KSBannerToNotificationCenterGestureHandlerTests, ADragThatMayNotPullTheCentreLeavesTheBannerShown) {
    ASSERT_TRUE(typed());
    // A system dismiss gesture may not pull the centre down, while the pan in the next test may.
    // The handler still takes the busy reason for the length of the drag.
    EXPECT_FALSE(drive(KSBannerGestureHandler::kGestureTypeSystemDismiss, 1, 0, 0));
    EXPECT_FALSE(typed()->canPullDown());
    EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->busyReasons().contains("BannerPan"));
    EXPECT_FALSE(drive(KSBannerGestureHandler::kGestureTypeSystemDismiss, 2, 40, 100));
    EXPECT_FALSE(typed()->didPreparePullDown());
    // An identity transform shows that the banner did not follow the 40 points of the drag.
    EXPECT_TRUE(controller->bannerViewController()->bannerContextView()->transform().isIdentity());
    EXPECT_TRUE(drive(KSBannerGestureHandler::kGestureTypeSystemDismiss, 3, 40, 100));
    RunLoop::advance(2);
    EXPECT_TRUE(controller->isShowingBanner());
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->busyReasons().contains("BannerPan"));
}

TEST_F(KSBannerToNotificationCenterGestureHandlerTests,
       ADragPastTheBannerShowsTheCentreAndReleasedDownPullsTheBannerIn) {
    EXPECT_FALSE(drive(KSBannerGestureHandler::kGestureTypePan, 1, 0, 0));
    ASSERT_TRUE(typed()->canPullDown());
    EXPECT_TRUE(typed()->shouldObscure());
    // Half a banner height is enough to prepare the centre, but the banner stays in view until the
    // drag has gone past its full height.
    drive(KSBannerGestureHandler::kGestureTypePan, 2, height / 2, 200);
    EXPECT_TRUE(typed()->didPreparePullDown());
    EXPECT_FALSE(typed()->isBannerHidden());
    // Ten points beyond the banner's height, the handler hides the banner's own view while the
    // drag is still going on.
    drive(KSBannerGestureHandler::kGestureTypePan, 2, height + 10, 200);
    EXPECT_TRUE(typed()->isBannerHidden());
    EXPECT_TRUE(controller->bannerViewController()->bannerContextView()->isHidden());
    EXPECT_TRUE(drive(KSBannerGestureHandler::kGestureTypePan, 3, height + 10, 200));
    RunLoop::advance(3);
    EXPECT_FALSE(controller->isShowingBanner());
    // Reason 5 belongs to a banner pulled into the centre. The upward release in the next test
    // gives reason 1 instead.
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(5));
    EXPECT_TRUE(KSShellServices::current().notifications().notificationCenterController()->isVisible());
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->busyReasons().contains("BannerPan"));
}

TEST_F(KSBannerToNotificationCenterGestureHandlerTests,
       ReleasedUpwardsAfterTheCentreBeganTheBannerGoesByTheUser) {
    drive(KSBannerGestureHandler::kGestureTypePan, 1, 0, 0);
    drive(KSBannerGestureHandler::kGestureTypePan, 2, height / 2, 200);
    ASSERT_TRUE(typed()->didPreparePullDown());
    // The centre has already been prepared, yet the upward speed of 300 decides the outcome, and
    // the banner leaves as if the user had pushed it away.
    EXPECT_TRUE(drive(KSBannerGestureHandler::kGestureTypePan, 3, height / 2, -300));
    RunLoop::advance(3);
    EXPECT_FALSE(controller->isShowingBanner());
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(1));
}
