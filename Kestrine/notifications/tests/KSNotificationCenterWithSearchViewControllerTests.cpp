#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"

#include "notifications/tests/KSNotificationsTesting.h"

#include "search/KSIsolationTankController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraNavigationController.h"

#include "dispatch/RunLoop.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"
#include "usernotifications/NCNotificationListViewController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr auto kSearch = KSSearchEtceteraViewControllerModeSearch;
constexpr auto kToday = KSSearchEtceteraViewControllerModeToday;
constexpr auto kNotifications = KSSearchEtceteraViewControllerModeNotifications;

// The sheet on screen, with the shared controller given a notification list
// (the shell's destination would give its own).
class KSNotificationCenterWithSearchTests : public testing::Test {
protected:
    void SetUp() override {
        shared->_setNotificationViewController(std::make_shared<NCNotificationListContainerViewController>(list));
        window->setRootViewController(sheet);
        window->setHidden(false);
        RunLoop::runUntilIdle();
        host = sheet->notificationCenterWithSearchViewController();
    }

    const std::shared_ptr<KSSearchEtceteraIsolatedViewController> shared =
        KSSearchEtceteraIsolatedViewController::sharedInstance();
    const std::shared_ptr<NCNotificationListViewController> list = std::make_shared<NCNotificationListViewController>();
    const std::shared_ptr<KSNotificationCenterViewController> sheet = std::make_shared<KSNotificationCenterViewController>();
    const std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<KSNotificationCenterWithSearchViewController> host;
};

TEST_F(KSNotificationCenterWithSearchTests, TheSheetShowsTheSharedContentInTheNotificationCentreStyle) {
    ASSERT_TRUE(host);
    EXPECT_EQ(host->parentViewController(), sheet);
    EXPECT_TRUE(host->view()->isDescendantOfView(sheet->contentView()));
    EXPECT_EQ(host->delegate().get(), sheet.get());
    EXPECT_EQ(host->presentationDelegate().get(), sheet.get());

    // Appearing made it the active host of the shared controller.
    EXPECT_TRUE(host->isHosting());
    EXPECT_EQ(host->hostingDelegate()->activeRequester(), host->contextHostRequester());
    EXPECT_EQ(shared->currentStyle(), KSSearchEtceteraStyleNotificationCenter);
    EXPECT_EQ(shared->currentMode(), kNotifications);
    EXPECT_EQ(shared->contentView()->contentBottomInset(), KSNotificationCenterViewController::kBottomStripHeight);
    EXPECT_EQ(shared->_todayViewController()->location(), 2);
    EXPECT_EQ(host->notificationListViewController(), list);
    EXPECT_TRUE(host->showPageControl());
    EXPECT_EQ(sheet->pageControl()->alpha(), 1) << "today and notifications page";
    EXPECT_EQ(sheet->grabberView()->alpha(), 0);

    // In search the chevron stands in for the page control, and the screen dims sooner.
    host->searchEtceteraIsolatedViewControllerChangingToModeAnimated(*shared, kSearch, false);
    host->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kSearch, false);
    EXPECT_EQ(sheet->grabberView()->alpha(), 1);
    EXPECT_EQ(sheet->pageControl()->alpha(), 0);
    EXPECT_EQ(sheet->idleTimerDuration(), KSFoyerIdleTimerDuration::PasscodeEntry);

    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(host->isHosting());
    EXPECT_EQ(host->hostingDelegate()->activeRequester(), "");
}

TEST_F(KSNotificationCenterWithSearchTests, TheCentreOpensOnThePageLastShownButNeverOnSearch) {
    EXPECT_EQ(host->presentationMode(), kNotifications);
    host->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kToday, false);
    host->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kSearch, false);
    EXPECT_EQ(host->lastValidPresentationMode(), kToday);
    EXPECT_EQ(host->presentationMode(), kToday);

    // Without a today page (locked, and the display's policy does not allow
    // it) the centre always opens on notifications.
    KSNotificationsTestLockUI();
    const auto locked = std::make_shared<KSNotificationCenterWithSearchViewController>();
    EXPECT_FALSE(locked->showPageControl());
    locked->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kToday, false);
    EXPECT_EQ(locked->presentationMode(), kNotifications);
}

TEST_F(KSNotificationCenterWithSearchTests, TheHairlineShowsOnceTheListHasScrolledUnderTheSearchHeader) {
    const auto bar = host->navigationController()->searchNavigationBar();
    ASSERT_TRUE(bar);
    host->navigationController()->setShouldAllowVisibleSeparator(true);
    const auto scrollView = list->collectionView();
    const struct {
        double offset;
        bool visible;
    } cases[] = {{21, true}, {20, false}, {0, false}};
    for (const auto& scrolled : cases) {
        scrollView->setContentOffset({0, scrolled.offset});
        host->updateClippingLineVisibility();
        EXPECT_EQ(bar->isSeparatorVisible(), scrolled.visible) << scrolled.offset;
    }

    // A drag that ends in a deceleration waits for it.
    scrollView->setContentOffset({0, 40});
    host->scrollViewDidEndDraggingWillDecelerate(scrollView, true);
    EXPECT_FALSE(bar->isSeparatorVisible());
    host->scrollViewDidEndDecelerating(scrollView);
    EXPECT_TRUE(bar->isSeparatorVisible());
}

} // namespace
