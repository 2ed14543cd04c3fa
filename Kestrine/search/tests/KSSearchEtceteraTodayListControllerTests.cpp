/*
 * Tests the today list's controller on its own, against a host whose state the tests set directly.
 * The controller reads style, mode and views from the host and calls back to it to start, update
 * or cancel a pull. The host answers with a real transition context joined to an animator that
 * only counts, so a call can be followed from scroll offset to animator. Other tests cover what
 * the controller does beside the pull: weather and date offsets, interaction reasons, the rotation
 * lock, the navigation bar and widget attribution.
 */
#include "base/KSShellServices.h"
#include "search/KSSearchEtceteraTodayListController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "searchui/QSUISearchNavigationBar.h"
#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include "harness/TestEnvironment.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Follows the pull: its progress is whatever the interactor last set.
class PullAnimator : public KSViewControllerInteractiveAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override { return 0.3; }
    // Deliberately empty: the transition stays open until a test finishes or cancels it.
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
    void cancelTransitionWithCompletionSpeedCompletionCurve(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                                            double, std::int64_t) override {
        ++cancels;
    }
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                             double percent) override {
        progress = percent;
    }
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) override {
        ++finishes;
    }
    // Reports the last percentage received, or 0 before any update.
    double percentComplete() const override { return progress; }
    double progress = 0;
    int cancels = 0;
    int finishes = 0;
};

// Starting does nothing, which leaves the tests in charge of progress.
class PullInteractor : public KSViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
};

class TestHost : public KSSearchEtceteraTodayListControllerHost {
public:
    KSSearchEtceteraStyle currentStyle() const override { return style; }
    KSSearchEtceteraViewControllerModes currentMode() const override { return mode; }
    std::shared_ptr<KSViewControllerTransitionContext> currentTransition() const override { return transition; }
    // Only notes the percentage; the host does not pass it on to the transition.
    void updateInteractiveTransitionToSearch(double percent) override { updates.push_back(percent); }
    // The animator and interactor are attached before the start, so the context has both when it
    // begins. The animator is the same object for every transition, which means its counters add
    // up across them.
    void enterQuesaInteractively() override {
        transition = std::make_shared<KSViewControllerTransitionContext>();
        transition->setAnimator(animator);
        transition->setInteractor(std::make_shared<PullInteractor>());
        transition->startTransition();
    }
    // Needs a transition to exist. Cancelling goes through the context, so the animator's count
    // shows that the request went all the way.
    void notePullToSearchCancelled() override {
        ++cancellations;
        transition->cancelInteractiveTransition();
    }
    std::shared_ptr<WGWidgetGroupViewController> todayViewController() const override { return today; }
    std::shared_ptr<KSSearchEtceteraTodayLayoutContentView> todayPage() const override { return page; }
    std::shared_ptr<TKView> layoutView() const override { return layout; }
    std::shared_ptr<KSSearchEtceteraNavigationController> navigationController() const override { return navigation; }
    bool runningOnPad() const override { return pad; }
    bool isWeatherTodayViewVisible() const override { return weatherVisible; }

    KSSearchEtceteraStyle style = KSSearchEtceteraStylePullDownSearch;
    KSSearchEtceteraViewControllerModes mode = KSSearchEtceteraViewControllerModeToday;
    bool pad = false;
    bool weatherVisible = true;
    std::shared_ptr<KSViewControllerTransitionContext> transition;
    const std::shared_ptr<PullAnimator> animator = std::make_shared<PullAnimator>();
    std::vector<double> updates;
    int cancellations = 0;
    const std::shared_ptr<WGWidgetGroupViewController> today =
        std::make_shared<WGWidgetGroupViewController>(std::make_shared<WGWidgetDiscoveryController>());
    const std::shared_ptr<KSSearchEtceteraTodayLayoutContentView> page =
        std::make_shared<KSSearchEtceteraTodayLayoutContentView>(Rect{{0, 0}, {375, 667}});
    const std::shared_ptr<TKView> layout = std::make_shared<TKView>(Rect{{0, 0}, {375, 667}});
    const std::shared_ptr<KSSearchEtceteraNavigationController> navigation =
        KSSearchEtceteraNavigationController::withRootViewController(std::make_shared<TKViewController>());
};

