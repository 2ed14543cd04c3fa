/*
 * Drives the search and today pages of an idle phone's home screen through its icon controller and
 * checks the page index, the visibility flags and the reachability state that follow. Page -1 is
 * the today page and page 0 the first page of icons. A test starts a presentation or dismissal and
 * then lets the run loop settle. Expectations placed before the settling pin down what a call must
 * do synchronously, and those after it pin down the end state. Settings and policies live in the
 * shared shell services, so whatever is changed there is put back.
 */
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSHomeScreenCapabilityPolicy.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderLayoutWrapperView.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"
#include "search/KSSearchBlurEffectView.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KSIconControllerQuesaTests : public hometest::IdlePhoneHomeScreenTest {
protected:
    // Runs three seconds of run loop time, enough here for an animated page change or dismissal to
    // reach its end state.
    static void settle() { RunLoop::advance(3); }
    void TearDown() override {
        // The flag belongs to the shared shell services and not to the fixture, so it is cleared
        // after each test, whether or not that test set it.
        KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->reachabilitySettings()
            ->allowOnAllDevices = false;
    }
    // The today page shows, with reachability allowed on this phone.
    std::shared_ptr<KSReachabilityManager> showTodayPageWithReachability() {
        KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->reachabilitySettings()
            ->allowOnAllDevices = true;
        const auto reachability = KSShellServices::current().hardware().reachabilityManager();
        reachability->setReachabilityEnabled(true);
        // Moves without animation to the page before the first icons, so the reachability tests
        // start from a still page.
        view->setCurrentPageIndexAnimatedCompletion(-1, false, nullptr);
        settle();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one. A failure is recorded and the test goes on.
        EXPECT_TRUE(view->isSearchableTodayViewVisible());
        return reachability;
    }
};

} // namespace

TEST_F(KSIconControllerQuesaTests, WithNothingShownNothingIsDismissed) {
    EXPECT_FALSE(controller->isShowingQuesaOrTodayView());
    // The result tells whether there was anything to dismiss, so it is false here, and the request
    // must not move the page either.
    EXPECT_FALSE(controller->dismissQuesaOrTodayViewAnimated(true));
    EXPECT_EQ(view->currentPageIndex(), 0);
}

TEST_F(KSIconControllerQuesaTests, PullDownSearchIsDismissedEvenWhenAskedWithoutAnimation) {
    // The finger keeps its x of 200 and travels from y 250 to y 450, a downward drag of 200 points
    // that starts on the pages.
    ASSERT_TRUE(TKEventInjector::sharedInstance()->swipe({200, 250}, {200, 450}, 0.5, 20));
    settle();
    ASSERT_TRUE(view->isPullDownSearchVisible());
    EXPECT_TRUE(controller->isShowingQuesaOrTodayView());
    EXPECT_TRUE(controller->dismissQuesaOrTodayViewAnimated(false));
    settle();
    // Asks about transitions as well, so a search view stuck halfway through its dismissal would
    // fail here.
    EXPECT_FALSE(view->isPullDownSearchVisibleOrTransitioning());
    EXPECT_FALSE(controller->isShowingQuesaOrTodayView());
}

TEST_F(KSIconControllerQuesaTests, TheTodayPageGivesWayToTheFirstPageOfIcons) {
    view->setCurrentPageIndexAnimatedCompletion(-1, false, nullptr);
    settle();
    ASSERT_TRUE(view->isSearchableTodayViewVisible());
    // Asks the search presentation directly, because this call also takes a flag for enqueuing the
    // dismissal, passed here as false.
    EXPECT_TRUE(controller->searchPresentation().dismissQuesaOrTodayViewAnimatedEnqueueDismissal(true, false));
    settle();
    EXPECT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_EQ(view->currentPageIndex(), 0);
}

