#include "base/KSShellServices.h"
#include "homescreen/KSFolderView.h"

#include "base/KSApplicationTestingManager.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSFolder.h"
#include "icons/KSIconListModel.h"
#include "icons/tests/DeviceScreenTestSupport.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "icons/KSFolderTestApi.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKFocusGuide.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class RecordingFolderViewDelegate final : public KSFolderViewDelegate {
public:
    KSIconListViewClass iconListViewClassForFolderView(KSFolderView&) override {
        return KSIconListViewClass::of<KSFolderIconListView>();
    }
    void folderViewCurrentPageIndexDidChange(KSFolderView&, std::int64_t pageIndex) override {
        pages.push_back(pageIndex);
    }
    void folderViewWillBeginScrolling(KSFolderView&) override { ++scrollsBegun; }
    void folderViewDidEndScrolling(KSFolderView&) override { ++scrollsEnded; }

    std::vector<std::int64_t> pages;
    int scrollsBegun = 0;
    int scrollsEnded = 0;
};

// A folder view of 320 points a page over a folder of `lists` lists, placed
// as a subclass would place it: the scroll view filling the view.
class KSFolderViewTests : public ::testing::Test {
protected:
    void SetUp() override { useDevice(1, {320, 568}, 2); }

    void makeView(std::size_t lists) {
        folder = KSFolder::withMaxListCountMaxIconCountInLists(5, 9);
        if (lists == 0)
            KSFolderTestApi::removeLists(*folder, folder->lists());
        while (folder->listCount() < lists) folder->addEmptyList();
        view = std::make_shared<KSFolderView>(folder, TKInterfaceOrientation::Portrait, nullptr);
        view->_setUp();
        view->setDelegate(delegate);
        view->setFrame({{0, 0}, {320, 480}});
        view->scalingView()->addSubview(view->scrollView());
        view->scrollView()->setAutoresizingMask(TKViewAutoresizingNone);
        view->scrollView()->setFrame({{0, 0}, {320, 480}});
        view->resetIconListViews();
        view->layoutIfNeeded();
    }

    std::shared_ptr<KSFolder> folder;
    std::shared_ptr<KSFolderView> view;
    std::shared_ptr<RecordingFolderViewDelegate> delegate = std::make_shared<RecordingFolderViewDelegate>();
};

} // namespace

TEST_F(KSFolderViewTests, OneListViewPerListSideBySide) {
    makeView(3);
    ASSERT_EQ(view->iconListViewCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto list = view->iconListViewAtIndex(i);
        EXPECT_EQ(list->model(), folder->listAtIndex(i));
        EXPECT_EQ(list->frame(), (Rect{{320.0 * static_cast<double>(i), 0}, {320, 480}}));
        EXPECT_EQ(list->superview(), view->scrollView());
    }
    EXPECT_EQ(view->scrollView()->contentSize(), (Size{960, 480}));
    EXPECT_EQ(view->iconListViewAtIndex(3), nullptr);
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
}

TEST_F(KSFolderViewTests, OffsetsMapToPages) {
    makeView(3);
    struct Case {
        double offset;
        std::int64_t page;
    };
    const Case cases[] = {
        {-40, 0},         // bouncing before the first page
        {0, 0},           {319.9, 0}, {319.9995, 1}, // up to 0.001 short of a boundary counts as the next page
        {640, 2},         {2000, 2},  // past the last page
    };
    for (const Case& tableCase : cases) {
        EXPECT_EQ(view->_pageIndexForOffset(tableCase.offset), tableCase.page) << tableCase.offset;
    }
    view->scrollView()->setFrame({{0, 0}, {0, 480}});
    EXPECT_EQ(view->_pageIndexForOffset(500), 0) << "no page width";
}

// Right to left, page 0 is the rightmost page: a bounce past the left end
// (a negative offset) shows the last page.
TEST_F(KSFolderViewTests, RightToLeftOffsetsMapToPagesFromTheRight) {
    makeView(3);
    view->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
    ASSERT_TRUE(view->_shouldReverseLayoutDirection());
    struct Case {
        double offset;
        std::int64_t page;
    };
    const Case cases[] = {
        {-40, 2}, {0, 2}, {320, 1}, {320.5, 0}, {640, 0}, {2000, 0},
        {320.0005, 1}, // up to 0.001 short of a boundary counts as the next page
    };
    for (const Case& tableCase : cases) {
        EXPECT_EQ(view->_pageIndexForOffset(tableCase.offset), tableCase.page) << tableCase.offset;
    }
}

