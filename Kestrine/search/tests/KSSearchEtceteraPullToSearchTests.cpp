/*
 * Runs the pull gesture through the real shared controller, from the list's scroll callbacks to
 * the final mode. Setup puts the controller in today mode inside a visible window and rests the
 * list at its top. Each test then moves the list by setting offsets and lets the run loop play out
 * the transition.
 */
#include "base/KSShellServices.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraTodayListController.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "widgets/WGWidgetGroupViewController.h"

#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"
#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The today list of the one shared controller, pulled as a finger would.
class KSSearchEtceteraPullToSearchTests : public ::testing::Test {
protected:
    // The controller is shared, so style and modes are set afresh each time. The list is fetched
    // only after the window is shown and the run loop drained.
    void SetUp() override {
        controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
        controller->contentView()->setFrame({{0, 0}, {375, 667}});
        controller->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
        controller->setDefaultMode(KSSearchEtceteraViewControllerModeToday);
        controller->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
        window = std::make_shared<TKWindow>();
        window->setRootViewController(controller);
        window->setHidden(false);
        RunLoop::runUntilIdle();
        list = controller->_todayViewController()->majorScrollView();
        // Far taller than the 667 point frame, so the list has room to scroll.
        list->setContentSize({375, 2000});
        controller->view()->layoutIfNeeded();
        restingTop = controller->todayListController()->widgetListViewEdgeInsetsIncludingSearchHeader(false).top;
        list->setContentInset(controller->todayListController()->widgetListViewEdgeInsetsIncludingSearchHeader(false));
        // A scroll view at rest has an offset of minus its top inset, so a pull goes further
        // negative.
        list->setContentOffset({0, -restingTop});
    }
    // Takes the shared controller off screen and drains the work this queues before the test ends.
    void TearDown() override {
        window->setHidden(true);
        RunLoop::runUntilIdle();
    }

    // A drag from the list's top down to each of `distances` points past it.
    void pull(const std::vector<double>& distances) {
        list->delegate()->scrollViewWillBeginDragging(list);
        for (double distance : distances) {
            // The translation goes first, so that anything set off by the offset change already
            // sees the finger in the matching place.
            list->panGestureRecognizer()->setTranslationInView({0, distance}, controller->layoutView());
            list->setContentOffset({0, -restingTop - distance});
        }
    }

    std::shared_ptr<KSSearchEtceteraIsolatedViewController> controller;
    std::shared_ptr<TKWindow> window;
    std::shared_ptr<TKScrollView> list;
    double restingTop = 0;
};

TEST_F(KSSearchEtceteraPullToSearchTests, PullIntoTheHeaderEntersSearch) {
    // 10 points begin the pull and 60 take it past the start threshold.
    pull({10, 60});
    const auto transition = controller->currentTransition();
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(transition->isInteractive());

    pull({188});
    // No real scrolling takes place, so the end of it is announced by hand. The wait then lets the
    // transition finish and clear itself.
    list->delegate()->scrollViewDidEndDecelerating(list);
    RunLoop::advance(2);

    EXPECT_EQ(controller->currentTransition(), nullptr);
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeSearch);
}

TEST_F(KSSearchEtceteraPullToSearchTests, PushingTheListBackStaysOnToday) {
    pull({10, 60});
    ASSERT_NE(controller->currentTransition(), nullptr);

    // No end of scrolling is announced here: reaching the resting top is enough to cancel, and
    // bounce and inset must return to their earlier values.
    list->setContentOffset({0, -restingTop});
    RunLoop::advance(2);

    EXPECT_EQ(controller->currentTransition(), nullptr);
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_TRUE(list->bounces());
    EXPECT_DOUBLE_EQ(list->contentInset().top, restingTop);
}

} // namespace
