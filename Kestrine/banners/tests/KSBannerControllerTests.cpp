#include "banners/KSBannerController.h"
#include "banners/KSBannerControllerTestApi.h"
#include "base/KSShellServices.h"

#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBulletinWindowController.h"
#include "banners/KSBulletinWindowNotifications.h"

#include "banners/tests/KSBannerTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "assistant/KSAssistantController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"
#include "harness/TestEnvironment.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerView.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace banners_testing;

class KSBannerControllerTests : public testing::Test {
protected:
    void SetUp() override {
        controller = KSShellServices::current().banners().bannerController();
        // The first suppression check holds the queue for a second.
        RunLoop::advance(KSBannerController::kEnableDelay);
        controller->registerSource(source);
    }

    // The name of the item of the banner on screen; empty without one.
    std::string shown() const {
        const auto& viewController = controller->bannerViewController();
        const auto context = viewController ? viewController->bannerContext() : nullptr;
        return context ? context->item()->description() : std::string();
    }
    void signal() { controller->signalSource(source); }
    // Lets the reveal's or the hide's animation run out.
    static void settle() { RunLoop::advance(0.4); }
    std::string stickyCase(KSBannerDismissReason reason, bool invalidate);

    std::shared_ptr<KSBannerController> controller;
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

} // namespace

TEST(KSBannerControllerMapping, DismissReasonsMapToTheBannerViewsReasons) {
    const std::vector<std::pair<KSBannerDismissReason, std::int32_t>> cases = {
        {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 2}, {6, 0}, {7, 0}, {-1, 0}};
    for (const auto& [reason, mapped] : cases) {
        EXPECT_EQ(KSBannerController::bannerViewDismissReason(reason), mapped) << reason;
    }
}

TEST_F(KSBannerControllerTests,
       TheSecondBannerReplacesTheFirstAfterTheReplaceIntervalAndGoesAfterTheDismissInterval) {
    source->add("a");
    source->add("b");
    signal();
    EXPECT_EQ(shown(), "a");
    EXPECT_TRUE(controller->isShowingBanner());
    EXPECT_TRUE(controller->isTransitioningBanner());
    settle();
    EXPECT_FALSE(controller->isTransitioningBanner());
    EXPECT_EQ(source->stages, (std::vector<std::string>{"a will-appear", "a did-appear"}));

    signal();
    RunLoop::advance(2.3);
    EXPECT_EQ(shown(), "a") << "the replace interval holds the queue";
    RunLoop::advance(0.1);
    EXPECT_EQ(shown(), "b");
    settle();
    EXPECT_EQ(source->stages, (std::vector<std::string>{"a will-appear", "a did-appear", "a will-dismiss:2",
                                                        "b will-appear", "a did-dismiss:2", "b did-appear"}))
        << "an automatic replacement hands the outgoing banner reason 2";

    RunLoop::advance(5.9);
    EXPECT_TRUE(controller->isShowingBanner());
    RunLoop::advance(0.1);
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(3));
    EXPECT_EQ(source->stages.back(), "b did-dismiss:2");
}

TEST_F(KSBannerControllerTests, AStickyBannerHoldsTheQueueAndRunsNoTimers) {
    source->add("sticky", true);
    source->add("next");
    signal();
    settle();
    EXPECT_TRUE(controller->_isShowingStickyDurationBanner());
    RunLoop::advance(20);
    signal();
    EXPECT_EQ(shown(), "sticky");
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage("Not Dequeing banner. Flags: suppressing: 0 - enableDelay: 0 "
                                                "- replaceDelay: 0 - sound: 0 - sticky: 1 - "
                                                "busy: 0"));

    controller->dismissBannerWithAnimationReason(true, 1);
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    signal();
    EXPECT_FALSE(controller->isShowingBanner())
        << "after any hide the next banner waits for the replace interval";
    RunLoop::advance(2.4);
    EXPECT_EQ(shown(), "next");
    settle();
}

// Shows a sticky banner, hides it for `reason` with a new banner waiting,
// and answers which banner shows once the queue moves again.
std::string KSBannerControllerTests::stickyCase(KSBannerDismissReason reason, bool invalidate) {
    source->add("sticky", true);
    signal();
    settle();
    EXPECT_EQ(shown(), "sticky");
    if (invalidate) {
        controller->bannerViewController()->bannerContext()->invalidate();
    }
    source->add("new");
    controller->dismissBannerWithAnimationReasonForceEvenIfBusy(true, reason, true);
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    RunLoop::advance(KSBannerController::kReplaceInterval);
    const std::string next = shown();
    settle();
    return next;
}