TEST_F(KSFolderViewTests, AContentOffsetThatIsNoNumberIsRefusedWithTheOffsetAndTheScrollView) {
    makeView(3);
    view->scrollView()->setFrame({{0, 0}, {std::nan(""), 480}});
    try {
        view->setCurrentPageIndexAnimated(1, false);
        FAIL() << "no assertion";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason().rfind("Attempt to set a content offset that was NAN! offset attempted: ", 0), 0u)
            << error.reason();
        EXPECT_NE(error.reason().find(", _scrollView: <KSIconScrollView"), std::string::npos) << error.reason();
    }
}

TEST_F(KSFolderViewTests, ZoomingLeavesThePagesContentSizeAsItIs) {
    makeView(3);
    const Size pages = view->scrollView()->contentSize();
    ASSERT_EQ(pages, (Size{3 * 320, 480}));
    view->scrollView()->setZoomScale(2);
    EXPECT_EQ(view->scrollView()->contentSize(), pages);
    view->scrollView()->setZoomScale(0.5);
    EXPECT_EQ(view->scrollView()->contentSize(), pages);
}

TEST_F(KSFolderViewTests, APhoneFolderViewLeavesItsPagesFocusGuidesOff) {
    makeView(3);
    for (std::size_t page = 0; page < 3; ++page) {
        for (int icon = 0; icon < 2; ++icon) {
            const std::string name = "com.example.page" + std::to_string(page) + "." + std::to_string(icon);
            folder->listAtIndex(page)->addIcon(std::make_shared<KSLeafIcon>(name, name));
        }
    }
    ASSERT_FALSE(view->shouldInstallFocusGuides());
    view->resetIconListViews();
    view->setCurrentPageIndexAnimated(1, false);
    ASSERT_EQ(view->iconListViewCount(), 3u);
    for (const auto& page : view->iconListViews()) {
        ASSERT_EQ(page->icons().size(), 2u);
        for (const auto& guide : {page->previousIconFocusGuide(), page->nextIconFocusGuide()}) {
            EXPECT_FALSE(guide->isEnabled());
            EXPECT_EQ(guide->preferredFocusedView(), nullptr);
        }
    }
}

TEST_F(KSFolderViewTests, AFolderWithoutListsStillHasPageZero) {
    makeView(0);
    EXPECT_EQ(view->iconListViewCount(), 0u);
    EXPECT_TRUE(view->_isValidPageIndex(0));
    EXPECT_FALSE(view->_isValidPageIndex(1));
    EXPECT_FALSE(view->doesPageContainIconListView(-1));
    EXPECT_EQ(view->_pageIndexForOffset(100), 0);
}

TEST_F(KSFolderViewTests, SettingPagesAtOnceOrAnimated) {
    makeView(3);
    int completions = 0;
    EXPECT_FALSE(view->setCurrentPageIndexAnimatedCompletion(5, true, [&] { ++completions; }));
    EXPECT_EQ(completions, 1) << "an invalid page runs the completion at once";

    view->setCurrentPageIndexAnimated(0, false);
    EXPECT_FALSE(view->setCurrentPageIndexAnimatedCompletion(0, true, [&] { ++completions; }));
    EXPECT_EQ(completions, 2) << "the page already shown";
    EXPECT_EQ(view->currentPageIndex(), 0);

    EXPECT_TRUE(view->setCurrentPageIndexAnimatedCompletion(2, true, [&] { ++completions; }));
    EXPECT_EQ(completions, 2) << "waits for the scroll";
    RunLoop::advance(1);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(view->currentPageIndex(), 2);
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{640, 0}));
    EXPECT_EQ(view->pageControl()->currentPage(), 2);
    EXPECT_EQ(delegate->pages.back(), 2);
    EXPECT_FALSE(view->isScrolling());
}

