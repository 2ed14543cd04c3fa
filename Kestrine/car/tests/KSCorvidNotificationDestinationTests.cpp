/*
 * Follows one notification request from the legacy car destination to a banner on the car screen
 * and back off it. The test first posts with no car connected, then plugs one in, completes its
 * setup and posts the same request again. From then on the destination's observer is the
 * presenter's banner source, and the presenter's state, the window's visibility and the focus
 * assertion are checked together as the banner comes and goes.
 */
#include "car/tests/KSCorvidTesting.h"

#include "car/KSCorvidBannerTarget.h"
#include "car/KSCorvidBulletinBannerItem.h"
#include "car/KSCorvidNotificationViewController.h"
#include "car/KSCorvidNotificationWindow.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "kestrineui/KSUIBannerContext.h"
#include "notifications/KSNotificationLegacyCarDestination.h"

#include "usernotifications/NCBulletinNotificationSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace KSCorvidTesting;

namespace {

// The identifier doubles as the title, and the banner is later recognised by it.
TDBulletinRef bulletin(const std::string& identifier) {
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = identifier;
    bulletin->sectionID = "com.example.mail";
    bulletin->title = identifier;
    return bulletin;
}

// The result is empty both when nothing is presented and when the presented item isn't a bulletin
// banner.
std::string shownOn(const KSCorvidNotificationViewController& presenter) {
    const auto context = presenter.currentContext();
    const auto item =
        context ? std::dynamic_pointer_cast<KSCorvidBulletinBannerItem>(context->item()) : nullptr;
    return item ? item->bulletin()->bulletinID : std::string();
}

// The banner window claims the car screen's focus while a banner is up.
bool holdsFocus(const KSCorvidScreenController& controller) {
    const auto& assertions = controller.focusController()->assertions();
    // Matches by reason, so focus assertions held for other purposes don't count.
    return std::any_of(assertions.begin(), assertions.end(), [](const auto& assertion) {
        return assertion->name() == KSCorvidNotificationWindow::kFocusReason;
    });
}

} // namespace

TEST(KSCorvidNotificationDestinationTests, NotificationsOfTheDispatcherBecomeBannersOnTheActiveCarScreen) {
    bootPhone();
    const auto destination = KSNotificationLegacyCarDestination::make();
    const auto request = NCBulletinNotificationSource::notificationRequestForBulletin(bulletin("a"));
    EXPECT_TRUE(destination->canReceiveNotificationRequest(request)) << "also with no car screen";
    // With no car screen there is no observer to hand the request to, and the check after plugging
    // in shows that it isn't replayed later.
    destination->postNotificationRequest(request);
    EXPECT_EQ(destination->tdObserverDelegate(), nullptr);

    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    controller->_noteConnectSetupCompleted();
    const auto presenter =
        std::dynamic_pointer_cast<KSCorvidNotificationViewController>(controller->notificationController());
    ASSERT_NE(presenter, nullptr);
    const auto window = controller->notificationWindow();
    ASSERT_NE(window, nullptr);
    // Lets pending work finish first, so a late banner from the earlier post would show up here.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(window->isHidden()) << "no banner yet";

    EXPECT_TRUE(destination->canReceiveNotificationRequest(request));
    ASSERT_EQ(destination->tdObserverDelegate(), presenter->_bulletinBannerSource());
    destination->postNotificationRequest(request);
    // Checked without running the loop: posting presents the banner synchronously.
    EXPECT_EQ(shownOn(*presenter), "a");
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateShowingBanner);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(holdsFocus(*controller));

    destination->withdrawNotificationRequest(request);
    // Withdrawing clears the current item at once, but the window hides and gives up focus after
    // the transition, hence the advance before the remaining checks.
    EXPECT_EQ(shownOn(*presenter), "");
    RunLoop::advance(KSCorvidNotificationViewController::kTransitionDuration);
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateNone);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(holdsFocus(*controller));
    // This test has no fixture, so it ends the car connection itself.
    controller->noteDisconnectCompleted();
}
