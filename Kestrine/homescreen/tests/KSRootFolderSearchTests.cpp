/*
 * Plays real touches against an idle home screen and checks how the root folder view brings in
 * pull-down search and the today page, the page at index -1. Both run as transitions with a
 * progress between 0 and 1, and that progress drives the dock, the page control, the status bar
 * insets and the posted notices. The tests usually stop the run loop part way to read the
 * progress, then call `settle` and read the resting state. Further tests cover page geometry for
 * each dock edge and reading direction, cancelled touches, reachability, and revealing an icon
 * under search.
 */
#include "base/KSApplicationTestingManager.h"
#include "base/KSExtensionHandling.h"
#include "base/KSShellServices.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSHomeScreenPreviewView.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderLayoutWrapperView.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchGesture.h"
#include "search/KSWidgetController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "homescreen/KSRootFolderViewTestApi.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScrollView.h"
#include "wallpaper/KSWallpaperController.h"
#include "widgets/WGWidgetDiscoveryController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Doubles as the width of one page while the dock is at the bottom, so the expected scroll offsets
// are multiples of it.
constexpr double kWidth = 375;

// The idle home screen of a phone, with the root folder view's search and
// today notices recorded.
class KSRootFolderSearchTests : public testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {kWidth, 667}, 2);
        ASSERT_TRUE(controller);
        rootController = controller->_rootFolderController();
        ASSERT_TRUE(rootController);
        view = rootController->rootFolderView();
        ASSERT_TRUE(view);
        // Observers are added once the home screen is up, so `posted` starts with the notices of
        // the test's own moves, kept in the order they come.
        for (const char* name :
             {KSRootFolderView::kQuesaWillAppearNotification, KSRootFolderView::kQuesaDidAppearNotification,
              KSRootFolderView::kQuesaWillDismissNotification, KSRootFolderView::kQuesaDidDismissNotification}) {
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const Notification& n) { posted.push_back(n.name()); }));
        }
    }
    void TearDown() override {
        // The observer blocks capture `this`, so they have to be gone before the fixture is
        // destroyed.
        for (const auto& token : tokens) NotificationCenter::defaultCenter()->removeObserver(token);
    }

    static TKEventInjector& injector() { return *TKEventInjector::sharedInstance(); }
    // Long enough for the transitions in these tests to reach their end; shorter advances are used
    // to look at them on the way.
    static void settle() { RunLoop::advance(3); }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSRootFolderController> rootController;
    std::shared_ptr<KSRootFolderView> view;
    std::vector<std::shared_ptr<Object>> tokens;
    std::vector<std::string> posted;
};

} // namespace

TEST_F(KSRootFolderSearchTests, TheTodayPageLiesLeftOfTheFirstPageAndBothHostsBelongToTheRootFolder) {
    EXPECT_EQ(view->_minusPageCount(), 1);
    EXPECT_EQ(view->currentPageIndex(), 0);
    // The today page takes the first 375 points of the scroll content, so page 0 rests at 375 and
    // page -1 at 0.
    EXPECT_EQ(view->scrollView()->contentOffset().x, kWidth) << "page 0 comes after the today page";
    EXPECT_EQ(view->_scrollOffsetForPageAtIndex(-1), 0);
    EXPECT_EQ(view->_searchableTodayWrapper()->frame().origin.x, 0);
    EXPECT_EQ(view->_searchableTodayWrapper()->superview(), view->scrollView());
    EXPECT_EQ(view->pullDownSearchViewController()->parentViewController(), rootController);
    EXPECT_EQ(view->searchableTodayViewController()->parentViewController(), rootController);
    EXPECT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_FALSE(view->isPullDownSearchVisibleOrTransitioning());
    EXPECT_TRUE(view->_searchPulldownWrapper()->isHidden());
    EXPECT_EQ(KSShellServices::current().search().searchGesture()->targetView(), view->scrollView());
}

// The wallpaper settings' still picture of the home screen builds its root
// folder view for a snapshot: no search or today pieces, no page dots, a
// still dock, and the search gesture stays with the live home screen, whose
// pull-down search still comes.
TEST_F(KSRootFolderSearchTests, APreviewsRootFolderViewLeavesSearchToTheLiveHomeScreen) {
    // Built while the live home screen is up, so that a preview which took the search gesture for
    // itself would show in the target view checked below.
    const auto preview = KSHomeScreenPreviewView::withFrame(Rect::make(0, 0, kWidth, 667), controller,
                                                            KSShellServices::current().wallpaper().wallpaperController());
    const auto& still = preview->folderContent();
    ASSERT_TRUE(still);
    EXPECT_EQ(KSShellServices::current().search().searchGesture()->targetView(), view->scrollView());
    EXPECT_FALSE(still->pullDownSearchViewController());
    EXPECT_FALSE(still->searchableTodayViewController());
    EXPECT_FALSE(still->_searchPulldownWrapper());
    EXPECT_EQ(still->_minusPageCount(), 0) << "no today page";
    EXPECT_EQ(KSRootFolderViewTestApi::searchableTodayViewVisibilityProgress(*still), 0);
    EXPECT_EQ(still->pageControl()->alpha(), 0);
    EXPECT_EQ(still->pageControl()->imageSetCache(), KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache());
    EXPECT_EQ(still->currentPageIndex(), 0);
    ASSERT_TRUE(still->dockView());
    EXPECT_TRUE(std::dynamic_pointer_cast<TKImageView>(still->dockView()->backgroundView())) << "a still dock";
    // The counterpart for the live dock: without it the image-view check would also pass if every
    // dock had such a background.
    EXPECT_FALSE(std::dynamic_pointer_cast<TKImageView>(view->dockView()->backgroundView()));

    // The swipe goes to the live view. The preview's pages are then compared with their own
    // resting frame, which shows that they did not follow.
    ASSERT_TRUE(injector().swipe({200, 250}, {200, 450}, 0.5, 20));
    settle();
    EXPECT_TRUE(view->isPullDownSearchVisible());
    EXPECT_EQ(still->scrollView()->frame().origin.y,
              KSRootFolderViewTestApi::scrollViewFrameForDockEdge(*still, still->dockEdge()).origin.y)
        << "the picture's pages stay put";
}

