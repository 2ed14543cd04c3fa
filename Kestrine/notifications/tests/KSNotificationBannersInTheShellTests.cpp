#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationBannerWindow.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterDestination.h"

#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "core/tests/KSLaunchTesting.h"
#include "lock/KSLockStateAggregator.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKPixelSurface.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKRenderer.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

namespace {

// The colour of the screen just inside the banner's plate.
TKPixel bannerPlacePixel() {
    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    return surface ? surface->pixelBuffer().pixelAt(20, 20) : TKPixel{};
}

bool isBannerPlate(const TKPixel& pixel) { return pixel.red > 235 && pixel.green > 235 && pixel.blue > 235; }

} // namespace

TEST(KSNotificationBannersInTheShell, APostedBulletinShowsAsABannerOnTheHomeScreenThenInTheCentre) {
    const auto application = launchSetUpKestrinePastStartup();
    ASSERT_TRUE(application);
    turnOnScreenAndUnlock();
    NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification));
    RunLoop::advance(1.1);
    const auto banners = application->notificationDispatcher()->bannerDestination();
    ASSERT_TRUE(application->notificationDispatcher()->dispatcher()->isDestinationEnabled(banners));
    const TKPixel before = bannerPlacePixel();

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "lunch";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    bulletin->message = "At one, by the river";
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);

    ASSERT_TRUE(banners->isPresentingBanner());
    EXPECT_FALSE(banners->bannerWindow()->isHidden());
    const TKPixel shown = bannerPlacePixel();
    EXPECT_TRUE(isBannerPlate(shown)) << shown.description() << " over " << before.description();

    RunLoop::advance(5.5);
    EXPECT_TRUE(banners->isPresentingBanner());
    RunLoop::advance(0.5);
    EXPECT_FALSE(banners->isPresentingBanner()) << "gone 6 s after it came up";
    EXPECT_EQ(bannerPlacePixel(), before);

    const auto notificationCenter = KSNotificationCenterController::sharedInstance();
    notificationCenter->presentAnimated(true);
    RunLoop::advance(1);
    EXPECT_EQ(notificationCenter->presentedState(), 2);
    EXPECT_TRUE(KSBulletinWindowController::sharedInstance()->window()->isKeyWindow());
    // The centre lists the notification.
    const auto list = application->notificationDispatcher()->notificationCenterDestination()->notificationListViewController();
    ASSERT_EQ(list->visibleNotificationRequests().size(), 1u);
    EXPECT_EQ(list->displayedContentForNotificationRequest(list->visibleNotificationRequests()[0]).title, "Lunch?");
    EXPECT_EQ(list->view()->window(), KSBulletinWindowController::sharedInstance()->window());
    notificationCenter->dismissAnimated(true);
    RunLoop::advance(1);
    EXPECT_FALSE(notificationCenter->isVisible());
}
