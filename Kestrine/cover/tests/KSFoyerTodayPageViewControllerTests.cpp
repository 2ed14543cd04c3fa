/*
 * Drives the today page through its public calls and reads back what it adds to the cover's
 * appearance and behavior. The fixture shows the page in a window before a test body runs, and
 * appear() then completes the appearance transition that most tests need before they use the
 * hosted search controller and its widget list. That search controller comes from the shared shell
 * services, not from the fixture, so the helpers look it up through KSShellServices::current().
 * Scrolling and mode changes are reported by calling the host's methods directly, while entering
 * and leaving search needs the test clock moved on.
 */
#include "KSFoyerTestControllers.h"

#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerTodayViewControllerTestApi.h"
#include "cover/KSFoyerView.h"
#include "workspace/KSFoyerEvent.h"

#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

std::shared_ptr<const KSFoyerEvent> event(KSFoyerEventType type) {
    return KSFoyerEvent::eventWithType(type);
}

// The today page in a window, under a root that counts its rebuilds.
class KSFoyerTodayPageViewControllerTests : public testing::Test {
protected:
    void SetUp() override { showPageInWindow(page, root, parent, window); }

    // Begins and ends the transition by hand, in that order. Draining the run loop last lets work
    // queued by either call finish before a test reads the page.
    void appear() {
        page->beginAppearanceTransitionAnimated(true, false);
        page->endAppearanceTransition();
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<KSFoyerTodayViewController> host() const { return page->todayViewController(); }
    std::shared_ptr<WGWidgetGroupViewController> widgets() const {
        return KSShellServices::current().search().searchEtceteraIsolatedViewController()->_todayViewController();
    }
    // Asks the page anew on each call by filling an empty appearance, so a result never carries
    // over from an earlier state. Callers dereference the component at once, so the page has to
    // supply a date view with the hidden property even while the date is showing.
    std::shared_ptr<const KSFoyerComponent> dateView() {
        KSFoyerAppearance appearance("test");
        page->aggregateAppearance(appearance);
        return appearance.componentForTypeProperty(KSFoyerComponentType::DateView,
                                                   KSFoyerComponentPropertyHidden);
    }
    // The change into search takes time, so the clock moves a second before the state is read. A
    // failed ASSERT here returns only from this helper, and the calling test carries on.
    void enterSearch() {
        KSFoyerTodayViewControllerTestApi::changeQuesaVisibleCompletion(*host(), true, nullptr);
        RunLoop::advance(1.0);
        ASSERT_TRUE(host()->isShowingQuesa());
    }
    // Where the list rests: just under the search bar.
    double restingOffset() const {
        const auto navigation =
            KSShellServices::current().search().searchEtceteraIsolatedViewController()->navigationController();
        // A list at rest under a top inset has a negative offset of the same size. If the bar's
        // inset were 52, the result would be -(8 + 52) = -60.
        return -(8 + KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(
                         navigation->searchNavigationBar()));
    }

    // These are built before SetUp runs, and gtest makes a new fixture for every test, so no page
    // or rebuild count passes from one test to the next.
    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<KSFoyerTodayPageViewController> page = KSFoyerTodayPageViewController::make();
    std::shared_ptr<ManualAppearanceParent> parent = std::make_shared<ManualAppearanceParent>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
};

} // namespace