TEST_F(KSRootFolderSearchTests, PullingDownShowsSearchOverThePagesAndTheGestureResetTakesItAway) {
    // Taken before the pull, as both the downward shift and the exact return are measured against
    // it.
    const Rect restingPages = view->scrollView()->frame();
    ASSERT_TRUE(injector().swipe({200, 250}, {200, 450}, 0.5, 20));
    // The finger is already up, but the transition is still running after 0.25, so the progress
    // lies strictly between its two ends.
    RunLoop::advance(0.25);
    ASSERT_TRUE(view->_currentPullDownTransition()) << "the pull runs as a transition";
    EXPECT_GT(KSRootFolderViewTestApi::pullDownSearchVisibilityProgress(*view), 0);
    EXPECT_LT(KSRootFolderViewTestApi::pullDownSearchVisibilityProgress(*view), 1);
    settle();
    EXPECT_TRUE(view->isPullDownSearchVisible());
    EXPECT_FALSE(view->_currentPullDownTransition());
    EXPECT_FALSE(view->_searchPulldownWrapper()->isHidden());
    EXPECT_EQ(view->scrollView()->frame().origin.y, restingPages.origin.y + KSSearchPullDownIconOffset())
        << "the icon pages move down under search";
    EXPECT_TRUE(KSSearchEtceteraIsSearchVisible());

    // The pull-down host's dismissal goes through the gesture.
    view->pullDownSearchViewController()->dismissSearchViewWithReason(6);
    settle();
    EXPECT_FALSE(view->isPullDownSearchVisibleOrTransitioning());
    EXPECT_TRUE(view->_searchPulldownWrapper()->isHidden());
    EXPECT_EQ(view->scrollView()->frame(), restingPages);
    // A pull that completes posts all four notices once, each "will" before its "did". A cancelled
    // one lacks the "did appear".
    EXPECT_EQ(posted, (std::vector<std::string>{KSRootFolderView::kQuesaWillAppearNotification,
                                                KSRootFolderView::kQuesaDidAppearNotification,
                                                KSRootFolderView::kQuesaWillDismissNotification,
                                                KSRootFolderView::kQuesaDidDismissNotification}));
}

TEST_F(KSRootFolderSearchTests, AShortPullIsCancelled) {
    // This pull covers 40 points in 1, against 200 points in 0.5 for the one that succeeds. It
    // still starts a transition, so "will appear" is posted and then answered by the two dismissal
    // notices.
    ASSERT_TRUE(injector().swipe({200, 250}, {200, 290}, 1, 20));
    settle();
    EXPECT_FALSE(view->isPullDownSearchVisibleOrTransitioning());
    EXPECT_EQ(posted, (std::vector<std::string>{KSRootFolderView::kQuesaWillAppearNotification,
                                                KSRootFolderView::kQuesaWillDismissNotification,
                                                KSRootFolderView::kQuesaDidDismissNotification}));
}

TEST_F(KSRootFolderSearchTests, DraggingRightFollowsTheTodayPageInAndOut) {
    const auto finger = injector().touchDown({50, 300});
    ASSERT_TRUE(finger);
    // The limit is 257.5, so the last step is x = 250: the finger has gone 200 points, just past
    // half of the 375-point page. Letting go there settles on the today page.
    for (double x = 60; x <= 50 + kWidth / 2 + 20; x += 10) {
        injector().touchMove(*finger, {x, 300});
        RunLoop::advance(0.02);
    }
    ASSERT_TRUE(view->_currentSlideOverTransition());
    const double progress = KSRootFolderViewTestApi::searchableTodayViewVisibilityProgress(*view);
    // Progress is the share of a page scrolled away from page 0. An offset of 175 would give (375
    // - 175) / 375, about 0.53; the looser bound of 0.4 leaves room for travel used up before the
    // pan begins.
    EXPECT_NEAR(progress, (kWidth - view->scrollView()->contentOffset().x) / kWidth, 1e-9);
    EXPECT_GT(progress, 0.4);
    EXPECT_FALSE(KSShellServices::current().search().searchGesture()->scrollView()->isScrollEnabled())
        << "no pull-down search while the pages scroll";
    injector().touchUp(*finger);
    settle();
    EXPECT_TRUE(view->isSearchableTodayViewVisible());
    EXPECT_EQ(view->currentPageIndex(), -1);
    EXPECT_FALSE(view->_currentSlideOverTransition());
    EXPECT_FALSE(KSShellServices::current().search().searchGesture()->scrollView()->isScrollEnabled())
        << "no pull-down search over the today page";

    // The way back is a leftward swipe of 260 points. Once page 0 is current again, the gesture's
    // scroll view is enabled as before.
    ASSERT_TRUE(injector().swipe({300, 300}, {40, 300}, 0.3, 15));
    settle();
    EXPECT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_TRUE(KSShellServices::current().search().searchGesture()->scrollView()->isScrollEnabled());
    EXPECT_EQ(posted, (std::vector<std::string>{KSRootFolderView::kQuesaWillAppearNotification,
                                                KSRootFolderView::kQuesaDidAppearNotification,
                                                KSRootFolderView::kQuesaWillDismissNotification,
                                                KSRootFolderView::kQuesaDidDismissNotification}));
}