class KSSearchEtceteraTodayListControllerTests : public ::testing::Test {
public:
    // Also called by hand from one test, to get a new controller on the same host. The host keeps
    // its transition, flags and counters, so that test resets what it needs.
    void SetUp() override {
        controller = std::make_shared<KSSearchEtceteraTodayListController>(host);
        // Replaces the delegate from an earlier call, so the widget group reports to the new
        // controller.
        host->today->setDelegate(controller);
        list()->setContentSize({375, 2000});
        list()->setFrame(Rect{{0, 0}, {375, 667}});
        // The inset without the search header marks the list's rest position, and pull distances
        // are measured from it.
        restingTop = controller->widgetListViewEdgeInsetsIncludingSearchHeader(false).top;
        list()->setContentInset(controller->widgetListViewEdgeInsetsIncludingSearchHeader(false));
        list()->setContentOffset({0, -restingTop});
    }

    // Fetched from the host on each call, so no second reference to the list has to be kept up to
    // date.
    std::shared_ptr<TKScrollView> list() const { return host->today->majorScrollView(); }

    // A drag from where the list is, then to each of `distances` points
    // past its resting top (the finger's translation the same).
    void pull(const std::vector<double>& distances) {
        controller->scrollViewWillBeginDragging(list());
        // Each step sets the translation before the offset, so a reaction to the offset finds the
        // finger already moved. With a distance of 48 the offset becomes `-restingTop - 48`.
        for (double distance : distances) {
            list()->panGestureRecognizer()->setTranslationInView({0, distance}, host->layout);
            list()->setContentOffset({0, -restingTop - distance});
        }
    }

    const std::shared_ptr<TestHost> host = std::make_shared<TestHost>();
    std::shared_ptr<KSSearchEtceteraTodayListController> controller;
    double restingTop = 0;
};

TEST_F(KSSearchEtceteraTodayListControllerTests, PullPastTheThresholdStartsTheInteractiveTransition) {
    // 47 points still count as recognising the pull without starting the transition; 48 start it.
    pull({10, 47});
    // Exactly the threshold is not enough.
    EXPECT_EQ(host->transition, nullptr);
    EXPECT_TRUE(controller->pullToSearchRecognizing());

    pull({48});
    ASSERT_NE(host->transition, nullptr);
    EXPECT_TRUE(host->transition->isInteractive());
    // Starting makes room for the header in the top inset and switches bouncing off. The pull is
    // then neither possible nor being recognised, because the transition has taken over.
    EXPECT_FALSE(list()->bounces());
    EXPECT_DOUBLE_EQ(list()->contentInset().top, restingTop + KSSearchEtceteraTodayListController::kSearchHeaderHeight);
    EXPECT_FALSE(controller->pullToSearchPossible());
    EXPECT_FALSE(controller->pullToSearchRecognizing());
    EXPECT_FALSE(host->navigation->shouldAllowVisibleSeparator());
    EXPECT_LT(controller->pullDownSearchGestureYOffset(), 141);

    // The header's inset did not move the list; pulling on drives the transition.
    list()->setContentOffset({0, -restingTop - 188});
    ASSERT_FALSE(host->updates.empty());
    // At 188 points the pull is complete, so both the value sent to the host and the controller's
    // own reach exactly 1.
    EXPECT_DOUBLE_EQ(host->updates.back(), 1.0);
    EXPECT_DOUBLE_EQ(controller->pullDownSearchGesturePercentComplete(), 1.0);
}

TEST_F(KSSearchEtceteraTodayListControllerTests, PushingTheListBackToItsTopCancelsThePull) {
    pull({10, 60});
    ASSERT_NE(host->transition, nullptr);

    list()->setContentOffset({0, -restingTop});

    // The cancellation passes from the controller to the host, then through the context to the
    // animator, once each.
    EXPECT_EQ(host->cancellations, 1);
    EXPECT_EQ(host->animator->cancels, 1);
    EXPECT_TRUE(list()->bounces());
    EXPECT_DOUBLE_EQ(list()->contentInset().top, restingTop);
    EXPECT_TRUE(host->navigation->shouldAllowVisibleSeparator());
}