// The start and the end of a scroll are logged, and each frame of it is timed
// and the frames are logged together when it ends.
TEST_F(KSFolderViewTests, AScrollsFramesAreLoggedWhenItEnds) {
    makeView(3);
    view->setCurrentPageIndexAnimated(0, false);
    ASSERT_TRUE(view->setCurrentPageIndexAnimated(2, true));
    RunLoop::advance(1);
    ASSERT_FALSE(view->isScrolling());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("-[KSFolderView setScrolling:] YES").size(), 1u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("-[KSFolderView setScrolling:] NO").size(), 1u);
    bool logged = false;
    for (const auto& message : TestEnvironment::logs().messages()) {
        if (message.starts_with("Scroll frames: ")) {
            logged = true;
            EXPECT_NE(message.find("scroll view did scroll time: frame=1, offset: {"), std::string::npos) << message;
            EXPECT_NE(message.find(" ms"), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(logged);
}

// The paging test steps from page 0 up to page 3 and back, one animated
// move after each end of scrolling, and a run that came back starts afresh.
TEST_F(KSFolderViewTests, TheScrollTestPagesUpAndBackThenFinishesWhenItsLastMoveEnds) {
    using Kind = TKApplicationPerformanceTests::ReportKind;
    makeView(4);
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    const auto testing = KSShellServices::current().base().applicationTestingManager();
    const std::vector<std::string> moves = {"scrollPage0to1", "scrollPage1to2", "scrollPage2to3",
                                            "scrollPage3to2", "scrollPage2to1", "scrollPage1to0"};
    for (int run = 0; run < 2; ++run) {
        testing->setCurrentTestName(std::string(KSFolderView::kScrollIconListTestName));
        tests->startedTest(KSFolderView::kScrollIconListTestName);
        const std::size_t before = tests->reports().size();
        // The harness's own scroll, ending on page 0.
        view->setCurrentPageIndexAnimated(1, false);
        view->setCurrentPageIndexAnimated(0, true);
        RunLoop::advance(10);
        EXPECT_FALSE(tests->isRunningTest()) << run;
        std::vector<std::string> started;
        std::vector<std::string> finished;
        for (std::size_t i = before; i < tests->reports().size(); ++i) {
            const auto& report = tests->reports()[i];
            if (report.subTest == "scrollPageAggregate") continue;
            if (report.kind == Kind::StartedSubTest) started.push_back(report.subTest);
            if (report.kind == Kind::FinishedSubTest) finished.push_back(report.subTest);
        }
        EXPECT_EQ(started, moves) << run;
        EXPECT_EQ(finished, moves) << run;
        ASSERT_FALSE(tests->reports().empty());
        EXPECT_EQ(tests->reports().back().kind, Kind::FinishedTest);
        EXPECT_EQ(testing->scrollTestActiveSubtest(), std::nullopt);
        EXPECT_EQ(view->currentPageIndex(), 0);
    }

    // The folder test ends with the first scroll; its tear-down goes back to page 0.
    testing->setCurrentTestName(std::string(KSIconPerformanceTests::kScrollFolderTestName));
    tests->startedTest(KSIconPerformanceTests::kScrollFolderTestName);
    view->setCurrentPageIndexAnimated(2, true);
    RunLoop::advance(1);
    EXPECT_FALSE(tests->isRunningTest());
    EXPECT_EQ(tests->reports().back().kind, Kind::FinishedTest);
    EXPECT_EQ(view->currentPageIndex(), 2);
    RunLoop::advance(2);
    EXPECT_EQ(view->currentPageIndex(), 0);
    testing->setCurrentTestName(std::nullopt);
}

// A move without animation made while an animated scroll runs ends that
// scroll where it lands: its completion runs and the view stops scrolling.
TEST_F(KSFolderViewTests, AMoveAtOnceEndsTheAnimatedScrollItCuts) {
    makeView(3);
    view->setCurrentPageIndexAnimated(0, false);
    int completions = 0;
    ASSERT_TRUE(view->setCurrentPageIndexAnimatedCompletion(2, true, [&] { ++completions; }));
    RunLoop::advance(0.05);
    ASSERT_TRUE(view->isScrolling());

    EXPECT_TRUE(view->setCurrentPageIndexAnimatedCompletion(1, false, [&] { ++completions; }));
    EXPECT_EQ(completions, 2) << "both moves are over";
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(delegate->scrollsEnded, 1);
    RunLoop::advance(1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{320, 0})) << "the cut scroll goes no further";
}

TEST_F(KSFolderViewTests, APageChangeDuringRotationIsReplayedAfterIt) {
    makeView(3);
    view->setCurrentPageIndexAnimated(0, false);
    view->willRotateToInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    int completions = 0;
    EXPECT_TRUE(view->setCurrentPageIndexAnimatedCompletion(1, false, [&] { ++completions; }));
    EXPECT_EQ(view->currentPageIndex(), 0);
    view->didRotateFromInterfaceOrientation(TKInterfaceOrientation::Portrait);
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(view->currentPageIndex(), 1);
}

TEST_F(KSFolderViewTests, APageTapMovesOnePageAndReleasesScrolling) {
    makeView(2);
    view->setCurrentPageIndexAnimated(0, false);
    view->pageControlDidRecieveTouchInDirection(*view->pageControl(), 0);
    EXPECT_TRUE(view->scrollView()->isScrollEnabled()) << "nothing before the first page; scrolling is back";
    EXPECT_EQ(view->currentPageIndex(), 0);

    view->pageControlDidRecieveTouchInDirection(*view->pageControl(), 1);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled()) << "held off while the move runs";
    RunLoop::advance(1);
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
}