TEST_F(KSRootFolderSearchTests, AnAnimatedMoveBetweenIconPagesRunsATodayTransitionThatIsCancelled) {
    // An animated page change starts the slide transition whichever page it goes to. Going from 0
    // to 1 never reaches the today page, so the transition ends as cancelled and "did appear" is
    // not posted.
    view->setCurrentPageIndexAnimated(1, true);
    ASSERT_TRUE(view->_currentSlideOverTransition());
    settle();
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_FALSE(view->_currentSlideOverTransition());
    EXPECT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_EQ(posted, (std::vector<std::string>{KSRootFolderView::kQuesaWillAppearNotification,
                                                KSRootFolderView::kQuesaWillDismissNotification,
                                                KSRootFolderView::kQuesaDidDismissNotification}));

    // Going to the today page by hand shows it at once.
    posted.clear();
    // Checked without running the loop: an unanimated change has to take effect within the call
    // itself.
    view->setCurrentPageIndexAnimated(-1, false);
    EXPECT_TRUE(view->isSearchableTodayViewVisible());
}

TEST_F(KSRootFolderSearchTests, ASideDockKeepsTheStatusBarClearOfItselfAsSearchComesDown) {
    const double dock = KSDockIconListView::defaultHeight();
    // The dock's room shrinks with the share of it that is off screen: a right dock at 0.25 leaves
    // 0.75 of its height as the right inset, and at 1 nothing. A bottom dock takes no room at the
    // sides.
    for (const auto& [edge, percentage, left, right] :
         std::vector<std::tuple<std::uint64_t, double, double, double>>{
             {KSDockView::kEdgeBottom, 0, 0, 0}, {KSDockView::kEdgeLeft, 0, dock, 0},
             {KSDockView::kEdgeRight, 0.25, 0, 0.75 * dock}, {KSDockView::kEdgeRight, 1, 0, 0}}) {
        const EdgeInsets insets = KSRootFolderView::_statusBarInsetsForDockEdgeDockOffscreenPercentage(edge, percentage);
        EXPECT_EQ(insets, (EdgeInsets{0, left, 0, right})) << edge << " at " << percentage;
    }

    // The bottom dock would give a zero inset all along, so the dock has to stand at a side for
    // the change to be visible.
    view->setDockEdge(KSDockView::kEdgeRight);
    const auto statusBar = KSShellServices::current().statusBar().appStatusBarManager();
    ASSERT_TRUE(injector().swipe({200, 250}, {200, 450}, 0.5, 20));
    RunLoop::advance(0.25);
    const double progress = KSRootFolderViewTestApi::pullDownSearchVisibilityProgress(*view);
    ASSERT_GT(progress, 0);
    // The inset follows the transition: at a progress of 0.4 the status bar would keep 0.6 of the
    // dock's thickness clear.
    EXPECT_DOUBLE_EQ(statusBar->statusBarEdgeInsets().right, (1 - progress) * dock) << "the home screen's layer";
    settle();
    EXPECT_DOUBLE_EQ(statusBar->statusBarEdgeInsets().right, 0) << "search covers the dock";
}

TEST_F(KSRootFolderSearchTests, ATallerStatusBarMovesTheSearchAndTodayPagesDownByWhatItAdds) {
    // The adjustment is what the height has over 20, cut down to whole points and not below zero:
    // 44.7 leaves 24.7 and gives 24, while 10 gives 0 instead of -10. The height itself is kept as
    // given, fraction included.
    for (const auto& [height, adjustment] :
         std::vector<std::pair<double, double>>{{40, 20}, {20, 0}, {10, 0}, {44.7, 24}}) {
        view->setStatusBarHeight(height);
        EXPECT_DOUBLE_EQ(view->_searchPulldownWrapper()->statusBarHeightAdjustment(), adjustment) << height;
        EXPECT_DOUBLE_EQ(view->_searchableTodayWrapper()->statusBarHeightAdjustment(), adjustment) << height;
        EXPECT_DOUBLE_EQ(view->statusBarHeight(), height);
    }
}

