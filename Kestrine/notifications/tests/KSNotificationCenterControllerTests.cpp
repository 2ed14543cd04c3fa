/*
 * Follows the pull-down sheet through the notification centre controller: presenting and
 * dismissing it, and how the bulletin window, banners, home button, reachability and a lent
 * chevron behave meanwhile. The fixture records the controller's five notifications in order, and
 * tests move time with RunLoop::advance, so checks made before an advance see an animated
 * transition still under way. While the sheet moves, the controller holds a busy reason on the
 * bulletin window controller; a banner coming over the sheet delays or refuses its dismissal. A
 * separate test covers the biometric announcement, and the last one the picture of the covered
 * content.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"

#include "notifications/KSNotificationCenterViewController.h"

#include "backlight/KSBacklightController.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSFeatureNotifications.h"
#include "banners/tests/KSBannerTesting.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KSNotificationCenterControllerTests : public testing::Test {
protected:
    void SetUp() override {
        for (const auto name : {KSNotificationCenterControllerWillPresentNotification,
                                KSNotificationCenterControllerDidPresentNotification,
                                KSNotificationCenterControllerMayDismissNotification,
                                KSNotificationCenterControllerWillDismissNotification,
                                KSNotificationCenterControllerDidDismissNotification}) {
            // The blocks capture this, so each token is kept and TearDown removes the observer
            // before the fixture goes; a block left behind would write to a destroyed posted.
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr, [this](const Notification& n) { posted.push_back(n.name()); }));
        }
    }
    void TearDown() override {
        for (const auto& token : tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }
    static bool busy() {
        return KSShellServices::current().banners().bulletinWindowController()->busyReasons().contains(
            std::string(KSNotificationCenterController::kBusyForHideShowListReason));
    }

    // The sheet up, and a banner coming over it from a source of its own.
    std::shared_ptr<banners_testing::Source> bannerOverTheSheet(KSBannerController& banners) {
        // Order matters here. The advance lets the banner controller's enable delay pass, and the
        // sheet is put up without animation before the source is signalled, so the banner is what
        // is still moving when this returns. Callers unregister the returned source when they
        // finish.
        auto source = std::make_shared<banners_testing::Source>();
        RunLoop::advance(KSBannerController::kEnableDelay);
        banners.registerSource(source);
        controller->presentAnimatedCompletion(false, nullptr);
        source->add("mail");
        banners.signalSource(source);
        return source;
    }

    std::shared_ptr<KSNotificationCenterController> controller =
        KSShellServices::current().notifications().notificationCenterController();
    std::vector<std::shared_ptr<Object>> tokens;
    std::vector<std::string> posted;
};

} // namespace

TEST_F(KSNotificationCenterControllerTests, ThePullDownSheetComesDownIntoTheBulletinWindowAndGoesBackUp) {
    const int presentedToken =
        SystemNotificationCenter::sharedInstance()->registerCheck(std::string(KSNotificationCenterDidPresentSystemNotification));
    bool presented = false;
    controller->presentAnimatedCompletion(true, [&] { presented = true; });
    // Both are already true with no time advanced: the sheet counts as visible from the start of
    // its transition, not from its rest.
    EXPECT_TRUE(controller->isVisible());
    EXPECT_TRUE(controller->isTransitioning());
    EXPECT_TRUE(busy()) << "banners wait while the sheet moves";
    const auto window = KSShellServices::current().banners().bulletinWindowController()->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(window->hitTestsAsOpaque()) << "a moving sheet swallows touches";
    EXPECT_EQ(controller->viewController()->view()->window(), window);

    // A fling down that bounces to rest.
    RunLoop::advance(2);
    EXPECT_TRUE(presented);
    EXPECT_EQ(controller->presentedState(), 2);
    EXPECT_FALSE(controller->isTransitioning());
    EXPECT_FALSE(busy());
    EXPECT_FALSE(window->hitTestsAsOpaque());
    EXPECT_EQ(controller->viewController()->contentFrame().origin.y, 0);
    EXPECT_TRUE(SystemNotificationCenter::sharedInstance()->check(presentedToken));

    bool dismissed = false;
    controller->dismissAnimatedCompletion(true, [&] { dismissed = true; });
    EXPECT_TRUE(controller->isVisible()) << "still on screen while it goes up";
    RunLoop::advance(KSNotificationCenterController::kTransitionAnimationDuration + 0.05);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->window())
        << "its only client has gone";
    EXPECT_FALSE(controller->viewController()->view()->superview());
    // One full cycle posts each name once. WillDismiss comes before MayDismiss, although SetUp
    // observes them the other way round, and the strings are the values of the constants, which do
    // not all end like the constants' names.
    EXPECT_EQ(posted, (std::vector<std::string>{"KSNotificationCenterControllerWillPresent",
                                                "KSNotificationCenterControllerDidPresent",
                                                "KSNotificationCenterControllerWillDismiss",
                                                "KSNotificationCenterControllerMayDismiss",
                                                "KSNotificationCenterControllerDidDismissNotification"}));
}

TEST_F(KSNotificationCenterControllerTests, PresentingThroughTheWorkspaceHoldsItsQueueUntilTheSheetIsDown) {
    controller->presentAnimated(true);
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    bool ranLater = false;
    // ranLater staying false at 0.1 shows that the presentation still occupies the queue; letting
    // it go earlier would run this event while the sheet moves.
    queue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler("later", [&] { ranLater = true; }));
    RunLoop::advance(0.1);
    EXPECT_TRUE(controller->isTransitioning());
    EXPECT_FALSE(ranLater);
    RunLoop::advance(2);
    EXPECT_EQ(controller->presentedState(), 2);
    EXPECT_TRUE(ranLater);
}

TEST_F(KSNotificationCenterControllerTests, TheHomeButtonAndADarkScreenTakeTheSheetAway) {
    // The answer tells whether the tap was used: false with no sheet up, true when it starts a
    // dismissal.
    EXPECT_FALSE(controller->handleMenuButtonTap()) << "nothing to take away";
    controller->presentAnimatedCompletion(false, nullptr);
    EXPECT_TRUE(controller->handleMenuButtonTap());
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isVisible());

    // Put up again because the first part took it away. The next check fixes the precondition: the
    // notification dismisses the sheet here with the screen off.
    controller->presentAnimatedCompletion(false, nullptr);
    ASSERT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightFadeFinishedNotification));
    EXPECT_FALSE(controller->isVisible()) << "gone at once, without animation";
}

TEST_F(KSNotificationCenterControllerTests, ADismissalWhileTheSheetComesDownTakesItBackUp) {
    controller->presentAnimatedCompletion(true, nullptr);
    // At 0.1 the descent has not finished, so the dismissal interrupts it. The busy reason taken
    // for the descent has to go as well, or banners would stay held after the sheet has left.
    RunLoop::advance(0.1);
    controller->dismissAnimated(true);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(busy());
}

TEST_F(KSNotificationCenterControllerTests, TheSheetGoesUpOnceTheBannerOverItHasGone) {
    const auto banners = KSShellServices::current().banners().bannerController();
    const auto source = bannerOverTheSheet(*banners);
    RunLoop::advance(0.4);
    ASSERT_TRUE(banners->isShowingBanner());
    // Drops what the presentation posted; from here a name in the list can come just from the
    // dismissal.
    posted.clear();

    bool dismissed = false;
    // This starts with the banner: it is told to go with reason 6 before the call returns, while
    // the sheet posts nothing. The sheet's own animation begins after the banner's hide, so its
    // duration is advanced separately below.
    controller->dismissAnimatedCompletion(true, [&] { dismissed = true; });
    EXPECT_EQ(banners->lastDismissReason(), std::optional<KSBannerDismissReason>(6));
    EXPECT_TRUE(posted.empty()) << "the sheet waits for the banner's hide";
    RunLoop::advance(0.4);
    EXPECT_FALSE(banners->isShowingBanner());
    EXPECT_FALSE(posted.empty()) << "the banner has gone: the sheet goes up";
    RunLoop::advance(KSNotificationCenterController::kTransitionAnimationDuration + 0.05);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(controller->isVisible());
    banners->unregisterSource(source);
}

TEST_F(KSNotificationCenterControllerTests, TheHomeButtonLeavesTheSheetWhileABannerComesOverIt) {
    const auto banners = KSShellServices::current().banners().bannerController();
    const auto source = bannerOverTheSheet(*banners);
    ASSERT_TRUE(banners->isShowingBanner());
    ASSERT_TRUE(banners->isTransitioningBanner());
    // A refused tap is not remembered: a second later the banner has come to rest and the sheet is
    // still up.
    EXPECT_FALSE(controller->handleMenuButtonTap()) << "the banner is still coming";
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isVisible());

    ASSERT_TRUE(banners->isShowingBanner());
    ASSERT_FALSE(banners->isTransitioningBanner());
    // What blocks the tap is the banner's transition, not its presence; a banner is showing at
    // both taps.
    EXPECT_TRUE(controller->handleMenuButtonTap()) << "a banner at rest does not hold the sheet";
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isVisible());
    banners->unregisterSource(source);
}

TEST_F(KSNotificationCenterControllerTests, APressOnTheGrabberOnlyTurnsTheChevronWhileABannerComesOverTheSheet) {
    const auto banners = KSShellServices::current().banners().bannerController();
    const auto source = bannerOverTheSheet(*banners);
    ASSERT_TRUE(banners->isTransitioningBanner());
    const auto sheet = controller->viewController();
    const Rect strip = sheet->grabberContentRect();
    // The touch is sent at the middle of the grabber strip, converted out of the sheet's own
    // coordinates. The point is worked out once and serves both presses, since the sheet stays
    // where it is between them.
    const Point grabber = sheet->view()->convertPointToView({strip.midX(), strip.midY()}, nullptr);
    // The loop runs until idle after the touch goes down and again after it is lifted, so each
    // half is delivered before the next step.
    const auto press = [&] {
        const auto events = TKEventDispatcher::sharedInstance();
        const auto touch = events->touchDown(grabber, TKScreen::mainScreen(), TKTouchType::Direct);
        RunLoop::runUntilIdle();
        events->touchUp(touch);
        RunLoop::runUntilIdle();
    };
    press();
    // The press still reaches the grabber, which changes the chevron's state, but the dismissal is
    // refused during the banner's transition.
    EXPECT_EQ(sheet->grabberView()->state(), -1);
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isVisible()) << "the banner was still coming";
    EXPECT_TRUE(banners->isShowingBanner());

    ASSERT_FALSE(banners->isTransitioningBanner());
    press();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isVisible());
    banners->unregisterSource(source);
}

TEST_F(KSNotificationCenterControllerTests, ReachabilityReachesTheSheetOnlyWhileItRestsOnScreen) {
    const auto sheet = controller->viewController();
    // Three tries at the same call: with no sheet, during the descent, and at rest. The five
    // seconds advanced after the first leave room for a late reaction before the state is read.
    controller->handleReachabilityModeActivated();
    RunLoop::advance(5);
    EXPECT_FALSE(sheet->showingForReachability()) << "the sheet is not up";

    controller->presentAnimatedCompletion(true, nullptr);
    ASSERT_TRUE(controller->isTransitioning());
    controller->handleReachabilityModeActivated();
    EXPECT_FALSE(sheet->showingForReachability()) << "the sheet is still coming down";
    RunLoop::advance(1);
    ASSERT_FALSE(controller->isTransitioning());

    controller->handleReachabilityModeActivated();
    RunLoop::advance(5);
    EXPECT_TRUE(sheet->showingForReachability());
    controller->handleReachabilityModeDeactivated();
    RunLoop::advance(5);
    EXPECT_FALSE(sheet->showingForReachability());
    EXPECT_TRUE(controller->handleMenuButtonTap());
    RunLoop::advance(1);
}

TEST_F(KSNotificationCenterControllerTests, AChevronLentAsTheSheetComesDownStandsInForTheTabUntilItIsGivenBack) {
    const auto chevron = std::make_shared<KSUIChevronView>(TKColor::whiteColor());
    int willPresent = 0;
    int hides = 0;
    std::vector<std::shared_ptr<KSUIChevronView>> givenBack;
    // The lender registers its chevron as the sheet is about to come down, as the older lock screen does.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSNotificationCenterControllerWillPresentNotification), nullptr, nullptr, [&](const Notification&) {
            // The blocks capture the test's locals by reference, so the loan has to end, as it
            // does below with unregisterSharedGrabberView, before the test returns.
            controller->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
                chevron, [&] { ++willPresent; }, [&] { ++hides; },
                [&](const std::shared_ptr<KSUIChevronView>& back) { givenBack.push_back(back); });
        });
    controller->presentAnimated(true);
    RunLoop::advance(0.1);
    // Removed after the first presentation, so the chevron is lent once in this test; a second
    // registration would disturb the counts.
    NotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_TRUE(controller->isTransitioning());
    EXPECT_EQ(controller->borrowedGrabberView(), chevron);
    EXPECT_EQ(controller->viewController()->registeredGrabberView(), chevron);
    EXPECT_EQ(willPresent, 1);
    EXPECT_EQ(hides, 1) << "the sheet's tab stands in for the lent chevron";
    EXPECT_FALSE(controller->canShowHideGrabberView()) << "the chevron is its lender's to show and hide";
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->busyReasons().contains(
        std::string(KSNotificationCenterController::kBusyForShowingTabReason)));
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->window()->hitTestsAsOpaque())
        << "the lender's screen keeps its touches while the sheet moves";

    RunLoop::advance(2);
    EXPECT_EQ(controller->presentedState(), 2) << "a lent chevron still brings the whole sheet";
    controller->dismissAnimated(true);
    RunLoop::advance(KSNotificationCenterController::kTransitionAnimationDuration + 0.05);
    EXPECT_FALSE(controller->isVisible());
    // The completion has run although the chevron is still registered: it is called for the
    // dismissal and again by unregisterSharedGrabberView, which is why the list later holds the
    // same chevron twice.
    EXPECT_EQ(givenBack, (std::vector<std::shared_ptr<KSUIChevronView>>{chevron}));
    EXPECT_EQ(controller->borrowedGrabberView(), chevron) << "a dismissal does not return the chevron";

    controller->unregisterSharedGrabberView();
    EXPECT_FALSE(controller->borrowedGrabberView());
    EXPECT_FALSE(controller->viewController()->registeredGrabberView());
    EXPECT_EQ(givenBack, (std::vector<std::shared_ptr<KSUIChevronView>>{chevron, chevron}));
    // With nothing borrowed the call must not run the old completion, so the list stays at two.
    controller->unregisterSharedGrabberView();
    EXPECT_EQ(givenBack.size(), 2u) << "nothing is lent any more";
    EXPECT_EQ(hides, 1);
}

TEST_F(KSNotificationCenterControllerTests, ASecondChevronReplacesTheFirstWithoutGivingItBack) {
    const auto first = std::make_shared<KSUIChevronView>(TKColor::whiteColor());
    const auto second = std::make_shared<KSUIChevronView>(TKColor::whiteColor());
    int firstBack = 0;
    int secondBack = 0;
    // This block counts into firstBack too, so the later zeros also show that a registration
    // without a chevron leaves no completion behind.
    controller->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
        nullptr, nullptr, nullptr, [&](const std::shared_ptr<KSUIChevronView>&) { ++firstBack; });
    EXPECT_FALSE(controller->borrowedGrabberView()) << "no chevron, no loan";
    controller->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
        first, nullptr, nullptr, [&](const std::shared_ptr<KSUIChevronView>&) { ++firstBack; });
    EXPECT_TRUE(controller->isGrabberVisible()) << "the lent chevron stands for the tab";
    // The replacement drops the first loan's completion silently, so a lender that has been
    // replaced hears nothing and the single unregister below reaches just the second.
    controller->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
        second, nullptr, nullptr, [&](const std::shared_ptr<KSUIChevronView>&) { ++secondBack; });
    EXPECT_EQ(controller->borrowedGrabberView(), second);
    EXPECT_EQ(firstBack, 0);
    controller->unregisterSharedGrabberView();
    EXPECT_EQ(firstBack, 0);
    EXPECT_EQ(secondBack, 1);
}

TEST(KSBiometricEventMonitorTests, OnlyAMatchAnnouncesThatTheSensorAuthenticated) {
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSBiometricEventMonitorHasAuthenticated), nullptr, nullptr, [&](const Notification&) { ++posts; });
    const auto resource = KSUIBiometricResource::sharedInstance();
    // The observer sits on the monitor's announcement, while events are fed in at the biometric
    // resource. The four events here leave the count at 0, so the 1 after the match comes from the
    // match alone.
    for (const KSUIBiometricEvent event : {KSUIBiometricEventFingerOn, KSUIBiometricEventMatchFailed,
                                           KSUIBiometricEventFingerOff, KSUIBiometricEventPasscodeRequiredByPolicy}) {
        resource->noteBiometricEvent(event);
    }
    EXPECT_EQ(posts, 0);
    resource->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_EQ(posts, 1);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSNotificationCenterControllerTests, OnADeviceWithReducedGraphicsAndNoMotionEffectsTheCoveredScreenStandsStillBehindTheSheet) {
    struct Case {
        std::int64_t quality;
        bool motionEffects;
        bool snapshot;
    };
    // Both conditions are needed for the picture: quality 10 without motion effects gives one,
    // while raising the quality to 100 or turning the effects on takes it away.
    for (const Case& expected : {Case{10, false, true}, Case{100, false, false}, Case{10, true, false}}) {
        SCOPED_TRACE(testing::Message() << "quality " << expected.quality << ", motion effects " << expected.motionEffects);
        const auto device = SimulatedDevice::sharedInstance();
        // The profile is copied, changed and set again as a whole before presenting, because the
        // picture is decided as the sheet starts. Each pass sets both capabilities, so neither
        // carries over from the pass before.
        DeviceProfile profile = *device->profile();
        profile.screenSize = {375, 667};
        profile.screenScale = 2;
        profile.capabilities.set("graphics-quality", Value(expected.quality));
        profile.capabilities.set("motion-effects", Value(expected.motionEffects));
        device->setProfile(std::move(profile));

        controller->presentAnimatedCompletion(true, nullptr);
        // This shared pointer keeps the view alive past the dismissal, so its superview can still
        // be checked once it has been taken down.
        const auto snapshot = controller->coveredContentSnapshot();
        ASSERT_EQ(snapshot != nullptr, expected.snapshot);
        RunLoop::advance(2);
        ASSERT_EQ(controller->presentedState(), 2);
        if (snapshot) {
            const auto root =
                KSShellServices::current().banners().bulletinWindowController()->rootViewController()->view();
            ASSERT_FALSE(root->subviews().empty());
            EXPECT_EQ(root->subviews().front(), snapshot) << "the picture is the bulletin window's backmost view";
            EXPECT_TRUE(snapshot->image());
        }

        controller->dismissAnimatedCompletion(true, nullptr);
        if (snapshot) {
            EXPECT_FALSE(snapshot->superview()) << "the picture leaves as the sheet begins to go";
        }
        RunLoop::advance(KSNotificationCenterController::kTransitionAnimationDuration + 0.05);
        EXPECT_FALSE(controller->coveredContentSnapshot());
    }
}