TEST_F(KSIconControllerQuesaTests, LeavingTheTodayPageEndsTheHomeScreensReachability) {
    const auto reachability = showTodayPageWithReachability();
    reachability->toggleReachability();
    settle();
    // The home screen and the manager each hold their own idea of the mode. Both must be on first,
    // or the checks for its end below would prove nothing.
    ASSERT_TRUE(controller->reachability().isReachabilityModeActive());
    ASSERT_TRUE(reachability->reachabilityModeActive());

    EXPECT_TRUE(controller->searchPresentation().dismissQuesaOrTodayViewAnimatedEnqueueDismissal(true, false));
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive()) << "at once, before the page moves";
    settle();
    EXPECT_FALSE(reachability->reachabilityModeActive()) << "the manager hears the end";
    // An identity transform means that no downward shift is left on the pages after the mode has
    // ended.
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    EXPECT_EQ(view->currentPageIndex(), 0);
}

TEST_F(KSIconControllerQuesaTests, SearchComesDownFromTheTopForAPullDownAndOnTheTodayPageOtherwise) {
    // The result tells whether a presentation was begun: true the first time, and false for the
    // same request while search is already down.
    EXPECT_TRUE(controller->presentQuesaFromSourceFromBreadcrumbAnimated(
        KSSearchPresentationSource::PullDownFromHomeScreen, false, true));
    settle();
    EXPECT_TRUE(KSIconControllerTestApi::isShowingPullDownSearch(*controller));
    EXPECT_FALSE(controller->presentQuesaFromSourceFromBreadcrumbAnimated(
        KSSearchPresentationSource::PullDownFromHomeScreen, false, true))
        << "already down";
    // Search has to be gone before the next source is tried, so that the second half also starts
    // from the plain home screen.
    EXPECT_TRUE(controller->dismissQuesaOrTodayViewAnimated(true));
    settle();

    EXPECT_TRUE(controller->presentQuesaFromSourceFromBreadcrumbAnimated(
        KSSearchPresentationSource::TodayView, false, true));
    settle();
    EXPECT_TRUE(KSIconControllerTestApi::isShowingSearchableTodayView(*controller));
    EXPECT_EQ(view->currentPageIndex(), -1);
    // The today page can show without search, so its visibility alone does not prove that search
    // opened on it.
    EXPECT_TRUE(view->searchableTodayViewController()->isShowingQuesa());
    EXPECT_FALSE(controller->presentQuesaFromSourceFromBreadcrumbAnimated(
        KSSearchPresentationSource::TodayView, false, true))
        << "the today page and its search already show";
}

TEST_F(KSIconControllerQuesaTests, FromABreadcrumbAnOpenFolderClosesAtOnceBeforeSearchComes) {
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());
    // Opened without animation and then settled, so no folder transition is under way when search
    // is asked for.
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    settle();
    ASSERT_TRUE(controller->hasOpenFolder());
    EXPECT_TRUE(controller->presentQuesaFromSourceFromBreadcrumbAnimated(
        KSSearchPresentationSource::Breadcrumb, true, true));
    // Checked before settling: the folder is already closed when the call returns, although search
    // itself was asked for with animation.
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_FALSE(view->isQuesaTransitioningFromBreadcrumb()) << "the mark lasts for the presentation only";
    settle();
    EXPECT_TRUE(KSIconControllerTestApi::isShowingSearchableTodayView(*controller));
}

TEST_F(KSIconControllerQuesaTests, ActivatingTheTodayViewShowsTheTodayPageAndRunsTheCompletionOnce) {
    // A counter and not a flag, so that a completion run twice fails as well as one that is never
    // run.
    int completions = 0;
    controller->searchPresentation().activateTodayViewWithCompletion([&] { ++completions; });
    settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->currentPageIndex(), -1);
}