// Every case ends 100 points past the top, well over the 47 point threshold, so distance is never
// what prevents the start.
TEST_F(KSSearchEtceteraTodayListControllerTests, PullNeverStartsWhereItIsNotOffered) {
    const struct {
        bool pad;
        KSSearchEtceteraStyle style;
        double startPastTop;
        std::vector<double> moves;
    } cases[] = {
        {true, KSSearchEtceteraStylePullDownSearch, 0, {10, 100}},
        {false, KSSearchEtceteraStyleNotificationCenter, 0, {10, 100}},
        // Started with the list scrolled down.
        {false, KSSearchEtceteraStylePullDownSearch, -300, {-290, 100}},
        // First moved up.
        {false, KSSearchEtceteraStylePullDownSearch, 0, {-10, 100}},
    };
    for (const auto& entry : cases) {
        // A new controller carries no gesture state over from the previous case. The host is
        // reused, so its transition is cleared separately.
        SetUp();
        host->transition = nullptr;
        host->pad = entry.pad;
        host->style = entry.style;
        // Placed before `pull`, because the drag begins from wherever the list is at that moment.
        list()->setContentOffset({0, -restingTop - entry.startPastTop});
        pull(entry.moves);
        EXPECT_EQ(host->transition, nullptr) << "pad " << entry.pad << ", style " << entry.style;
        EXPECT_FALSE(controller->pullToSearchRecognizing());
    }
}

// The list may not come to rest partway through the header. The method rewrites the proposed
// target in place.
TEST_F(KSSearchEtceteraTodayListControllerTests, ReleaseInsideTheHeaderSnapsToTheNearerEnd) {
    pull({10, 60});
    ASSERT_NE(host->transition, nullptr);
    const double headerTop = restingTop + KSSearchEtceteraTodayListController::kSearchHeaderHeight;
    const struct {
        // With a header of 188 points, 100 is 88 from the far end and 100 from the top, so it goes
        // on to the header. 80 is nearer the top and goes back.
        double intoHeader;
        double expectedY;
    } cases[] = {{100, -headerTop}, {80, -restingTop}};
    for (const auto& entry : cases) {
        Point target{0, -restingTop - entry.intoHeader};
        // Zero velocity leaves the position as the only thing to decide by.
        controller->scrollViewWillEndDraggingWithVelocityTargetContentOffset(list(), {0, 0}, &target);
        EXPECT_DOUBLE_EQ(target.y, entry.expectedY) << entry.intoHeader << " points into the header";
    }
}

// Both ways a scroll can end lead to the same finish, which must happen once per pull.
TEST_F(KSSearchEtceteraTodayListControllerTests, ScrollingThatEndsInTheHeaderFinishesIntoSearch) {
    pull({10, 60});
    ASSERT_NE(host->transition, nullptr);
    controller->scrollViewDidEndDecelerating(list());
    EXPECT_EQ(host->animator->finishes, 1);
    // A second end of scrolling does nothing more.
    controller->scrollViewDidEndScrollingAnimation(list());
    EXPECT_EQ(host->animator->finishes, 1);
    EXPECT_FALSE(controller->pullToSearchPossible());
}

TEST_F(KSSearchEtceteraTodayListControllerTests, LeavingForAnotherModePutsTheListBack) {
    pull({10, 60});
    // Unanimated, so inset, bounce and offset are all expected back as soon as the call returns.
    controller->restoreTodayListAfterPullAnimated(false);
    EXPECT_DOUBLE_EQ(list()->contentInset().top, restingTop);
    EXPECT_TRUE(list()->bounces());
    EXPECT_DOUBLE_EQ(list()->contentOffset().y, -restingTop);
}

TEST_F(KSSearchEtceteraTodayListControllerTests, WeatherAndDateFollowTheList) {
    // Scrolled 30 points into the content, both views move by the same 30.
    list()->setContentOffset({0, -restingTop + 30});
    EXPECT_DOUBLE_EQ(host->page->weatherViewOffset().y, 30);
    EXPECT_DOUBLE_EQ(host->page->dateViewOffset().y, 30);
    // Pulled 30 points below the top, the offsets stop at 0 and do not become -30.
    list()->setContentOffset({0, -restingTop - 30});
    EXPECT_DOUBLE_EQ(host->page->weatherViewOffset().y, 0);
    EXPECT_DOUBLE_EQ(host->page->dateViewOffset().y, 0);
    // In search the date measures from below the header.
    host->mode = KSSearchEtceteraViewControllerModeSearch;
    list()->setContentOffset({0, -restingTop + 200});
    EXPECT_DOUBLE_EQ(host->page->weatherViewOffset().y, 200);
    // The header's 188 points are taken off for the date alone: 200 - 188 = 12, while the weather
    // keeps the full 200.
    EXPECT_DOUBLE_EQ(host->page->dateViewOffset().y, 12);
}

