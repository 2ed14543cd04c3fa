#include "notifications/KSNotificationBannerDestination.h"

#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "core/KSDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "update/KSSetupManager.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "tidings/TDBulletinServer.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <gtest/gtest.h>

namespace {

class KSNotificationBannerDestinationTests : public testing::Test {
protected:
    void SetUp() override {
        KSDefaults::localDefaults()->lockScreenDefaults()->setUseFoyer(false);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        destination->setLockScreenManager(KSLockScreenManager::sharedInstance());
        destination->setSetupManager(KSSetupManager::sharedInstance());
        destination->setNotificationCenterController(KSNotificationCenterController::sharedInstance());
        destination->setQuietModeStateAggregator(quietMode);
        library->registerDestination(destination);
    }

    static NCNotificationRequestRef request(const std::string& identifier, bool sticky = false,
                                            std::set<std::string> destinations = {NCNotificationDestinationBanner}) {
        auto mutableRequest = KSNotificationsTestRequest(identifier, std::move(destinations));
        mutableRequest.content.title = identifier;
        mutableRequest.options.dismissAutomatically = !sticky;
        return NCNotificationRequest::withMutableRequest(std::move(mutableRequest));
    }
    void post(const NCNotificationRequestRef& r) { library->postNotificationWithRequest(r); }
    // The identifier of the request whose banner is up, empty when none is.
    std::string shown() const {
        const auto banner = destination->presentedBanner();
        return banner ? banner->notificationRequest()->notificationIdentifier() : std::string();
    }
    static void postShellEvent(std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); }

    std::shared_ptr<KSQuietModeStateAggregator> quietMode = KSQuietModeStateAggregator::make();
    std::shared_ptr<NCNotificationDispatcher> library = std::make_shared<NCNotificationDispatcher>(nullptr);
    std::shared_ptr<KSNotificationBannerDestination> destination = KSNotificationBannerDestination::make();
};

} // namespace

TEST_F(KSNotificationBannerDestinationTests, BannersReplaceEachOtherAfterTwoSecondsAndGoAfterSix) {
    post(request("a"));
    EXPECT_EQ(shown(), "a");
    RunLoop::advance(0.5);
    post(request("b"));
    EXPECT_EQ(shown(), "a") << "held until the destination is ready again";
    RunLoop::advance(1.6);
    EXPECT_EQ(shown(), "b") << "replaced 2 s after the first came up";

    RunLoop::advance(5.8);
    EXPECT_EQ(shown(), "b");
    RunLoop::advance(0.3);
    EXPECT_EQ(shown(), "") << "dismissed 6 s after it came up";
}

TEST_F(KSNotificationBannerDestinationTests, AfterAnEarlyDismissalTheDestinationIsReadyOneSecondLater) {
    post(request("a"));
    RunLoop::advance(1);
    postShellEvent(KSHomescreenIconsWillAppearNotification);
    EXPECT_EQ(shown(), "");
    post(request("b"));
    EXPECT_EQ(shown(), "") << "held: no readiness since the banner came up";
    RunLoop::advance(0.9);
    EXPECT_EQ(shown(), "");
    RunLoop::advance(0.2);
    EXPECT_EQ(shown(), "b");
}

TEST_F(KSNotificationBannerDestinationTests, ABannerLivesInTheBulletinWindowWhileItIsUp) {
    post(request("a"));
    const auto window = KSBulletinWindowController::sharedInstance()->window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(destination->presentedBanner()->view()->window(), window);
    RunLoop::advance(6.1);
    EXPECT_FALSE(KSBulletinWindowController::sharedInstance()->window()) << "its only client has gone";
}

TEST_F(KSNotificationBannerDestinationTests, AStickyBannerHoldsThePlaceUntilWithdrawnOrPressedAway) {
    post(request("sticky", true));
    EXPECT_FALSE(destination->canReceiveNotificationRequest(request("other")));
    RunLoop::advance(10);
    EXPECT_EQ(shown(), "sticky") << "sticky banners have no timers";

    destination->withdrawNotificationRequest(request("other"));
    EXPECT_EQ(shown(), "sticky") << "another request's withdrawal leaves it";
    library->withdrawNotificationWithRequest(request("sticky", true));
    EXPECT_EQ(shown(), "");

    RunLoop::advance(1.1);
    post(request("sticky2", true));
    EXPECT_TRUE(destination->handleHomeButtonPress());
    EXPECT_EQ(shown(), "");
}

