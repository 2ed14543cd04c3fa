#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinBannerController.h"
#include "banners/KSBulletinBannerItem.h"
#include "banners/KSDefaultBannerTextView.h"
#include "banners/KSDefaultBannerView.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

// A bulletin handed to the bulletin banner source becomes a banner of the
// banner controller, drawn by the default banner view, and goes on its timer.
TEST(KSBulletinBannerEndToEndTests, ABulletinBecomesADefaultBannerAndTimesOut) {
    const auto bannerController = KSShellServices::current().banners().bannerController();
    RunLoop::advance(KSBannerController::kEnableDelay);
    const auto source = KSShellServices::current().banners().bulletinBannerController();
    ASSERT_EQ(source->bannerTarget().get(), static_cast<KSUIBannerTargetBase*>(bannerController.get()));

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "e2e";
    bulletin->sectionID = "com.example.chat";
    bulletin->title = "Ada";
    bulletin->message = "Are we still on for lunch?";
    source->observerAddBulletinForFeed(*source->observer(), bulletin, 2);
    RunLoop::advance(0.4);

    ASSERT_TRUE(bannerController->isShowingBanner());
    const auto context = bannerController->currentBannerContextForSource(*source);
    ASSERT_TRUE(context);
    const auto item = std::dynamic_pointer_cast<KSBulletinBannerItem>(context->item());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->seedBulletin(), bulletin);
    EXPECT_TRUE(source->bulletinQueue().empty());
    const auto contextView = bannerController->bannerViewController()->bannerContextView();
    const auto content = std::dynamic_pointer_cast<KSDefaultBannerView>(contextView->contentView());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->textView()->primaryText(), "Ada");
    EXPECT_EQ(content->textView()->secondaryText(), "Are we still on for lunch?");

    RunLoop::advance(KSBannerController::kDismissInterval);
    RunLoop::advance(0.5);
    EXPECT_FALSE(bannerController->isShowingBanner());
    KSUIBannerTargetManager::sharedInstance()->_unregisterTargetImplementation(bannerController.get());
}
