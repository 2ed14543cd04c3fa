/*
 * Runs the bulletin source, the banner controller and the gesture handler together, without test
 * doubles between them. The bulletin is handed to the source's observer method, the run loop
 * brings the banner up, and a pan then sends it away. Simulated time has to be advanced between
 * these steps, because both the showing and the dismissal finish later than the calls that start
 * them.
 */
#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerController.h"
#include "banners/KSBannerGestureHandler.h"
#include "banners/KSBulletinBannerController.h"
#include "banners/KSBulletinBannerItem.h"
#include "banners/KSDefaultBannerView.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIBannerContext.h"

#include <gtest/gtest.h>

// A bulletin from the server, through the bulletin banner source and the
// banner controller, up as a banner, and pushed away by the user.
TEST(KSBannersEndToEndTests, ABulletinBecomesABannerThatAFlickUpSendsAway) {
    const auto banners = KSShellServices::current().banners().bannerController();
    RunLoop::advance(KSBannerController::kEnableDelay);
    const auto source = KSShellServices::current().banners().bulletinBannerController();

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "hello";
    bulletin->sectionID = "com.example.chat";
    bulletin->title = "Ada";
    bulletin->message = "Lunch?";
    // Feed 2 is given with the lights-and-sirens flag set; with the flag off, the bulletin would
    // not be queued and no banner would follow.
    source->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*source->observer(), bulletin, 2, true, nullptr);
    RunLoop::advance(0.5);

    ASSERT_TRUE(banners->isShowingBanner());
    const auto container = banners->bannerViewController();
    ASSERT_TRUE(container);
    const auto banner = container->bannerContextView();
    const auto context = banner->bannerContext();
    ASSERT_TRUE(context);
    const auto item = std::dynamic_pointer_cast<KSBulletinBannerItem>(context->item());
    ASSERT_TRUE(item);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSDefaultBannerView>(banner->contentView()));
    // The content view must sit inside the banner's own container, and not merely be known to the
    // banner.
    EXPECT_EQ(banner->contentView()->superview(), banner->contentContainerView());
    EXPECT_FALSE(banner->isDismissing());

    const auto handler = KSBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(banners, container);
    // The controller itself is the delegate here, so the displacements act on the banner it is
    // showing.
    handler->setDelegate(banners);
    handler->handleGestureTypeStateLocationDisplacementVelocity(KSBannerGestureHandler::kGestureTypePan, 1, {10, 30}, 0, 0);
    // The release follows the began state directly. A displacement of -10 is small, and the upward
    // speed of 400 makes it a flick.
    EXPECT_TRUE(handler->handleGestureTypeStateLocationDisplacementVelocity(KSBannerGestureHandler::kGestureTypePan, 3,
                                                                            {10, 20}, -10, -400));
    RunLoop::advance(1);
    EXPECT_EQ(banners->lastDismissReason(), 1);
    // The reason is already recorded at this point, and the extra half second lets the dismissal
    // finish before the controller is asked whether it still shows a banner.
    RunLoop::advance(0.5);
    EXPECT_FALSE(banners->isShowingBanner());
}