TEST_F(KSNotificationBannerDestinationTests, AnOrdinaryBannerOutlivesItsWithdrawalAndIgnoresTheHomeButton) {
    post(request("a"));
    library->withdrawNotificationWithRequest(request("a"));
    EXPECT_FALSE(destination->handleHomeButtonPress());
    EXPECT_EQ(shown(), "a");
}

TEST_F(KSNotificationBannerDestinationTests, ModifyingThePresentedRequestUpdatesItsBanner) {
    post(request("a"));
    auto changed = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    changed.content.title = "changed";
    library->modifyNotificationWithRequest(NCNotificationRequest::withMutableRequest(changed));
    EXPECT_EQ(destination->presentedBanner()->notificationRequest()->content().title, "changed");
}

TEST_F(KSNotificationBannerDestinationTests, RequestsThatMustNotAlertAreDroppedWithoutStallingTheQueue) {
    const auto server = TDBulletinServer::sharedInstance();
    const auto notificationCenter = KSNotificationCenterController::sharedInstance();
    struct Case {
        const char* name;
        bool quiet;
        bool overridesQuietMode;
        bool centreVisible;
        std::set<std::string> destinations;
        bool shown;
    };
    const Case cases[] = {
        {"plain", false, false, false, {NCNotificationDestinationBanner}, true},
        {"quiet mode", true, false, false, {NCNotificationDestinationBanner}, false},
        {"overrides quiet mode", true, true, false, {NCNotificationDestinationBanner}, true},
        {"in the open centre",
         false,
         false,
         true,
         {NCNotificationDestinationBanner, NCNotificationDestinationNotificationCenter},
         false},
        {"centre open, not for it", false, false, true, {NCNotificationDestinationBanner}, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        server->setAlertBehaviorOverrideState(c.quiet ? 2 : 0);
        if (c.centreVisible) {
            notificationCenter->presentAnimatedCompletion(false, nullptr);
        } else {
            notificationCenter->dismissAnimated(false);
        }
        auto mutableRequest = KSNotificationsTestRequest("r" + std::to_string(index++), c.destinations);
        mutableRequest.options.overridesQuietMode = c.overridesQuietMode;
        post(NCNotificationRequest::withMutableRequest(mutableRequest));
        EXPECT_EQ(!shown().empty(), c.shown) << c.name;
        RunLoop::advance(7.1);
        EXPECT_TRUE(destination->isReadyToReceive()) << c.name;
    }
    server->setAlertBehaviorOverrideState(0);
    notificationCenter->dismissAnimated(false);
    destination->presentModalBannerForNotificationRequest(request("modal"));
    EXPECT_EQ(shown(), "modal");
    RunLoop::advance(10);
    EXPECT_EQ(shown(), "modal") << "a modal banner stays until dismissed";
}

TEST_F(KSNotificationBannerDestinationTests, WhileLockedOnlyLockScreenRequestsAreTakenAndUnlockingMakesItReady) {
    KSNotificationsTestLockUI();
    EXPECT_FALSE(destination->canReceiveNotificationRequest(request("banner only")));
    EXPECT_TRUE(destination->canReceiveNotificationRequest(
        request("both", false, {NCNotificationDestinationBanner, NCNotificationDestinationLockScreen})));

    destination->presentModalBannerForNotificationRequest(request("modal"));
    destination->_dismissPresentedBannerAnimated(true);
    RunLoop::advance(5);
    EXPECT_FALSE(destination->isReadyToReceive()) << "a dismissal while locked does not re-arm the present timer";

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(2, Value());
    RunLoop::advance(1.1);
    EXPECT_TRUE(destination->isReadyToReceive());
}

TEST_F(KSNotificationBannerDestinationTests, ShellEventsTakeBannersAway) {
    struct Case {
        std::string_view event;
        bool sticky;
        bool dismissed;
    };
    const Case cases[] = {
        {KSAppWillBecomeForegroundNotification, false, true},
        {KSHomescreenIconsWillAppearNotification, false, true},
        {"KSUIAppSwitcherRevealedNotification", true, false},
        {KSLockScreenUIWillLockNotification, true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        const auto identifier = "r" + std::to_string(index++);
        destination->presentModalBannerForNotificationRequest(request(identifier, c.sticky));
        postShellEvent(c.event);
        EXPECT_EQ(shown().empty(), c.dismissed) << c.event;
        destination->_dismissPresentedBannerAnimated(false);
    }
}
