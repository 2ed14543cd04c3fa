/*
 * Puts the two home screen hosts of search, the pull-down one and the today one, through their
 * defaults, dismissal, scrolling and layout. Apart from the first test, each shows a new host in a
 * window, then drives it through its own methods, through scroll offsets or through posted
 * notifications. The isolated controller comes from the shell's search services rather than from
 * the host, so the tests that need a today page in it first look whether it has one. Much of what
 * a host does is then read from that controller, its navigation bar and its lists.
 */
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraIsolatedViewControllerTestApi.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchGesture.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "searchui/QSUISearchViewController.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"
#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drains the run loop before returning, so that work queued by the showing is done when the caller
// looks. The function keeps no reference of its own, so callers hold the returned window for as
// long as the host has to stay shown.
std::shared_ptr<TKWindow> showInWindow(const std::shared_ptr<TKViewController>& root) {
    auto window = std::make_shared<TKWindow>();
    window->setRootViewController(root);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    return window;
}

} // namespace

// Neither host is put in a window and the run loop is not run, so these values have to be right
// from construction on.
TEST(KSHomeScreenSearchHostsTests, EachHostOpensOnItsOwnPageWithItsOwnSourceReasonAndElement) {
    const auto pullDown = std::make_shared<KSHomeScreenPullDownSearchViewController>();
    const auto today = std::make_shared<KSHomeScreenSearchableTodayViewController>();
    EXPECT_EQ(pullDown->style(), KSSearchEtceteraStylePullDownSearch);
    EXPECT_EQ(pullDown->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    EXPECT_EQ(pullDown->defaultSearchViewPresentationSource(),
              KSSearchPresentationSource::PullDownFromHomeScreen);
    // The reasons are compared as bare numbers, 6 here and 5 for the today host, so renumbering
    // them breaks this test.
    EXPECT_EQ(pullDown->defaultSearchViewDismissalReason(), 6);
    EXPECT_EQ(pullDown->displayLayoutElementIdentifier(),
              std::string(KSSDisplayLayoutElementQuesaIdentifier));
    // The answer is an optional: an empty one would fail here just as true would, so the host has
    // to say no explicitly.
    EXPECT_EQ(pullDown->displaysWidgets(), std::optional<bool>(false));
    EXPECT_FALSE(pullDown->shouldDisableClipping());

    EXPECT_EQ(today->style(), KSSearchEtceteraStyleHomeScreenToday);
    EXPECT_EQ(today->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(today->defaultSearchViewPresentationSource(), KSSearchPresentationSource::TodayView);
    EXPECT_EQ(today->defaultSearchViewDismissalReason(), 5);
    EXPECT_EQ(today->displayLayoutElementIdentifier(),
              std::string(KSSDisplayLayoutElementTodayViewIdentifier));
    EXPECT_TRUE(today->shouldDisableClipping());
    EXPECT_TRUE(today->directlyForwardViewSizeChanges());
}

TEST(KSHomeScreenSearchHostsTests, APullDownDismissalOnlyRecordsItsReasonForTheNextTransition) {
    const auto host = std::make_shared<KSHomeScreenPullDownSearchViewController>();
    const auto window = showInWindow(host);
    host->enterQuesaAnimatedCompletion(false, nullptr);
    ASSERT_TRUE(host->isShowingQuesa());
    // The gesture belongs to the shell, not to the host. It is revealed here so that the return to
    // its resting offset can be seen at the end.
    const auto gesture = KSShellServices::current().search().searchGesture();
    gesture->revealAnimated(false);
    // 3 is neither this host's default reason, 6, nor the today host's, 5, so reading it back
    // proves that the passed reason was stored.
    host->dismissSearchViewWithReason(3);
    EXPECT_EQ(host->searchViewDismissalReasonForNextTransition(), 3);
    EXPECT_TRUE(host->isShowingQuesa()) << "the home screen carries the dismissal out";
    RunLoop::advance(1);
    EXPECT_EQ(gesture->scrollView()->contentOffset().y, KSSearchGesture::kRestingOffset) << "by the gesture's reset";
}

TEST(KSHomeScreenSearchHostsTests, TheTodayHeaderBlursInAsTheWidgetsScrollUnderIt) {
    const auto host = std::make_shared<KSHomeScreenSearchableTodayViewController>();
    const auto isolated = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    // Asks for the view first, so that whatever loading it sets up is in place before the today
    // page is looked for.
    isolated->view();
    // A page that is already there is kept; a new one goes in only where there is none. This has
    // to come before the host is shown, because the location checked below is expected once it is.
    if (!isolated->_todayViewController()) {
        KSSearchEtceteraIsolatedViewControllerTestApi::setTodayViewController(
            *isolated,
            std::make_shared<WGWidgetGroupViewController>(std::make_shared<WGWidgetDiscoveryController>()));
    }
    const auto window = showInWindow(host);
    const auto shared = host->forwardableIsolatedController();
    // If the host forwarded to another controller, the offsets set below would move a list that
    // this bar has nothing to do with.
    ASSERT_EQ(shared, isolated);
    const auto widgets = shared->_todayViewController();
    EXPECT_EQ(widgets->location(), KSHomeScreenSearchableTodayViewController::kWidgetLocation);
    const auto navigation = shared->navigationController();
    ASSERT_TRUE(navigation && navigation->searchNavigationBar());
    navigation->setShouldAllowVisibleSeparator(true);
    const auto scrollView = widgets->majorScrollView();
    // Without an inset the list's top is at offset 0, so the offsets in the table are plain
    // distances scrolled.
    scrollView->setContentInset({});
    struct Case {
        double offset;
        double blur;
    };
    // The points lie on a ramp from 8 to 68, (offset - 8) / 60 held between 0 and 1: 38 gives 30 /
    // 60 = 0.5, and 200 stays at 1.
    for (const Case& c : std::vector<Case>{{0, 0}, {8, 0}, {38, 0.5}, {68, 1}, {200, 1}}) {
        SCOPED_TRACE(c.offset);
        scrollView->setContentOffset({0, c.offset});
        EXPECT_DOUBLE_EQ(navigation->searchNavigationBar()->blurProgress(), c.blur);
    }
    // The list's own scrolling reaches the host through the shared controller.
    scrollView->setContentOffset({0, 23});
    // (23 - 8) / 60 = 0.25. The list comes back from 200 here, so the blur has to fall again as
    // well as rise.
    EXPECT_DOUBLE_EQ(navigation->searchNavigationBar()->blurProgress(), 0.25);
}

TEST(KSHomeScreenSearchHostsTests, AHardwareKeyboardDismissalLeavesSearchAsTheCancelButtonDoes) {
    const auto host = std::make_shared<KSHomeScreenSearchableTodayViewController>();
    const auto window = showInWindow(host);
    host->enterQuesaAnimatedCompletion(false, nullptr);
    ASSERT_TRUE(host->isShowingQuesa());
    host->dismissSearchForHardwareKeyboard();
    // Entering search is checked at once, but leaving it gets a second of run loop time before the
    // state is read.
    RunLoop::advance(1);
    EXPECT_FALSE(host->isShowingQuesa());
    EXPECT_EQ(host->currentMode(), KSSearchEtceteraViewControllerModeToday);
}

TEST(KSHomeScreenSearchHostsTests, AStatusBarTapScrollsTheListsOfTheShownTodayPage) {
    const auto host = std::make_shared<KSHomeScreenSearchableTodayViewController>();
    const auto isolated = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    isolated->view();
    if (!isolated->_todayViewController()) {
        KSSearchEtceteraIsolatedViewControllerTestApi::setTodayViewController(
            *isolated,
            std::make_shared<WGWidgetGroupViewController>(std::make_shared<WGWidgetDiscoveryController>()));
    }
    // Fetched before the host is shown; the pointer comparisons below therefore also require that
    // showing the host keeps this page.
    const auto today = isolated->_todayViewController();
    const auto window = showInWindow(host);
    ASSERT_EQ(isolated->currentMode(), KSSearchEtceteraViewControllerModeToday);
    const auto scrolled =
        KSSearchEtceteraIsolatedViewControllerTestApi::scrollViewsForStatusBarTap(*isolated);
    // Stops the test before the indexing below if a list is missing. The order counts too: major
    // first, then minor.
    ASSERT_EQ(scrolled.size(), 2u);
    EXPECT_EQ(scrolled[0], today->majorScrollView());
    EXPECT_EQ(scrolled[1], today->minorScrollView());

    // A tap on the status bar scrolls the lists back up, animated.
    const auto list = today->majorScrollView();
    // Content three times as high as the list leaves two heights to scroll, so an offset of 300 is
    // in range once the list is at least 150 high.
    list->setContentSize({list->bounds().width(), list->bounds().height() * 3});
    list->setContentOffset({0, 300});
    NotificationCenter::defaultCenter()->post(KSApplicationStatusBarWasTappedNotification);
    RunLoop::advance(0.1);
    // After 0.1 seconds the offset must lie strictly between the top and 300, which rules out both
    // a jump and a list that ignored the tap.
    EXPECT_GT(list->contentOffset().y, -list->contentInset().top) << "on its way";
    EXPECT_LT(list->contentOffset().y, 300);
    RunLoop::advance(1);
    // At the top, where the list then settles under its header.
    EXPECT_LE(list->contentOffset().y, 0);
    // With a top inset of 64, for example, any offset from -64 to 0 passes.
    EXPECT_GE(list->contentOffset().y, -list->contentInset().top);

    // In search the results scroll back up.
    host->enterQuesaAnimatedCompletion(false, nullptr);
    ASSERT_EQ(isolated->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    const auto results = isolated->_searchViewController()->_resultsView();
    // The whole vector is compared, so the today lists must have dropped out as well as the
    // results come in.
    EXPECT_EQ(KSSearchEtceteraIsolatedViewControllerTestApi::scrollViewsForStatusBarTap(*isolated),
              (std::vector<std::shared_ptr<TKScrollView>>{results}));
    results->setContentSize({results->bounds().width(), results->bounds().height() * 3});
    results->setContentOffset({0, 200});
    NotificationCenter::defaultCenter()->post(KSApplicationStatusBarWasTappedNotification);
    RunLoop::advance(1);
    // The results have to stop exactly at their top, at -64 for an inset of 64, where the today
    // list was given a range.
    EXPECT_EQ(results->contentOffset().y, -results->contentInset().top);
}

TEST(KSHomeScreenSearchHostsTests, TheTodayPageShowsTheSearchFieldUnderTheStatusBarAboveItsList) {
    const auto host = std::make_shared<KSHomeScreenSearchableTodayViewController>();
    const auto window = showInWindow(host);
    const auto shared = host->forwardableIsolatedController();
    ASSERT_TRUE(shared);
    const auto navigation = shared->navigationController();
    ASSERT_TRUE(navigation);
    const auto bar = navigation->searchNavigationBar();
    ASSERT_TRUE(bar);
    // The frames read below are only current once a pending layout has been carried out.
    bar->layoutIfNeeded();
    ASSERT_TRUE(bar->window()) << "the bar is drawn in the tank";
    const auto field = bar->searchField();
    EXPECT_EQ(field->superview(), bar);
    // The field's frame is measured from the top of the bar, its superview, so the bar itself
    // leaves the room for the status bar.
    EXPECT_GE(field->frame().origin.y, TKStatusBar::kDefaultHeight);
    EXPECT_GT(field->frame().height(), 0);
    EXPECT_EQ(field->placeholder(), "Search");
    EXPECT_LE(field->frame().maxY(), KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(bar))
        << "the today list starts below the field";
}