TEST_F(KSRootFolderSearchTests, TheTodayPageLiesBeforeTheFirstPageInReadingOrder) {
    struct Case {
        TKSemanticContentAttribute attribute;
        bool rightToLeft;
    };
    for (const auto& c : std::vector<Case>{{TKSemanticContentAttribute::ForceLeftToRight, false},
                                           {TKSemanticContentAttribute::ForceRightToLeft, true}}) {
        SCOPED_TRACE(c.rightToLeft ? "right to left" : "left to right");
        // Each round starts from page 0, laid out afresh for its direction. The offset is then
        // reset, as the same page lies at a different x when the reading direction turns.
        view->setCurrentPageIndexAnimated(0, false);
        view->setSemanticContentAttribute(c.attribute);
        view->layoutIfNeeded();
        view->resetContentOffsetToCurrentPage();
        const auto pages = static_cast<double>(view->iconListViewCount());
        ASSERT_GE(pages, 2);
        // With two pages, left to right puts today at 0, page 0 at 375 and page 1 at 750. Right to
        // left puts page 1 at 0, page 0 at 375 and today at 750.
        const double firstPage = c.rightToLeft ? (pages - 1) * kWidth : kWidth;
        const double today = c.rightToLeft ? pages * kWidth : 0;
        const double secondPage = c.rightToLeft ? (pages - 2) * kWidth : 2 * kWidth;
        EXPECT_EQ(view->scrollView()->contentOffset().x, firstPage);
        EXPECT_EQ(view->_scrollOffsetForPageAtIndex(-1), today);
        EXPECT_EQ(view->_scrollOffsetForPageAtIndex(1), secondPage);
        EXPECT_EQ(view->_pageIndexForOffset(today), -1);
        EXPECT_EQ(view->_pageIndexForOffset(secondPage), 1);
        EXPECT_EQ(view->iconListViewAtIndex(1)->frame().minX(), secondPage);
        EXPECT_EQ(view->_searchableTodayWrapper()->frame().origin.x, today);

        // Half a page towards the today page, with the finger moving against the reading direction.
        const double direction = c.rightToLeft ? -1 : 1;
        // Starting 50 points from the edge leaves room for the drag: left to right the finger goes
        // from 50 to 250, right to left from 325 to 125.
        const Point start{c.rightToLeft ? kWidth - 50 : 50.0, 300};
        const auto finger = injector().touchDown(start);
        ASSERT_TRUE(finger);
        for (double moved = 10; moved <= kWidth / 2 + 20; moved += 10) {
            injector().touchMove(*finger, {start.x + direction * moved, 300});
            RunLoop::advance(0.02);
        }
        ASSERT_TRUE(view->_currentSlideOverTransition());
        // The absolute distance makes one formula serve both directions, since the offset falls
        // towards 0 in one and rises towards the far end in the other.
        const double travelled = std::abs(view->scrollView()->contentOffset().x - firstPage);
        EXPECT_NEAR(KSRootFolderViewTestApi::searchableTodayViewVisibilityProgress(*view), travelled / kWidth,
                    1e-9);
        EXPECT_GT(KSRootFolderViewTestApi::searchableTodayViewVisibilityProgress(*view), 0.4);
        if (const auto dockList = view->dockListView()) {
            // The dock's icons shift the way the finger goes: to positive x left to right and to
            // negative x right to left, by as much as the pages have scrolled.
            EXPECT_NEAR(dockList->frame().minX(), direction * travelled, 1e-6)
                << "the bottom dock's icons leave with the first page";
        }
        injector().touchUp(*finger);
        settle();
        EXPECT_TRUE(view->isSearchableTodayViewVisible());
        EXPECT_EQ(view->currentPageIndex(), -1);
        EXPECT_EQ(view->scrollView()->contentOffset().x, today);
        // Goes back with an animation, so the next direction begins with the today page dismissed.
        view->setCurrentPageIndexAnimated(0, true);
        settle();
        EXPECT_FALSE(view->isSearchableTodayViewVisible());
    }
}

TEST_F(KSRootFolderSearchTests, TheDockStandsInFrontOfThePagesByItsEdgeAndTheTodaySlide) {
    const auto scaling = view->dockView()->superview();
    ASSERT_TRUE(scaling);
    // Later subviews are drawn over earlier ones, so the last is in front and the first is behind
    // everything else.
    const auto inFront = [&] { return scaling->subviews().back() == view->dockView(); };
    const auto behind = [&] { return scaling->subviews().front() == view->dockView(); };
    struct Case {
        std::uint64_t edge;
        bool frontAtRest;
        bool frontWhileSliding;
    };
    // Of these edges the right one alone keeps the dock in front during a slide. Bottom, left and
    // 15 give up the front for as long as the slide lasts, while top and 0 are behind at rest too.
    const std::vector<Case> cases{
        {KSDockView::kEdgeBottom, true, false}, {KSDockView::kEdgeLeft, true, false},
        {15, true, false},                      {KSDockView::kEdgeRight, true, true},
        {KSDockView::kEdgeTop, false, false},   {0, false, false},
    };
    for (const auto& c : cases) {
        view->setDockEdge(c.edge);
        EXPECT_EQ(view->dockView()->dockEdge(), c.edge);
        EXPECT_EQ(inFront(), c.frontAtRest) << c.edge;
        // Not being in front is not enough: the dock is expected to be the very first subview,
        // behind all its siblings.
        EXPECT_EQ(behind(), !c.frontAtRest) << c.edge;
        // The move to page 1 is enough to start a today slide, so the order can be read before the
        // run loop advances.
        view->setCurrentPageIndexAnimated(1, true);
        ASSERT_TRUE(view->_currentSlideOverTransition());
        EXPECT_EQ(inFront(), c.frontWhileSliding) << c.edge << " while the today page slides";
        settle();
        EXPECT_EQ(inFront(), c.frontAtRest) << c.edge << " after the slide";
        // Back to page 0, so that the next edge again has a page change to make.
        view->setCurrentPageIndexAnimated(0, false);
    }
}