TEST_F(KSFolderViewTests, EnteringAWindowBringsAPageBeyondTheListsBack) {
    makeView(3);
    view->setCurrentPageIndexAnimated(2, false);
    KSFolderTestApi::removeLists(*folder, {folder->listAtIndex(2), folder->listAtIndex(1)});
    view->updateIconListViews();
    ASSERT_EQ(view->iconListViewCount(), 1u);
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {320, 568}});
    window->addSubview(view);
    EXPECT_EQ(view->currentPageIndex(), 0);
}

// Pages dropped before the one shown leave the user on that same page, at
// its new place; when the page shown goes, the one that takes its place
// shows, or the last one when it was last. The view is never scrolled past
// the last page onto nothing.
TEST_F(KSFolderViewTests, DroppedPagesLeaveTheUserOnThePageTheyWereOn) {
    const struct {
        const char* label;
        std::size_t lists;
        std::int64_t shown;
        std::vector<std::size_t> dropped;
        std::int64_t page;
        std::size_t list; // the index, before the drop, of the list then shown
    } cases[] = {
        {"one before the last page", 3, 2, {1}, 1, 2},
        {"one before, with a page after", 4, 2, {1}, 1, 2},
        {"two before, with a page after", 5, 3, {0, 2}, 1, 3},
        {"one after", 4, 1, {3}, 1, 1},
        {"the page shown, with a page after", 4, 2, {2}, 2, 3},
        {"the last page, shown", 4, 3, {3}, 2, 2},
    };
    for (const auto& c : cases) {
        makeView(c.lists);
        view->setCurrentPageIndexAnimated(c.shown, false);
        delegate->pages.clear();
        const auto expected = folder->listAtIndex(c.list);
        std::vector<std::shared_ptr<KSIconListModel>> dropped;
        for (const std::size_t index : c.dropped) dropped.push_back(folder->listAtIndex(index));
        KSFolderTestApi::removeLists(*folder, dropped);
        view->updateIconListViews();
        const auto remaining = static_cast<double>(c.lists - c.dropped.size());
        ASSERT_EQ(view->iconListViewCount(), c.lists - c.dropped.size()) << c.label;
        EXPECT_EQ(view->currentPageIndex(), c.page) << c.label;
        EXPECT_EQ(view->currentIconListView()->model(), expected) << c.label;
        EXPECT_EQ(view->scrollView()->contentOffset(), (Point{320.0 * c.page, 0})) << c.label;
        EXPECT_EQ(view->scrollView()->contentSize(), (Size{320 * remaining, 480})) << c.label;
        EXPECT_EQ(view->pageControl()->currentPage(), c.page) << c.label;
        EXPECT_EQ(delegate->pages.empty() ? c.shown : delegate->pages.back(), c.page) << c.label;
    }
}

TEST_F(KSFolderViewTests, DisableReasonsAreCounted) {
    makeView(2);
    view->_setScrollingDisabledForReason(true, "a");
    view->_setScrollingDisabledForReason(true, "b");
    view->_setScrollingDisabledForReason(false, "a");
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
    view->_setScrollingDisabledForReason(false, "never added");
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
    view->_setScrollingDisabledForReason(false, "b");
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
}

namespace {

// The idle home screen's root pages: page 0 holds apps 2 to 9 in two rows of
// four and the folder below app 2; page 1 holds app 12 in its first column.
class KSFolderViewColumnTests : public hometest::IdlePhoneHomeScreenTest {
protected:
    static void setOneColumnAtATime(bool on) {
        KSShellServices::current().settings().prototypeController()->rootSettings()->folderSettings()->oneColumnAtATime =
            on;
    }

    bool shows(std::size_t app) const {
        const auto icon = controller->model()->leafIconForIdentifier(hometest::appID(app));
        return icon && controller->homescreenIconViewMap()->mappedIconViewForIcon(icon) != nullptr;
    }

    // Apps of pages 0 and 1 by column: 2, 6 | 3, 7 | 4, 8 | 5, 9 and 12 on the next page.
    std::vector<bool> shown() const {
        std::vector<bool> result;
        for (const std::size_t app : {2, 6, 3, 7, 4, 8, 5, 9, 12}) result.push_back(shows(app));
        return result;
    }