TEST_F(KSBannerControllerTests, AStickyBannerHiddenByTheSystemComesBackFirst) {
    EXPECT_EQ(stickyCase(2, false), "sticky");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Pending sticky banner item for repop later: sticky, reason: 2"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Used pending banner item ahead instead of the banner queue: sticky"));
}

TEST_F(KSBannerControllerTests, AStickyBannerWaitingToComeBackIsItsSourcesCurrentContext) {
    source->add("sticky", true);
    signal();
    settle();
    controller->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 3, true);
    settle();
    ASSERT_EQ(controller->_pendingBannerContextsNeedingRepop().size(), 1u);
    EXPECT_EQ(controller->currentBannerContextForSource(*source),
              controller->_pendingBannerContextsNeedingRepop().front());
    controller->dismissCurrentBannerContextForSource(*source);
    EXPECT_TRUE(controller->_pendingBannerContextsNeedingRepop().empty());
    EXPECT_EQ(controller->currentBannerContextForSource(Source()), nullptr);
}

TEST_F(KSBannerControllerTests, AStickyBannerSentAwayByTheUserOrItsSourceOrInvalidDoesNotComeBack) {
    EXPECT_EQ(stickyCase(1, false), "new");
}

TEST_F(KSBannerControllerTests, AnInvalidStickyBannerDoesNotComeBack) {
    EXPECT_EQ(stickyCase(3, true), "new");
}

TEST_F(KSBannerControllerTests, AHideAskedForDuringTheRevealWaitsForIt) {
    source->add("a");
    signal();
    RunLoop::advance(0.1);
    int completed = 0;
    controller->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(false, 1, true,
                                                                          [&] { ++completed; });
    EXPECT_TRUE(controller->isShowingBanner());
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(source->stages.back(), "a did-dismiss:1");
}

TEST_F(KSBannerControllerTests, ADismissalWhileTheWindowIsBusyWaitsAndASecondOneCompletesTheFirst) {
    source->add("a");
    signal();
    settle();
    const auto windows = KSShellServices::current().banners().bulletinWindowController();
    windows->setBusyForReason(true, "test");
    int first = 0;
    int second = 0;
    controller->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 0, false, [&] { ++first; });
    settle();
    EXPECT_TRUE(controller->isShowingBanner());
    EXPECT_EQ(controller->_overdueDismissReasonValue(), 3) << "reason 0 waits as 3";
    controller->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, false, [&] { ++second; });
    EXPECT_EQ(first, 1) << "the superseded completion runs at once";

    windows->setBusyForReason(false, "test");
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(1));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(KSBannerControllerTests, DismissalsWithoutABannerDoNothingAndADismissingBannerIsNotHiddenTwice) {
    int completed = 0;
    controller->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, true,
                                                                          [&] { ++completed; });
    EXPECT_EQ(completed, 0);

    source->add("a");
    signal();
    settle();
    controller->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 1, true);
    controller->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 3, true,
                                                                          [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Ignoring forced dismissal of a banner that was already dismissing. Dismiss reason: 3"));
    settle();
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(1));
    EXPECT_EQ(std::count(source->stages.begin(), source->stages.end(), "a did-dismiss:1"), 1);
}

TEST_F(KSBannerControllerTests, AModalContextHidesTheShownBannerFirstAndOpensPulledDown) {
    source->add("a");
    signal();
    settle();
    const auto item = std::make_shared<Item>("modal");
    item->actions = {std::make_shared<KSUIBannerAction>("Reply", nullptr)};
    auto context = std::make_shared<KSUIBannerContext>(source, item);
    context->setRequestsModalPresentation(true);
    controller->modallyPresentBannerWithContext(context);
    EXPECT_EQ(shown(), "a") << "the modal banner waits for the hide";
    settle();
    EXPECT_EQ(shown(), "modal");
    settle();
    EXPECT_TRUE(controller->isShowingModalBanner());
    EXPECT_TRUE(controller->_isShowingStickyDurationBanner());
    EXPECT_EQ(source->stages[2], "a will-dismiss:1");
}

TEST_F(KSBannerControllerTests, UnregisteringTheSourceWithdrawsItsBanner) {
    source->add("a");
    signal();
    settle();
    controller->unregisterSource(source);
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(4));
    EXPECT_EQ(source->stages.back(), "a did-dismiss:3");
}