TEST_F(KSRootFolderSearchTests, TheDockTakesAStripBesideThePagesAndBothLeaveTheStatusBarRoom) {
    // Two thicknesses are in play: the pages and the dock's frame are reckoned with the dock
    // view's height, the page control beside a side dock with the icon list's.
    const double dock = KSDockView::defaultHeight();
    const double dockList = KSDockIconListView::defaultHeight();
    const Rect bounds = view->dockView()->superview()->bounds();
    const double bar = view->statusBarHeight();
    ASSERT_GT(bar, 0);
    // The page control stands in the 16 points below the pages.
    const double below = bounds.height() - bar - 16;
    struct Case {
        std::uint64_t edge;
        Rect pages;
        Rect dockFrame;
        double controlX;
        double controlWidth;
    };
    // Side docks run the full height of the bounds, from y = 0 past the status bar, whereas a dock
    // at the top starts below the bar and pushes the pages down by its height.
    const std::vector<Case> cases{
        {KSDockView::kEdgeBottom, {{0, bar}, {kWidth, below - dock}}, {{0, bounds.height() - dock}, {kWidth, dock}}, 0,
         kWidth},
        {KSDockView::kEdgeTop, {{0, bar + dock}, {kWidth, below - dock}}, {{0, bar}, {kWidth, dock}}, 0, kWidth},
        {KSDockView::kEdgeLeft, {{dock, bar}, {kWidth - dock, below}}, {{0, 0}, {dock, bounds.height()}}, dockList,
         kWidth - dockList},
        {KSDockView::kEdgeRight, {{0, bar}, {kWidth - dock, below}}, {{kWidth - dock, 0}, {dock, bounds.height()}}, 0,
         kWidth - dockList},
    };
    // Centres the control in its 16-point strip: a control 10 points high would start 3 points
    // below the pages. The check allows one point either way.
    const double offset = (16 - view->pageControl()->defaultHeight()) / 2;
    for (const auto& c : cases) {
        view->setDockEdge(c.edge);
        view->layoutIfNeeded();
        EXPECT_EQ(view->scrollView()->frame(), c.pages) << c.edge;
        EXPECT_EQ(view->dockView()->frame(), c.dockFrame) << c.edge;
        const Rect control = view->pageControl()->frame();
        EXPECT_EQ(control, view->effectivePageControlFrame()) << c.edge;
        EXPECT_EQ(control.minX(), c.controlX) << c.edge;
        EXPECT_EQ(control.width(), c.controlWidth) << c.edge;
        EXPECT_NEAR(control.minY(), c.pages.maxY() + offset, 1) << c.edge;
    }
}

TEST_F(KSRootFolderSearchTests, TheTodayPagePerformanceTestsRunWithTheirSlides) {
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    struct Case {
        const char* test;
        std::int64_t fromPage;
        std::int64_t toPage;
    };
    // The test name stands for the direction of the finger, so swiping left to the today page goes
    // from 0 to -1, and the other test runs it back.
    for (const auto& c : std::vector<Case>{{KSRootFolderView::kSwipeLeftToTodayViewTestName, 0, -1},
                                           {KSRootFolderView::kSwipeRightFromTodayViewTestName, -1, 0}}) {
        // The starting page is set without animation and before the test is named, so that getting
        // there does not count as the measured slide.
        view->setCurrentPageIndexAnimated(c.fromPage, false);
        // Reports pile up over both rounds, so each round looks at the two entries added after
        // this count.
        const std::size_t before = tests->reports().size();
        KSShellServices::current().base().applicationTestingManager()->setCurrentTestName(std::string(c.test));
        view->setCurrentPageIndexAnimated(c.toPage, true);
        EXPECT_TRUE(tests->isRunningTest(c.test));
        settle();
        EXPECT_FALSE(tests->isRunningTest());
        ASSERT_EQ(tests->reports().size(), before + 2) << c.test;
        EXPECT_EQ(tests->reports()[before].kind, TKApplicationPerformanceTests::ReportKind::StartedTest);
        EXPECT_EQ(tests->reports()[before + 1].kind, TKApplicationPerformanceTests::ReportKind::FinishedTest);
        EXPECT_EQ(tests->reports()[before + 1].test, c.test);
    }
    // Another test does not start with the slide.
    KSShellServices::current().base().applicationTestingManager()->setCurrentTestName(std::string("scrollIconList"));
    // The slide to the today page runs in full here, but under a name that belongs to neither
    // direction, so no test may be left running.
    view->setCurrentPageIndexAnimated(-1, true);
    settle();
    EXPECT_FALSE(tests->isRunningTest());
}