TEST_F(KSIconControllerQuesaTests, WithTheTodayViewRefusedTheCompletionRunsOnceAndThePageStays) {
    class RefusingPolicy final : public KSHomeScreenCapabilityPolicy {
    public:
        bool allowsHomeScreenEditing() override { return true; }
        bool allowsTodayView() override { return false; }
    };
    // Kept to be put back at the end, since the policy sits in the shared shell services. The
    // checks in between are EXPECTs, which let the test run on to that last line even when one of
    // them fails.
    const std::shared_ptr<KSHomeScreenCapabilityPolicy> shellPolicy =
        KSShellServices::current().homeScreen().homeScreenCapabilityPolicy();
    KSShellServices::current().homeScreen().setHomeScreenCapabilityPolicy(std::make_shared<RefusingPolicy>());
    int completions = 0;
    controller->searchPresentation().activateTodayViewWithCompletion([&] { ++completions; });
    EXPECT_EQ(completions, 1) << "at once";
    settle();
    // Asked again after settling, to catch a second run that arrives late from the run loop.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->currentPageIndex(), 0);
    KSShellServices::current().homeScreen().setHomeScreenCapabilityPolicy(shellPolicy);
}

// In search on the today page a swipe first goes back through the search
// stack, and the pages scroll only once that back gesture has failed; out of
// search they wait for nothing. The blur behind search comes and goes with it.
TEST_F(KSIconControllerQuesaTests, InSearchOnTheTodayPageThePagesScrollOnlyOnceTheBackGestureHasFailed) {
    view->setCurrentPageIndexAnimatedCompletion(-1, false, nullptr);
    settle();
    ASSERT_TRUE(view->isSearchableTodayViewVisible());
    const auto today = view->searchableTodayViewController();
    const auto pop = today->forwardableInteractivePopGestureRecognizer();
    ASSERT_TRUE(pop);
    const auto pan = view->scrollView()->panGestureRecognizer();
    // The starting point: outside search the pan waits for nothing, so the dependency found below
    // must come from the mode change.
    ASSERT_FALSE(pan->_requiresFailureOf(pop));

    // The delegate calls are made by hand, without a real mode change. The dependency is added
    // once search has been entered (did change) and dropped before the today mode returns (will
    // change).
    view->searchEtceteraViewControllerDidChangeToModeAnimated(*today, KSSearchEtceteraViewControllerModeSearch, true);
    EXPECT_TRUE(pan->_requiresFailureOf(pop));
    EXPECT_EQ(view->searchBlurEffectView()->alpha(), 1);
    view->searchEtceteraViewControllerWillChangeToModeAnimated(*today, KSSearchEtceteraViewControllerModeToday, true);
    EXPECT_FALSE(pan->_requiresFailureOf(pop));
    EXPECT_EQ(view->searchBlurEffectView()->alpha(), 0);

    // The same message from the other search controller. The view must look at the sender and not
    // at the mode alone.
    view->searchEtceteraViewControllerDidChangeToModeAnimated(*view->pullDownSearchViewController(),
                                                              KSSearchEtceteraViewControllerModeSearch, true);
    EXPECT_FALSE(pan->_requiresFailureOf(pop)) << "pull-down search's mode changes leave the pages alone";
}

TEST_F(KSIconControllerQuesaTests, ReachabilityBringsTheTodayPageDownWithThePages) {
    const auto reachability = showTodayPageWithReachability();
    const auto today = view->_searchableTodayWrapper();
    // The top edge is converted to a null view, which gives its place on the screen, so a shift
    // made higher up the view tree counts too.
    const double before = today->convertRectToView(today->bounds(), nullptr).minY();

    reachability->toggleReachability();
    settle();
    ASSERT_TRUE(controller->reachability().isReachabilityModeActive());
    const double offset = view->reachabilityYOffset();
    ASSERT_GT(offset, 0);
    // The wrapper must move by the same offset as the pages. With a top edge at 0 and an offset of
    // 300, for example, it has to land between 299.5 and 300.5.
    EXPECT_NEAR(today->convertRectToView(today->bounds(), nullptr).minY(), before + offset, 0.5);

    // The second toggle ends the mode, and the page must return to the place measured before the
    // first.
    reachability->toggleReachability();
    settle();
    EXPECT_NEAR(today->convertRectToView(today->bounds(), nullptr).minY(), before, 0.5);
}