TEST_F(KSBannerControllerTests, ACachedBannerIsRevealedWithItsPreparedViewController) {
    auto context = std::make_shared<KSUIBannerContext>(source, std::make_shared<Item>("cached"));
    bool prepared = false;
    controller->cacheBannerForContextWithCompletion(context, [&] { prepared = true; });
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(controller->_hasCachedBannerForContext(context));
    controller->modallyPresentBannerWithContext(context);
    EXPECT_FALSE(controller->_hasCachedBannerForContext(context));
    EXPECT_EQ(shown(), "cached");
    controller->removeCachedBannerForContext(nullptr);
    settle();
}

TEST_F(KSBannerControllerTests, TheTransitionHubRefusesMisuse) {
    auto context = std::make_shared<KSUIBannerContext>(source, std::make_shared<Item>("a"));
    EXPECT_THROW(KSBannerControllerTestApi::performTransitionWithAnimationContextReasonCompletion(
                     *controller, KSBannerTransitionKind::Reveal, true, nullptr, 0, nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(KSBannerControllerTestApi::performTransitionWithAnimationContextReasonCompletion(
                     *controller, KSBannerTransitionKind::Hide, true, context, 0, nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(KSBannerControllerTestApi::performTransitionWithAnimationContextReasonCompletion(
                     *controller, KSBannerTransitionKind::Replace, true, context, 0, nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSBannerControllerTests, TheContainerPostsTheBulletinWindowNoticesWithItsAnimator) {
    std::vector<std::string> posted;
    const auto center = NotificationCenter::defaultCenter();
    std::vector<std::shared_ptr<Object>> tokens;
    for (const std::string_view name :
         {KSBulletinWindowWillPresentBulletinNotification, KSBulletinWindowWillDismissBulletinNotification}) {
        tokens.push_back(
            center->addObserverForName(std::string(name), nullptr, nullptr, [&](const Notification& note) {
                const auto animator = std::dynamic_pointer_cast<TKViewControllerAnimatedTransitioning>(
                    note.userInfo()[KSBulletinPresentationAnimatorKey].objectValue());
                posted.push_back(note.name() + " " +
                                 std::to_string(animator ? animator->transitionDuration(nullptr) : -1));
            }));
    }
    source->add("a");
    signal();
    settle();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], std::string(KSBulletinWindowWillPresentBulletinNotification) + " 0.187500");
    controller->dismissBannerWithAnimationReason(true, 1);
    settle();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], std::string(KSBulletinWindowWillDismissBulletinNotification) + " 0.187500");
    for (const auto& token : tokens) {
        center->removeObserver(token);
    }
}

TEST_F(KSBannerControllerTests, TheDismissGestureTakesOnlyTouchesInTheBandBelowTheBanner) {
    const auto recognizer = controller->_dismissSystemGestureRecognizerValue();
    ASSERT_TRUE(recognizer);
    const auto touchAt = [](double y) {
        return std::make_shared<TKTouch>(Point{100, y}, TKTouchType::Direct, 1);
    };
    EXPECT_EQ(controller->bannerHeight(), 0);
    EXPECT_FALSE(controller->gestureRecognizerShouldReceiveTouch(recognizer, touchAt(10)));
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("not considered because bannerHeight: 0.000000").empty());

    source->add("a");
    signal();
    settle();
    const double height = controller->bannerHeight();
    ASSERT_GT(height, 0);
    const std::vector<std::pair<double, bool>> cases = {
        {height, false}, {height + 1, true}, {2 * height, true}, {2 * height + 1, false}, {5, false}};
    for (const auto& [y, accepted] : cases) {
        EXPECT_EQ(controller->gestureRecognizerShouldReceiveTouch(recognizer, touchAt(y)), accepted) << y;
    }
}

TEST_F(KSBannerControllerTests, TheDismissGestureMovesTheBannerOnlyUpwards) {
    source->add("a");
    signal();
    settle();
    const auto view = controller->bannerViewController()->bannerContextView();
    const double height = controller->bannerHeight();
    KSBannerControllerTestApi::handleSystemDismissGestureWithStatePositionVelocity(*controller, 1,
                                                                                   {100, height + 50}, 0);
    EXPECT_EQ(controller->_activeGestureTypeValue(), KSBannerController::kGestureTypeSystemDismiss);
    EXPECT_TRUE(controller->isTrackingDismissGesture());
    EXPECT_EQ(view->frame().minY(), 0) << "a finger more than a banner height down does not move it";
    KSBannerControllerTestApi::handleSystemDismissGestureWithStatePositionVelocity(*controller, 2,
                                                                                   {100, height - 20}, 0);
    EXPECT_EQ(view->frame().minY(), -20);

    const auto pan = std::make_shared<TKPanGestureRecognizer>();
    EXPECT_FALSE(controller->gestureRecognizerShouldBegin(pan)) << "no pan begins while a gesture is tracked";
    KSBannerControllerTestApi::handleSystemDismissGestureWithStatePositionVelocity(*controller, 3,
                                                                                   {100, height - 20}, -500);
    EXPECT_FALSE(controller->isTrackingDismissGesture());
    RunLoop::advance(2);
    EXPECT_FALSE(controller->isShowingBanner()) << "a flick up throws the banner away";
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(1));
}

