/*
 * Checks how a stack of view controllers is turned into presentations on a single root controller
 * that shows only the top one. Adding and removing change the model at once, while the
 * presentations and dismissals run one after another on the run loop. A recording delegate writes
 * down the will and did events as text, so that each test can compare their full order as well as
 * the completion results.
 */
#include "alerts/KSModalViewControllerStack.h"

#include "alerts/KSModalViewControllerStackDelegate.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

class RecordingStackDelegate final : public KSModalViewControllerStackDelegate {
public:
    // The controllers are told apart by position: the first is written as A and whatever else
    // arrives as B. The list must not be empty, since its first element is read without a check.
    explicit RecordingStackDelegate(const std::vector<std::shared_ptr<TKViewController>>& names) : _named(names) {}
    Events events;

    void modalViewControllerStackWillPresentViewController(KSModalViewControllerStack&,
                                                           const std::shared_ptr<TKViewController>& vc) override {
        note("willPresent", vc);
    }
    void modalViewControllerStackDidPresentViewController(KSModalViewControllerStack&,
                                                          const std::shared_ptr<TKViewController>& vc) override {
        note("didPresent", vc);
    }
    void modalViewControllerStackWillDismissViewController(KSModalViewControllerStack&,
                                                           const std::shared_ptr<TKViewController>& vc) override {
        note("willDismiss", vc);
    }
    void modalViewControllerStackDidDismissViewController(KSModalViewControllerStack&,
                                                          const std::shared_ptr<TKViewController>& vc) override {
        note("didDismiss", vc);
    }

private:
    void note(const std::string& event, const std::shared_ptr<TKViewController>& vc) {
        events.push_back(event + " " + (vc == _named[0] ? "A" : "B"));
    }
    std::vector<std::shared_ptr<TKViewController>> _named;
};

class KSModalViewControllerStackTests : public ::testing::Test {
protected:
    void SetUp() override {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Attached before a test adds anything, so that no event is missed.
        stack->setDelegate(delegate);
    }
    // Gives queued animations time to finish. Checks made before this call see the model while
    // presentations are still under way.
    void settle() { RunLoop::advance(1.0); }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKViewController> root = std::make_shared<TKViewController>();
    std::shared_ptr<TKViewController> a = std::make_shared<TKViewController>();
    std::shared_ptr<TKViewController> b = std::make_shared<TKViewController>();
    // Members are initialised in the order of declaration, so `root`, `a` and `b` have to stay
    // above this line and the delegate, which are built from them.
    std::shared_ptr<KSModalViewControllerStack> stack = std::make_shared<KSModalViewControllerStack>(root);
    std::shared_ptr<RecordingStackDelegate> delegate =
        std::make_shared<RecordingStackDelegate>(std::vector<std::shared_ptr<TKViewController>>{a, b});
};

} // namespace

TEST_F(KSModalViewControllerStackTests, NewTopReplacesTheShownOneAndTheOneBelowComesBack) {
    stack->addViewControllerAnimatedCompletion(a, true, nullptr);
    // Asked for while A is still being presented. B has to wait: A's presentation finishes, A is
    // dismissed, and then B comes up, which gives the six events below.
    stack->addViewControllerAnimatedCompletion(b, true, nullptr);
    // Read before anything settles: the model already holds both, in the order they were added.
    EXPECT_EQ(stack->viewControllers(), (std::vector<std::shared_ptr<TKViewController>>{a, b}));
    settle();
    EXPECT_EQ(root->presentedViewController(), b);
    EXPECT_EQ(delegate->events,
              (Events{"willPresent A", "didPresent A", "willDismiss A", "didDismiss A", "willPresent B", "didPresent B"}));

    delegate->events.clear();
    bool removed = false;
    // Without a controller named, the top one goes. That is B, so A, which stayed in the model, is
    // presented again.
    stack->removeViewControllerAnimatedCompletion(true, [&](bool finished) { removed = finished; });
    settle();
    EXPECT_TRUE(removed);
    EXPECT_EQ(stack->topViewController(), a);
    EXPECT_EQ(root->presentedViewController(), a);
    EXPECT_EQ(delegate->events, (Events{"willDismiss B", "didDismiss B", "willPresent A", "didPresent A"}));
}

TEST_F(KSModalViewControllerStackTests, AddThenRemoveWhileBusyCancelBothWithSuccess) {
    stack->addViewControllerAnimatedCompletion(b, true, nullptr);
    std::vector<bool> results;
    stack->addViewControllerAnimatedCompletion(a, true, [&](bool finished) { results.push_back(finished); });
    // A is still waiting behind B's presentation, so the removal cancels the addition. Both
    // completions are called with true before the run loop moves, and no event for A ever reaches
    // the delegate.
    stack->removeViewControllerAnimatedCompletion(a, true, [&](bool finished) { results.push_back(finished); });
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    settle();
    EXPECT_EQ(delegate->events, (Events{"willPresent B", "didPresent B"}));
    EXPECT_EQ(stack->viewControllers(), (std::vector<std::shared_ptr<TKViewController>>{b}));
}

TEST_F(KSModalViewControllerStackTests, RemovingAControllerThatIsNotShownOnlyChangesTheModel) {
    stack->addViewControllerAnimatedCompletion(a, false, nullptr);
    stack->addViewControllerAnimatedCompletion(b, false, nullptr);
    settle();
    delegate->events.clear();
    bool removed = false;
    // A lies beneath the shown B, so nothing on the screen has to change. The completion still
    // reports success and the delegate stays silent.
    stack->removeViewControllerAnimatedCompletion(a, false, [&](bool finished) { removed = finished; });
    settle();
    EXPECT_TRUE(removed);
    EXPECT_EQ(root->presentedViewController(), b);
    EXPECT_EQ(stack->viewControllers(), (std::vector<std::shared_ptr<TKViewController>>{b}));
    EXPECT_TRUE(delegate->events.empty());

    // A has already left the stack, so removing it again breaks the stack's contract and throws,
    // as does adding null.
    EXPECT_THROW(stack->removeViewControllerAnimatedCompletion(a, false, nullptr), InternalInconsistencyException);
    EXPECT_THROW(stack->addViewControllerAnimatedCompletion(nullptr, false, nullptr), InternalInconsistencyException);
}