// Reasons are remembered by name, not counted. Two are set and `cover` is cleared twice; a plain
// counter would then be at zero and turn interaction on although `icons` still holds it.
TEST_F(KSSearchEtceteraTodayListControllerTests, InteractionStaysOffWhileAnyReasonHoldsIt) {
    const auto view = host->navigation->view();
    controller->setUserInteractionDisabledForReason(true, "cover");
    controller->setUserInteractionDisabledForReason(true, "icons");
    controller->setUserInteractionDisabledForReason(false, "cover");
    controller->setUserInteractionDisabledForReason(false, "cover");
    EXPECT_FALSE(view->isUserInteractionEnabled());
    // A reason never given changes nothing.
    controller->setUserInteractionDisabledForReason(false, "other");
    EXPECT_FALSE(view->isUserInteractionEnabled());
    controller->setUserInteractionDisabledForReason(false, "icons");
    EXPECT_TRUE(view->isUserInteractionEnabled());
}

TEST_F(KSSearchEtceteraTodayListControllerTests, RotationLockForSearchNeedsAVisibleControllerAndScreen) {
    const auto lock = KSShellServices::current().backlight().orientationLockManager();
    // Neither condition is met yet: the controller is not in a window and the screen is off. This
    // one call must log both reasons, so the check does not stop at the first.
    controller->setOrientationLockOverrideForSearch(true);
    EXPECT_FALSE(lock->lockOverrideEnabled());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Denying KSLockOrientationForQuesa because search etc navigation controller isn't appear(ing|ed)"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Denying KSLockOrientationForQuesa because screen is off"));

    // Shown, with the screen on: the lock holds until search is dismissed.
    const auto window = std::make_shared<TKWindow>();
    window->setRootViewController(host->navigation);
    window->setHidden(false);
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    // A precondition for the rest: without it, a refused lock would not tell which condition
    // failed.
    ASSERT_EQ(host->navigation->appearState(), TKViewControllerAppearState::Appeared);
    controller->setOrientationLockOverrideForSearch(true);
    EXPECT_TRUE(lock->lockOverrideEnabled());
    // Clearing the override releases the lock while the controller is still visible and the screen
    // still on.
    controller->setOrientationLockOverrideForSearch(false);
    EXPECT_FALSE(lock->lockOverrideEnabled());
}

// Left to right, an offset of -40 moves the bar to -40 and 40 leaves it at 0 with a rounded
// corner. Right to left, -40 puts the bar at 40 and rounds the corner, while 40 does neither.
TEST_F(KSSearchEtceteraTodayListControllerTests, NavigationBarFollowsTheTankWindow) {
    const struct {
        bool rightToLeft;
        double offsetX;
        double barX;
        bool rounded;
    } cases[] = {{false, 40, 0, true}, {false, -40, -40, false}, {true, -40, 40, true}, {true, 40, 0, false}};
    const auto bar = host->navigation->searchNavigationBar();
    ASSERT_NE(bar, nullptr);
    // The same bar is used throughout, so each round must also undo the position and corner left
    // by the one before.
    for (const auto& entry : cases) {
        controller->updateSearchViewControllerForIsolationTankOffsetX(entry.offsetX, entry.rightToLeft);
        EXPECT_DOUBLE_EQ(bar->frame().origin.x, entry.barX);
        EXPECT_EQ(bar->isRoundedCornerVisible(), entry.rounded);
    }
}

// The weather widget is attributed only when the device is a pad and the weather view is visible.
// Each condition is switched separately, and the list is empty if either is not met.
TEST_F(KSSearchEtceteraTodayListControllerTests, WidgetsBlurAndAttribution) {
    controller->setWidgetsBlurContent(true);
    EXPECT_TRUE(host->today->shouldBlurContent());
    EXPECT_TRUE(controller->additionalBundleIdentifiersForAttribution(host->today).empty());
    host->pad = true;
    EXPECT_EQ(controller->additionalBundleIdentifiersForAttribution(host->today),
              std::vector<std::string>{WGWeatherWidgetIdentifier});
    host->weatherVisible = false;
    EXPECT_TRUE(controller->additionalBundleIdentifiersForAttribution(host->today).empty());
}

} // namespace