TEST_F(KSRootFolderSearchTests, AWidgetIsDebuggedOnTheTodayPage) {
    const auto handler = KSWorkspaceExtensionPointHandler(KSWidgetController::kWidgetExtensionPointIdentifier);
    ASSERT_NE(handler, nullptr);
    // The outer vector tells whether the completion has been called, the optional inside whether
    // it brought an error. An empty vector means still waiting, and a single `nullopt` means
    // called once with success.
    std::vector<std::optional<std::string>> results;
    handler->launchExtensionWithBundleIDOptionsCompletion(
        "com.example.widget", Value(), [&results](const std::optional<std::string>& error) { results.push_back(error); });
    EXPECT_TRUE(results.empty()) << "waits for the today page";
    settle();
    EXPECT_TRUE(view->isSearchableTodayViewVisible());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(KSShellServices::current()
                  .search().widgetController()
                  ->_widgetDiscoveryController()
                  ->lastDebuggedWidgetIdentifier(),
              "com.example.widget");
}

// Touches taken away in the middle of a drag onto the today page leave the
// pages on page 0 when the today page never came; on the today page itself,
// or on a list page, they change nothing.
TEST_F(KSRootFolderSearchTests, TouchesCancelledOffTheTodayPageGoBackToPageZero) {
    // Capture begins before the drags and lasts through all three cases, so the count of mismatch
    // messages is cumulative.
    const auto sink = LogCapture::begin();
    // Hands back the finger still down, in the middle of the drag, which is the state
    // `cancelAllTouches` is meant to meet.
    const auto dragRightBy = [](double distance) {
        const auto finger = injector().touchDown({50, 300});
        for (double x = 60; x <= 50 + distance; x += 10) {
            injector().touchMove(*finger, {x, 300});
            RunLoop::advance(0.02);
        }
        return finger;
    };
    const auto mismatches = [&sink] {
        return sink->recordsContaining("-[KSRootFolderView iconScrollViewDidCancelTouchTracking:] Home Screen page "
                                       "mismatch, forcing page zero")
            .size();
    };

    // The finger goes from 50 to 250, which is 200 points and past the half-way mark of 187.5. The
    // current page has then turned to -1 although the today page does not yet count as visible,
    // and that disagreement is what the cancel resolves.
    dragRightBy(kWidth / 2 + 20);
    ASSERT_EQ(view->currentPageIndex(), -1) << "past half way the today page is current";
    ASSERT_FALSE(view->isSearchableTodayViewVisible());
    injector().cancelAllTouches();
    EXPECT_EQ(mismatches(), 1u);
    settle();
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_EQ(view->scrollView()->contentOffset().x, kWidth);
    EXPECT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_FALSE(view->_currentSlideOverTransition());

    // On the today page the page and what shows agree.
    view->setCurrentPageIndexAnimated(-1, false);
    ASSERT_TRUE(view->isSearchableTodayViewVisible());
    const auto onToday = injector().touchDown({300, 300});
    // A small drag of 10 points, so that touches are under way on the today page when they are
    // cancelled.
    injector().touchMove(*onToday, {290, 300});
    RunLoop::advance(0.02);
    injector().cancelAllTouches();
    settle();
    EXPECT_EQ(view->currentPageIndex(), -1);
    EXPECT_TRUE(view->isSearchableTodayViewVisible());

    // Towards the next list page.
    view->setCurrentPageIndexAnimated(0, false);
    const auto towardsNext = injector().touchDown({300, 300});
    // The finger goes 100 points left, away from the today page, so the index stays at 0 or above
    // and no page has to be forced.
    for (double x = 290; x >= 200; x -= 10) {
        injector().touchMove(*towardsNext, {x, 300});
        RunLoop::advance(0.02);
    }
    injector().cancelAllTouches();
    settle();
    EXPECT_GE(view->currentPageIndex(), 0);
    EXPECT_FALSE(view->isSearchableTodayViewVisible());
    // Still the one message from the first drag; the two later cancels have added none.
    EXPECT_EQ(mismatches(), 1u) << "only the first cancel met a mismatch";
    LogCapture::end();
}

// The page control keeps its place below the pages while search pulls the
// pages down and while reachability moves them down.
TEST_F(KSRootFolderSearchTests, ThePageControlStaysBelowThePagesRestingPlaceWhileTheyMove) {
    // The control's frame before anything moves, used as the yardstick for both search and
    // reachability.
    const Rect resting = view->pageControl()->frame();
    ASSERT_TRUE(injector().swipe({200, 250}, {200, 450}, 0.5, 20));
    settle();
    ASSERT_TRUE(view->isPullDownSearchVisible());
    // Forces any outstanding layout, since a layout pass that reckoned from the moved pages would
    // carry the control down with them.
    view->layoutIfNeeded();
    EXPECT_EQ(view->pageControl()->frame(), resting) << "search pulled down";
    view->pullDownSearchViewController()->dismissSearchViewWithReason(6);
    settle();

    const Rect pages = view->scrollView()->frame();
    view->handleReachabilityActivatedAnimatedCompletion(true, false, nullptr);
    const double offset = view->reachabilityYOffset();
    ASSERT_GT(offset, 0);
    // Marks the view dirty so that a whole layout pass runs during reachability. Without it,
    // `layoutIfNeeded` could find nothing to do, and a layout that dropped the offset would go
    // unnoticed.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->scrollView()->frame().minY(), pages.minY() + offset) << "layout keeps the pages moved down";
    EXPECT_EQ(view->pageControl()->frame(), resting) << "reachability";
    view->handleReachabilityActivatedAnimatedCompletion(false, false, nullptr);
    view->layoutIfNeeded();
    EXPECT_EQ(view->scrollView()->frame(), pages);
}