    // The pages held still `x` points right of page 0.
    void holdPagesAt(double x) {
        view->scrollView()->setContentOffset({view->_scrollOffsetForPageAtIndex(0) + x, 0});
    }
};

} // namespace

// One column at a time, the current page shows only its columns still on
// screen and the next page only the columns that have come on; at rest on a
// page the next one shows nothing.
TEST_F(KSFolderViewColumnTests, OneColumnAtATimeShowsOnlyTheColumnsOnScreen) {
    setOneColumnAtATime(true);
    holdPagesAt(150);
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_EQ(view->firstDisplayedColumnOnCurrentList(), 1);
    std::int64_t column = -1;
    std::int64_t onScreen = 0;
    EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, &onScreen,
                                                                                                2, 4),
              0);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(onScreen, 5) << "a column cut on each side";
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true, true, true, true, true, true}));

    holdPagesAt(300);
    EXPECT_EQ(view->firstDisplayedColumnOnCurrentList(), 3);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false, false, true, true, true}));

    holdPagesAt(0);
    EXPECT_EQ(view->firstDisplayedColumnOnCurrentList(), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true, true, true, true, false}))
        << "all of the page, none of the next";
    view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, &onScreen, 2, 4);
    EXPECT_EQ(onScreen, 4);

    // The other ends: before the first list, past the last, and no lists.
    holdPagesAt(-40);
    EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, nullptr, 2, 4),
              0);
    EXPECT_EQ(column, 3);
    holdPagesAt(2 * 375);
    EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, nullptr, 2, 4),
              1);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, nullptr, 0, 4),
              0);
    EXPECT_EQ(column, 0);
}

// Without it, the pages next to the current one show whole.
TEST_F(KSFolderViewColumnTests, PageByPageBothPagesOnScreenShowWhole) {
    setOneColumnAtATime(false);
    holdPagesAt(150);
    EXPECT_EQ(shown(), std::vector<bool>(9, true));
}

// A flick too short to turn the page settles back onto it: the page stays
// current and the pages beside it keep their icons.
TEST_F(KSFolderViewColumnTests, ADecelerationBackOntoTheCurrentPageKeepsItsPage) {
    setOneColumnAtATime(false);
    const std::int64_t changes = static_cast<std::int64_t>(view->pageControl()->currentPage());
    ASSERT_TRUE(TKEventInjector::sharedInstance()->swipe({300, 400}, {240, 400}, 0.5, 10));
    RunLoop::advance(0.5);
    ASSERT_TRUE(view->scrollView()->isDecelerating());
    EXPECT_EQ(view->scrollView()->decelerationTargetContentOffset().x, view->_scrollOffsetForPageAtIndex(0));
    RunLoop::advance(2);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_EQ(view->pageControl()->currentPage(), changes);
    EXPECT_EQ(shown(), std::vector<bool>(9, true));
}

// A touch taken from the pages while they are held between two puts them
// back on the current page at once, and afterwards the page follows them again.
TEST_F(KSFolderViewColumnTests, ATouchTakenFromThePagesPutsThemBackOnTheCurrentPage) {
    setOneColumnAtATime(false);
    const auto injector = TKEventInjector::sharedInstance();
    ASSERT_TRUE(injector->touchDown({300, 400}));
    ASSERT_TRUE(view->scrollView()->isTracking());
    holdPagesAt(100);
    ASSERT_EQ(view->currentPageIndex(), 0);
    injector->cancelAllTouches();
    EXPECT_FALSE(view->scrollView()->isTracking());
    EXPECT_EQ(view->scrollView()->contentOffset().x, view->_scrollOffsetForPageAtIndex(0));
    EXPECT_FALSE(view->scrollView()->isDecelerating()) << "at once, not settling back";
    holdPagesAt(400);
    EXPECT_EQ(view->currentPageIndex(), 1);
}

// As the pages move, the current page and the next one take their place over
// the wallpaper, on the home screen too, where the today page comes first.
TEST_F(KSFolderViewColumnTests, TheCurrentAndNextPagesFollowTheWallpaperAsThePagesMove) {
    holdPagesAt(100);
    ASSERT_EQ(view->currentPageIndex(), 0);
    for (std::size_t index = 0; index < 2; ++index) {
        const auto list = view->iconListViewAtIndex(index);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->wallpaperRelativeFrame(), view->scrollView()->convertRectToView(list->frame(), view)) << index;
        EXPECT_EQ(list->wallpaperRelativeFrame().origin.x, 375.0 * static_cast<double>(index) - 100) << index;
    }
}

