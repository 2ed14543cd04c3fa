/*
 * Plays injected touches on a shown window to check the drag from the leading edge that pops the
 * top controller. A fixture builds a stack of two controllers and moves one finger: down, then
 * moves, then up. The tests look at the navigation state while the finger is down, to see whether
 * a transition began, and after it lifts, to see whether the pop was finished or cancelled.
 */
#include "toolkit/TKNavigationInteractivePop.h"

#include "toolkit/TKEventInjector.h"
#include "toolkit/TKNavigationController.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using State = TKViewControllerAppearState;

// A shown window whose root is a navigation controller with two controllers.
struct Stack {
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKNavigationController> navigation = std::make_shared<TKNavigationController>();
    std::shared_ptr<TKViewController> below = std::make_shared<TKViewController>();
    std::shared_ptr<TKViewController> top = std::make_shared<TKViewController>();
    // The injector is shared by every fixture in the process, so each test lifts its finger before
    // the next one starts.
    TKEventInjector& injector = *TKEventInjector::sharedInstance();
    long finger = 0;

    Stack() {
        // Both controllers are on the stack before the window is shown. The frame and layout come
        // last, so that width() and the touches work on real bounds.
        navigation->pushViewControllerAnimated(below, false);
        navigation->pushViewControllerAnimated(top, false);
        window->setRootViewController(navigation);
        window->setHidden(false);
        navigation->view()->setFrame(window->bounds());
        navigation->view()->layoutIfNeeded();
    }
    double width() const { return navigation->view()->bounds().size.width; }

    // Keeps the identifier that moveTo() and up() pass back, so down() has to come first.
    void down(const Point& at) { finger = *injector.touchDown(at); }
    // In steps of one point along x.
    void moveTo(double fromX, double toX, double y) {
        // Works in both directions and starts one step past fromX, where the finger already is.
        // From 5 to 224.5 the last move is at 224; equal ends send no move.
        const double step = toX > fromX ? 1 : -1;
        for (double x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
            injector.touchMove(finger, {x, y});
        }
    }
    void up() { injector.touchUp(finger); }
};

} // namespace

TEST(TKNavigationInteractivePop, ADragFromTheLeadingEdgePastHalfTheWidthPopsTheTop) {
    Stack stack;
    ASSERT_TRUE(stack.navigation->interactivePopGestureRecognizer());
    ASSERT_EQ(stack.top->appearState(), State::Appeared);
    const double far = stack.width() * 0.7;
    stack.down({5, 300});
    stack.moveTo(5, far, 300);

    // Under way: both controllers are mid-transition, the top follows the finger.
    EXPECT_TRUE(stack.navigation->isInteractiveTransition());
    EXPECT_EQ(stack.navigation->lastOperation(), TKNavigationController::Operation::Pop);
    EXPECT_EQ(stack.top->appearState(), State::Disappearing);
    EXPECT_EQ(stack.below->appearState(), State::Appearing);
    // The lower view has to be in place during the drag, as it is uncovered while the top one
    // slides away.
    EXPECT_EQ(stack.below->view()->superview(), stack.navigation->view());
    // The 20 points of slack allow for the finger starting at x = 5 and for the travel a pan needs
    // before it is recognised.
    EXPECT_GT(stack.top->view()->frame().origin.x, far - 20);

    // The results are read straight after the release, so the pop has to be settled by the time
    // up() returns.
    stack.up();
    EXPECT_FALSE(stack.navigation->isInteractiveTransition());
    EXPECT_EQ(stack.navigation->lastOperation(), TKNavigationController::Operation::None);
    EXPECT_EQ(stack.navigation->topViewController(), stack.below);
    EXPECT_EQ(stack.top->parentViewController(), nullptr);
    EXPECT_EQ(stack.top->view()->superview(), nullptr);
    EXPECT_EQ(stack.top->appearState(), State::Disappeared);
    EXPECT_EQ(stack.below->appearState(), State::Appeared);
    EXPECT_EQ(stack.below->view()->frame().origin.x, 0);
}

TEST(TKNavigationInteractivePop, AShortDragLetGoIsCancelledAndTheTopComesBack) {
    Stack stack;
    stack.down({5, 300});
    stack.moveTo(5, 80, 300);
    // Makes sure a transition really began; otherwise the checks below would pass without anything
    // having been cancelled.
    ASSERT_TRUE(stack.navigation->isInteractiveTransition());
    // The finger is moving back towards the edge when it lifts, so neither its position nor its
    // direction favours the pop.
    stack.moveTo(80, 60, 300);
    stack.up();

    EXPECT_FALSE(stack.navigation->isInteractiveTransition());
    EXPECT_EQ(stack.navigation->topViewController(), stack.top);
    EXPECT_EQ(stack.top->appearState(), State::Appeared);
    EXPECT_EQ(stack.below->appearState(), State::Disappeared);
    EXPECT_EQ(stack.below->view()->superview(), nullptr);
    EXPECT_EQ(stack.top->view()->frame().origin.x, 0);
}

TEST(TKNavigationInteractivePop, NoPopAwayFromTheEdgeDownwardsOrOverTheRoot) {
    {
        Stack stack;
        // The drag covers 200 points, but starts too far from the edge to count.
        stack.down({100, 300});
        stack.moveTo(100, 300, 300);
        EXPECT_FALSE(stack.navigation->isInteractiveTransition());
        stack.up();
        EXPECT_EQ(stack.navigation->topViewController(), stack.top);
    }
    {
        Stack stack;
        stack.down({5, 300});
        // Starts at the edge but goes 60 points down and only 3 across.
        for (double y = 301; y <= 360; ++y) stack.injector.touchMove(stack.finger, {8, y});
        EXPECT_FALSE(stack.navigation->isInteractiveTransition());
        stack.up();
    }
    {
        Stack stack;
        // Leaves the root alone on the stack, so even a long drag from the edge has nothing to
        // pop.
        stack.navigation->popViewControllerAnimated(false);
        stack.down({5, 300});
        stack.moveTo(5, 300, 300);
        EXPECT_FALSE(stack.navigation->isInteractiveTransition());
        stack.up();
        EXPECT_EQ(stack.navigation->topViewController(), stack.below);
    }
}