// A side dock slides out by the share of its width the drag has covered;
// a bottom dock stays, its icons leave with the page.
TEST_F(KSRootFolderSearchTests, DraggingTowardsTheTodayPagePushesASideDockOutByTheDraggedShareOfItsWidth) {
    const double dockList = KSDockIconListView::defaultHeight();
    // The same drag is made with a side dock and with a bottom dock, and the second has to leave
    // the dock view's own transform at zero.
    for (const auto edge : {KSDockView::kEdgeLeft, KSDockView::kEdgeBottom}) {
        view->setDockEdge(edge);
        view->setNeedsLayout();
        view->layoutIfNeeded();
        view->setCurrentPageIndexAnimated(0, false);
        const double start = view->scrollView()->contentOffset().x;
        const auto finger = injector().touchDown({150, 300});
        ASSERT_TRUE(finger);
        // Steps of 8 points, for a drag of up to one dock thickness, so the share is read while
        // the dock is still sliding out.
        for (double x = 160; x <= 150 + dockList; x += 8) {
            injector().touchMove(*finger, {x, 300});
            RunLoop::advance(0.02);
        }
        ASSERT_TRUE(view->_currentSlideOverTransition()) << edge;
        const double dragged = view->_pageWidth() - view->scrollView()->contentOffset().x;
        ASSERT_GT(dragged, 0) << edge << " from " << start;
        // With an icon list 96 points thick, a drag of 48 would give 0.5 and move the left dock to
        // x = -48. The clamp keeps a longer drag from pushing it further than its own thickness.
        const double expected = edge == KSDockView::kEdgeLeft ? std::clamp(dragged / dockList, 0.0, 1.0) : 0;
        EXPECT_NEAR(KSRootFolderViewTestApi::searchableTodayViewDockOffscreenProgress(*view), expected, 1e-9)
            << edge;
        EXPECT_NEAR(view->dockView()->transform().tx, edge == KSDockView::kEdgeLeft ? -dockList * expected : 0, 1e-6)
            << edge;
        injector().touchUp(*finger);
        settle();
        // Lifting the finger may settle on either page, so page 0 is set outright before the
        // progress is expected to be back at 0.
        view->setCurrentPageIndexAnimated(0, false);
        EXPECT_EQ(KSRootFolderViewTestApi::searchableTodayViewDockOffscreenProgress(*view), 0)
            << edge << " back on page 0";
    }
}

// Beside a side dock the today page lies less or more than a page from page 0;
// a flick lands on it exactly, and one back lands on page 0.
TEST_F(KSRootFolderSearchTests, AFlickLandsOnTheTodayPageWhereItLiesBesideEachDock) {
    for (const auto edge : {KSDockView::kEdgeLeft, KSDockView::kEdgeRight, KSDockView::kEdgeBottom}) {
        SCOPED_TRACE(edge);
        view->setDockEdge(edge);
        view->setNeedsLayout();
        view->layoutIfNeeded();
        view->setCurrentPageIndexAnimated(0, false);
        const double today = view->_scrollOffsetForPageAtIndex(-1);
        // Paging counts its steps from this origin. With the today page's own offset as the start
        // of the grid, a flick stops exactly on it even where it does not lie at a whole page's
        // distance.
        EXPECT_EQ(view->scrollView()->pagingOrigin(), (Point{today, 0}));

        // The flick covers 120 points in 0.1, less than half of the 375-point screen, so its speed
        // matters as well as its distance.
        ASSERT_TRUE(injector().swipe({150, 300}, {270, 300}, 0.1, 10));
        settle();
        EXPECT_EQ(view->currentPageIndex(), -1);
        EXPECT_EQ(view->scrollView()->contentOffset().x, today);
        // Where it lands the today page is shown, its slide over and the
        // fades it drives at their end.
        EXPECT_TRUE(view->isSearchableTodayViewVisible());
        EXPECT_FALSE(view->_currentSlideOverTransition());
        EXPECT_EQ(KSRootFolderViewTestApi::searchableTodayViewVisibilityProgress(*view), 1);
        EXPECT_EQ(KSRootFolderViewTestApi::searchableTodayViewDockOffscreenProgress(*view), 1);
        EXPECT_EQ(view->pageControl()->alpha(), 0);
        EXPECT_TRUE(view->dockView()->isHidden());

        // The same flick in reverse, to show that the slide back ends on page 0 with the dock no
        // longer hidden.
        ASSERT_TRUE(injector().swipe({270, 300}, {150, 300}, 0.1, 10));
        settle();
        EXPECT_EQ(view->currentPageIndex(), 0);
        EXPECT_EQ(view->scrollView()->contentOffset().x, view->_scrollOffsetForPageAtIndex(0));
        EXPECT_FALSE(view->isSearchableTodayViewVisible());
        EXPECT_FALSE(view->dockView()->isHidden());
    }
}