TEST_F(KSFoyerTodayPageViewControllerTests, ThePageHoldsItsHostOverItsWholeView) {
    EXPECT_EQ(page->requiredCapabilities(), KSFoyerCapabilityTodayCenter);
    EXPECT_TRUE(page->isAvailableForConfiguration());
    EXPECT_EQ(page->displayLayoutElementIdentifier(),
              std::optional<std::string>(std::string(KSSDisplayLayoutElementTodayViewIdentifier)));
    // Host and page refer to each other: the page hands out the host, and the host names the page
    // as both its page controller and its delegate.
    EXPECT_EQ(host()->pageController(), page);
    EXPECT_EQ(host()->todayViewControllerDelegate(), page);
    EXPECT_EQ(host()->style(), KSSearchEtceteraStyleLockScreenToday);
    EXPECT_EQ(host()->initialPresentationMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_TRUE(host()->shouldDisableClipping());

    const auto pageView = std::dynamic_pointer_cast<KSFoyerTodayPageView>(page->view());
    ASSERT_NE(pageView, nullptr);
    EXPECT_EQ(pageView->navigationControllerView(), host()->view());
    EXPECT_EQ(host()->parentViewController(), page);
    // Layout is run directly, so the frame check does not wait for a layout pass.
    pageView->layoutSubviews();
    EXPECT_EQ(host()->view()->frame(), pageView->bounds());

    // A new view replaces the old one in the page.
    const auto other = std::make_shared<TKView>(Rect{});
    pageView->setNavigationControllerView(other);
    EXPECT_EQ(host()->view()->superview(), nullptr);
    EXPECT_EQ(other->superview(), pageView);
}

TEST_F(KSFoyerTodayPageViewControllerTests, AppearingHostsTheSharedControllerAndRegistersTheListAsContent) {
    appear();
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    ASSERT_EQ(host()->forwardableIsolatedController(), controller);
    EXPECT_EQ(controller->currentStyle(), KSSearchEtceteraStyleLockScreenToday);
    EXPECT_EQ(controller->defaultSearchViewPresentationSource(), KSSearchPresentationSource::TodayView);
    EXPECT_EQ(controller->defaultSearchViewDismissalReason(), 5);
    EXPECT_EQ(widgets()->location(), 1);
    // The size is asserted, not just expected, because the next line indexes the first element.
    ASSERT_EQ(host()->contentViews().size(), 1u);
    EXPECT_EQ(host()->contentViews()[0], widgets()->majorScrollView());
    EXPECT_EQ(KSFoyerTodayViewControllerTestApi::dateMovingScrollView(*host()), widgets()->majorScrollView());
    EXPECT_EQ(foyerRegionRole(*widgets()->majorScrollView()), KSFoyerRegionRole::Content);
    EXPECT_EQ(host()->requestedWallpaperVariantForWidgetBackgroundViews(), std::optional<std::int64_t>(0));
}

TEST_F(KSFoyerTodayPageViewControllerTests, TheDateViewShowsOnlyWhileAnEmptyListIsPulledDown) {
    appear();
    const auto list = widgets()->majorScrollView();
    const double resting = restingOffset();
    // Pulling down makes the offset more negative. With a resting offset of -60 and a baseline
    // distance of 100, the pulled offset is -110.
    const double pulled = resting - KSFFoyerViewMetrics::dateBaselineToListY() / 2;
    struct Case {
        const char* name;
        std::size_t widgets;
        double offsetY;
        bool hidden;
    };
    // The rows run in order on one page. The last row repeats the pulled offset of the second with
    // one widget instead of none, so the widget alone accounts for the different answer.
    for (const Case step : {Case{"at rest", 0, resting, true}, Case{"pulled down", 0, pulled, false},
                            Case{"pushed up under the bar", 0, resting + 40, true},
                            Case{"a widget hides it even pulled down", 1, pulled, true}}) {
        widgets()->_setNumberOfWidgets(step.widgets);
        list->setContentOffset(Point{0, step.offsetY});
        // The host is told of the scroll explicitly, after both the widget count and the offset
        // are in place, because the date view is read straight afterwards.
        host()->scrollViewDidScroll(list);
        EXPECT_EQ(dateView()->isHidden(), step.hidden) << step.name;
    }
}

TEST_F(KSFoyerTodayPageViewControllerTests, ScrollingStaysOffUntilTheLastReasonGoesAndRebuildsOnlyOnAFlip) {
    appear();
    const auto scrolling = [&] {
        KSFoyerBehavior behavior;
        page->aggregateBehavior(behavior);
        return behavior.scrollingStrategy();
    };
    EXPECT_EQ(scrolling(), KSFoyerScrollingStrategy::Default);
    const int before = root->behaviorUpdates;
    // The end of presenting opens a reason to keep scrolling off, and the end of dismissing closes
    // it. A null presentation controller is accepted by both.
    host()->presentationControllerDidEndPresenting(nullptr);
    EXPECT_EQ(scrolling(), KSFoyerScrollingStrategy::Disabled);
    const int afterFirst = root->behaviorUpdates;
    EXPECT_GT(afterFirst, before);
    // A second reason is added while the first still holds. When the first goes, one is left, so
    // the strategy stays Disabled and the root's count does not move. Only removing this last one
    // flips the strategy and causes another rebuild.
    KSFoyerTodayViewControllerTestApi::setFoyerScrollingDisabledForReason(
        *host(), true, KSFoyerTodayViewController::kChangingModesReason);
    host()->presentationControllerDidEndDismissing(nullptr);
    EXPECT_EQ(scrolling(), KSFoyerScrollingStrategy::Disabled);
    EXPECT_EQ(root->behaviorUpdates, afterFirst);
    KSFoyerTodayViewControllerTestApi::setFoyerScrollingDisabledForReason(
        *host(), false, KSFoyerTodayViewController::kChangingModesReason);
    EXPECT_EQ(scrolling(), KSFoyerScrollingStrategy::Default);
    EXPECT_GT(root->behaviorUpdates, afterFirst);
}

TEST_F(KSFoyerTodayPageViewControllerTests, SelectingTextHoldsPagingOff) {
    appear();
    host()->textSelectionInteractionWillBegin();
    // Reasons are looked up by key, so this shows that text selection holds its own reason and not
    // merely that some reason exists.
    EXPECT_EQ(host()->scrollingDisabledReasons().count(KSFoyerTodayViewController::kTextSelectionInteractionReason),
              1u);
    host()->textSelectionInteractionDidEnd();
    EXPECT_TRUE(host()->scrollingDisabledReasons().empty());
}

TEST_F(KSFoyerTodayPageViewControllerTests, AModeChangeBeforeTheHostAppearsHoldsNoReason) {
    // No matching didChange call follows this one, so a reason recorded here would keep paging off
    // after the page appears. Once the host has appeared, the same call does record one, and
    // didChange removes it.
    host()->willChangeToModeAnimated(KSSearchEtceteraViewControllerModeSearch, false);
    EXPECT_TRUE(host()->scrollingDisabledReasons().empty());
    appear();
    host()->willChangeToModeAnimated(KSSearchEtceteraViewControllerModeSearch, false);
    EXPECT_EQ(host()->scrollingDisabledReasons().count(KSFoyerTodayViewController::kChangingModesReason), 1u);
    host()->didChangeToModeAnimated(KSSearchEtceteraViewControllerModeSearch, false);
    EXPECT_TRUE(host()->scrollingDisabledReasons().empty());
    EXPECT_TRUE(dateView()->isHidden());
}

TEST_F(KSFoyerTodayPageViewControllerTests, SearchChangesTheCoverAndTheButtonsLeaveIt) {
    appear();
    const auto home = event(KSFoyerEventType::HomeButton);
    // Only widgets show: the home button is not the page's.
    EXPECT_FALSE(page->wouldHandleButtonEvent(home));
    EXPECT_FALSE(page->handleEvent(home));
    KSFoyerAppearance today("test");
    page->aggregateAppearance(today);
    EXPECT_EQ(today.backgroundStyle(), KSFoyerBackgroundStyle::DarkenSourceOver);
    EXPECT_EQ(host()->idleTimerDuration(), KSFoyerIdleTimerDuration::SystemInterrupt);

    enterSearch();
    // A new appearance is filled here so that nothing set for the widgets can show through in the
    // search result.
    KSFoyerAppearance search("test");
    page->aggregateAppearance(search);
    EXPECT_EQ(search.backgroundStyle(), KSFoyerBackgroundStyle::LightWithTint);
    KSFoyerBehavior behavior;
    page->aggregateBehavior(behavior);
    EXPECT_EQ(behavior.idleTimerDuration(), KSFoyerIdleTimerDuration::PasscodeEntry);
    EXPECT_TRUE(page->wouldHandleButtonEvent(home));
    EXPECT_TRUE(page->handleEvent(home));
    RunLoop::advance(1.0);
    EXPECT_FALSE(host()->isShowingQuesa());

    // The idle timer leaves search too, without taking the event.
    enterSearch();
    // A false result leaves the event for others to handle, yet the host still starts to leave
    // search, which the clock then completes.
    EXPECT_FALSE(page->handleEvent(event(KSFoyerEventType::IdleTimerExpired)));
    RunLoop::advance(1.0);
    EXPECT_FALSE(host()->isShowingQuesa());
}

TEST_F(KSFoyerTodayPageViewControllerTests, PagingTheCoverKeepsTouchesOffTheSearch) {
    appear();
    const auto navigation =
        KSShellServices::current().search().searchEtceteraIsolatedViewController()->navigationController();
    ASSERT_NE(navigation, nullptr);
    // This cover is never placed in the page's window or given the page, so the effect on the
    // navigation view does not depend on the view hierarchy. The end of scrolling must turn
    // touches back on, or search would stay unresponsive after one swipe.
    const auto cover = KSFoyerView::withFrame(Rect::make(0, 0, 320, 480));
    cover->scrollViewWillBeginScrolling(*cover->scrollView());
    EXPECT_FALSE(navigation->view()->isUserInteractionEnabled());
    cover->scrollViewDidEndScrolling(*cover->scrollView());
    EXPECT_TRUE(navigation->view()->isUserInteractionEnabled());
}