TEST_F(KSBannerControllerTests, TheAssistantTakesDownABannerThatMayNotStayAboveItAndThenShowsOnlyItsOwnKind) {
    source->add("a");
    signal();
    settle();
    const auto windows = KSShellServices::current().banners().bulletinWindowController();
    controller->assistantViewWillAppear(nullptr, KSAssistantViewTypeMainScreen);
    EXPECT_TRUE(windows->busyReasons().contains("BusyForAssistantReveal"));
    controller->assistantViewDidAppear(nullptr, KSAssistantViewTypeMainScreen);
    EXPECT_TRUE(windows->busyReasons().contains("BusyForAssistantReveal"))
        << "held until the banner has gone";
    settle();
    EXPECT_FALSE(controller->isShowingBanner());
    EXPECT_EQ(controller->lastDismissReason(), std::optional<KSBannerDismissReason>(3));
    EXPECT_FALSE(windows->busyReasons().contains("BusyForAssistantReveal"));
    EXPECT_TRUE(windows->isWindowAboveAssistant());

    source->add("plain");
    RunLoop::advance(KSBannerController::kReplaceInterval);
    signal();
    EXPECT_FALSE(controller->isShowingBanner()) << "over the assistant only items that may show there";

    controller->assistantViewWillDisappear(nullptr, KSAssistantViewTypeMainScreen);
    controller->assistantViewDidDisappear(nullptr, KSAssistantViewTypeMainScreen);
    EXPECT_FALSE(windows->isWindowAboveAssistant());
    RunLoop::advance(KSBannerController::kEnableDelay);
    EXPECT_EQ(shown(), "plain");
    settle();
}

TEST_F(KSBannerControllerTests, ADismissalOfABannerWhoseViewIsNotMadeYetStillRunsItsCompletion) {
    KSBannerControllerTestApi::showBannerWithoutItsView(*controller);
    ASSERT_TRUE(controller->isShowingBanner());
    bool completed = false;
    controller->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 6, true, [&] { completed = true; });
    EXPECT_TRUE(completed) << "whoever waits for the dismissal goes on";
}

TEST(KSBannerControllerAssistantTests, ABannerGoesWithTheAssistantWhenTheFrontApplicationComesBackTurned) {
    KSTestShell shell;
    const auto application = KSWorkspaceTestingApplications::startInFront(shell, "com.example.notes");
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), application);

    const auto controller = KSShellServices::current().banners().bannerController();
    const auto source = std::make_shared<Source>();
    RunLoop::advance(KSBannerController::kEnableDelay);
    controller->registerSource(source);
    const auto showBanner = [&] {
        RunLoop::advance(KSBannerController::kReplaceInterval);
        source->add("a");
        controller->signalSource(source);
        RunLoop::advance(0.4);
        ASSERT_TRUE(controller->isShowingBanner());
    };
    struct Case {
        const char* name;
        TKInterfaceOrientation application;
        bool dismissed;
    };
    for (const auto& c : std::vector<Case>{{"upright, as the banner", TKInterfaceOrientation::Portrait, false},
                                           {"turned", TKInterfaceOrientation::LandscapeRight, true}}) {
        SCOPED_TRACE(c.name);
        application->setObjectForStateSetting(Value(static_cast<std::int64_t>(c.application)),
                                              kKSStateSettingStatusBarOrientation);
        showBanner();
        controller->assistantViewWillDisappear(nullptr, KSAssistantViewTypeMainScreen);
        RunLoop::advance(0.4);
        EXPECT_EQ(controller->isShowingBanner(), !c.dismissed);
        controller->assistantViewDidDisappear(nullptr, KSAssistantViewTypeMainScreen);
        controller->dismissBannerWithAnimationReason(false, 1);
        RunLoop::advance(KSBannerController::kEnableDelay);
    }
    controller->unregisterSource(source);
}