// Handing the dock back from an outside animator puts it where the today
// page has it, and the dock's list index answers the dock's list.
TEST_F(KSRootFolderSearchTests, TheDockComesBackToTheTodayPagesPlaceAndAnswersItsListIndex) {
    // `KSDockListIndex` is a special index that leads to the dock's list, while ordinary indexes
    // count through the icon pages from 0.
    EXPECT_EQ(view->iconListViewAtIndex(KSDockListIndex), view->dockListView());
    EXPECT_EQ(view->iconListViewAtIndex(0), view->iconListViews().front());
    view->setDockEdge(KSDockView::kEdgeRight);
    view->setCurrentPageIndexAnimated(-1, false);
    ASSERT_TRUE(view->isSearchableTodayViewVisible());
    EXPECT_EQ(view->statusBarInsetsForDockEdge(KSDockView::kEdgeRight), EdgeInsets{}) << "the dock is off screen";
    // The begin and end calls pair up by their reason string. In between, the outside animator's
    // fraction wins, so 0 brings the dock fully on screen even though the today page is showing.
    view->beginAnimatingDockOffscreenFractionForReason("outside");
    view->setDockOffscreenFraction(0);
    EXPECT_EQ(view->dockView()->transform().tx, 0);
    view->endAnimatingDockOffscreenFractionForReason("outside");
    // With no outside reason left, the today page's own fraction of 1 counts again. The dock is on
    // the right, so off screen is a positive shift by its whole thickness.
    EXPECT_EQ(view->dockView()->transform().tx, KSDockIconListView::defaultHeight()) << "off screen again";
}

TEST_F(KSRootFolderSearchTests, TheRootFolderViewRefusesToShrinkIntoAnIcon) {
    try {
        view->fadeContentForMinificationFraction(0.5);
        // Reached if the call returns normally, and then fails the test. An exception of another
        // type passes the handler by and is reported by the test framework.
        FAIL() << "minifying was allowed";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason(), "Root folder view cannot be minimized.");
    }
}

// As the today page comes the page control has faded out by 0.65 of the way
// and the bottom dock's background by 0.75, when the blur behind search is
// full; pull-down search does not start meanwhile.
TEST_F(KSRootFolderSearchTests, ThePageControlAndTheDocksBackgroundFadeOutOnTheirShareOfTheTodaySlide) {
    const auto dock = view->dockView();
    ASSERT_TRUE(dock);
    const auto finger = injector().touchDown({20, 300});
    ASSERT_TRUE(finger);
    // Past the pan's hysteresis first: from then on the pages follow the finger.
    injector().touchMove(*finger, {60, 300});
    RunLoop::advance(0.02);
    // Finds the finger position at which the pages would have been at rest. If the first move
    // scrolled them 30 points, to 345, then `start` is 60 - 30 = 30, and a share of 0.3 puts the
    // finger at 142.5 and the offset at 262.5.
    const double start = 60 + (view->scrollView()->contentOffset().x - kWidth);
    const struct {
        double share;
        bool pageControlShown;
        bool dockBackgroundShown;
    } steps[] = {{0.3, true, true}, {0.66, false, true}, {0.76, false, false}};
    // The three shares lie on either side of the two limits: at 0.3 both are visible, at 0.66 the
    // page control has gone, and at 0.76 the dock's background has gone too.
    for (const auto& step : steps) {
        injector().touchMove(*finger, {start + step.share * kWidth, 300});
        RunLoop::advance(0.02);
        ASSERT_TRUE(view->_currentSlideOverTransition());
        EXPECT_NEAR(KSRootFolderViewTestApi::searchableTodayViewVisibilityProgress(*view), step.share, 1e-6);
        EXPECT_EQ(view->pageControl()->alpha() > 0, step.pageControlShown) << step.share;
        EXPECT_EQ(dock->backgroundView()->alpha() > 0, step.dockBackgroundShown) << step.share;
    }
    // The gesture's callback is called directly, as the one finger is busy with the slide. The
    // view itself has to turn the pull down while a slide transition is running.
    view->searchGestureStartedShowing(*KSShellServices::current().search().searchGesture(), true);
    EXPECT_FALSE(view->_currentPullDownTransition()) << "no pull-down search while the today page comes";
    injector().touchUp(*finger);
    settle();
    EXPECT_TRUE(view->isSearchableTodayViewVisible());
}

// While search shows over the pages, an icon waiting to be revealed on
// another page is put in its place without turning the pages under search.
TEST_F(KSRootFolderSearchTests, RevealingWhileSearchShowsFinishesWithoutScrolling) {
    ASSERT_TRUE(injector().swipe({200, 250}, {200, 450}, 0.5, 20));
    settle();
    ASSERT_TRUE(view->isPullDownSearchVisible());
    // The pages must start on 0, so that staying there afterwards means that no scroll took place.
    ASSERT_EQ(controller->currentIconListIndex(), 0);
    const auto icon = controller->model()->leafIconForIdentifier(hometest::appID(12));
    ASSERT_TRUE(icon);
    // The icon is registered as waiting first; the next call is what would normally turn to its
    // page, with animation.
    controller->placement().setIconToRevealRevealingPrevious(icon,
                                                             KSIconController::PreviousIconToReveal::Forget);
    controller->placement().tryScrollToIconToRevealAnimated(true);
    settle();
    // The pending icon has to be cleared even though no scroll ran, or the reveal would remain
    // waiting under search.
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr) << "the install is finished";
    EXPECT_EQ(controller->currentIconListIndex(), 0) << "the pages stay under search";
    EXPECT_TRUE(view->isPullDownSearchVisible());
}
