/*
 * Drives KSTreeNodeViewController through pushes, pops and whole-path changes, and checks its
 * stack of expanded nodes, its child controllers and its transitions. The navigation delegate
 * supplies a controller for each node and logs every operation it is told of as text, so a test
 * can compare the exact steps. Operations that are not animated get no animator and finish within
 * the call. Animated ones get an animator that does nothing, so they stay in flight until the test
 * completes the context.
 */
#include "homescreen/KSTreeNodeViewController.h"

#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include "KSTreeNodeTestTree.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Leaves completing to the test, so a transition stays in flight.
class HeldAnimator : public KSViewControllerReversibleAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override { return 0.3; }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        // Kept so that a test can complete the transition later. This is a strong reference, so
        // the context lives until it is replaced or reset.
        this->context = context;
    }
    void cancelTransitionWithCompletionSpeedCompletionCurve(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                                            double, std::int64_t) override {}
    std::shared_ptr<TKViewControllerContextTransitioning> context;
};

// The home screen's part: one controller per node, made on first request;
// animated operations get the held animator.
class Navigation : public KSTreeNodeViewControllerDelegate {
public:
    std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>&,
                                                         const std::shared_ptr<KSTreeNode>& node) override {
        // Keyed by address without owning the node, so the tree has to outlive the map. The map
        // owns the controllers, which is why tests can still inspect a child after it has been
        // popped.
        auto& controller = controllers[node.get()];
        if (!controller) {
            controller = std::make_shared<KSTreeNodeViewController>();
            controller->setTreeNode(node);
        }
        return controller;
    }
    std::shared_ptr<KSViewControllerAnimatedTransitioning> treeNodeViewControllerAnimationControllerForOperation(
        const std::shared_ptr<KSTreeNodeViewController>&, KSTreeNodeOperation, bool animated,
        const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSTreeNode>&,
        const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSTreeNode>&) override {
        // Null means there is nothing to animate, and the operation then completes at once.
        return animated ? animator : nullptr;
    }
    void treeNodeViewControllerWillPerformOperation(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                    KSTreeNodeOperation operation,
                                                    const std::shared_ptr<KSTreeNodeViewController>&,
                                                    const std::shared_ptr<KSTreeNode>&,
                                                    const std::shared_ptr<KSTreeNodeViewController>&,
                                                    const std::shared_ptr<KSTreeNode>& toTreeNode,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        // Nodes in these tests are all TestTreeNode, which makes the downcasts valid. The
        // performer is the controller that carries out the step, not always the one that was
        // asked. "0 pop 0" reads: the controller of node 0 pops back to node 0.
        const auto& performer = static_cast<const TestTreeNode&>(*viewController->treeNode()).name;
        const auto& to = static_cast<const TestTreeNode&>(*toTreeNode).name;
        operations.push_back(performer + (operation == KSTreeNodeOperation::Push ? " push " : " pop ") + to);
    }

    std::shared_ptr<KSTreeNodeViewController> controllerFor(const std::shared_ptr<TestTreeNode>& node) {
        // Gives null for a node no controller was requested for. The lookup leaves an empty entry,
        // which the delegate method above fills on a later request.
        return controllers[node.get()];
    }

    std::map<const KSTreeNode*, std::shared_ptr<KSTreeNodeViewController>> controllers;
    std::shared_ptr<HeldAnimator> animator = std::make_shared<HeldAnimator>();
    std::vector<std::string> operations;
};

class KSTreeNodeViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root->setTreeNode(tree.root);
        root->setDelegate(navigation);
        // A frame of known size, so that comparing a child's frame with these bounds means
        // something.
        root->view()->setFrame(Rect::make(0, 0, 320, 480));
    }

    const std::shared_ptr<TestTreeNode>& node(std::size_t first) { return tree.root->child(first); }
    const std::shared_ptr<TestTreeNode>& node(std::size_t first, std::size_t second) {
        return tree.root->child(first)->child(second);
    }

    // Runs one operation and answers its finished flag (nullopt while pending).
    template <class Operation> std::optional<bool> run(Operation operation) {
        // The completion refers to these locals, so it must not be called after this function
        // returns. Tests that leave a transition in flight pass a completion with a flag of their
        // own.
        std::optional<bool> finished;
        int calls = 0;
        operation([&finished, &calls](bool result) {
            finished = result;
            ++calls;
        });
        // Catches an operation made of several steps that reports each of them instead of the
        // whole.
        EXPECT_LE(calls, 1);
        return finished;
    }
    std::optional<bool> push(const std::shared_ptr<KSTreeNode>& target, bool animated = false) {
        return run([&](auto done) { root->pushExpandedTreeNode(target, animated, done); });
    }

    TestTreeNode::Tree tree = TestTreeNode::makeTree({2, 2, 2});
    std::shared_ptr<Navigation> navigation = std::make_shared<Navigation>();
    // Only this controller is given the navigation as its delegate by the fixture; a pushed child
    // gets its parent as delegate.
    std::shared_ptr<KSTreeNodeViewController> root = std::make_shared<KSTreeNodeViewController>();
};

} // namespace

TEST_F(KSTreeNodeViewControllerTest, PushAndPopAddAndRemoveTheChildController) {
    // Comparing with true also shows that the completion has already run: a pending operation
    // would give nullopt.
    EXPECT_EQ(push(node(0)), true);
    const auto child = navigation->controllerFor(node(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(root->expandedTreeNodes(), (std::vector<std::shared_ptr<KSTreeNode>>{node(0)}));
    EXPECT_EQ(root->expandedChildViewController(), child);
    EXPECT_EQ(root->effectiveExpandedTreeNode(), node(0));
    EXPECT_EQ(child->parentTreeNodeViewController(), root);
    EXPECT_EQ(child->delegate(), root);
    EXPECT_EQ(child->parentViewController(), root);
    EXPECT_EQ(child->view()->superview(), root->view());
    EXPECT_EQ(child->view()->frame(), root->view()->bounds());
    EXPECT_EQ(child->containingExpandedTreeNode(), node(0));
    EXPECT_EQ(child->indexPath(), (KSIndexPath{0}));
    EXPECT_TRUE(child->isExpanded());
    // The top controller counts as expanded with or without a child; the same check is repeated
    // after the pop.
    EXPECT_TRUE(root->isExpanded());

    EXPECT_EQ(run([&](auto done) { root->popExpandedTreeNode(false, done); }), true);
    EXPECT_TRUE(root->expandedTreeNodes().empty());
    EXPECT_EQ(root->expandedChildViewController(), nullptr);
    EXPECT_EQ(root->effectiveExpandedTreeNode(), tree.root);
    EXPECT_EQ(child->view()->superview(), nullptr);
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_EQ(child->parentTreeNodeViewController(), nullptr);
    EXPECT_EQ(child->delegate(), nullptr);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(navigation->operations, (std::vector<std::string>{"root push 0", "root pop root"}));

    // The stack is empty by now, and both calls need a top entry to remove or replace.
    EXPECT_THROW(root->popExpandedTreeNode(false, nullptr), InternalInconsistencyException);
    EXPECT_THROW(root->setTopExpandedTreeNode(node(1)), InternalInconsistencyException);
}

TEST_F(KSTreeNodeViewControllerTest, APushThreeLevelsDownRunsThreeChainedPushesAndCompletesOnce) {
    const auto deep = node(0, 1)->child(0);
    EXPECT_EQ(push(deep), true);
    // Each level's own controller pushes the next one, so the performer moves down from root to 0
    // to 0.1.
    EXPECT_EQ(navigation->operations, (std::vector<std::string>{"root push 0", "0 push 0.1", "0.1 push 0.1.0"}));
    EXPECT_EQ(root->effectiveExpandedTreeNode(), deep);
    EXPECT_EQ(root->deepestExpandedDescendantViewController(), navigation->controllerFor(deep));
    EXPECT_EQ(navigation->controllerFor(deep)->containingExpandedTreeNode(), deep);

    // The node that is already expanded: nothing to do, no transition.
    EXPECT_EQ(run([&](auto done) { root->setExpandedTreeNode(deep, true, done); }), true);
    EXPECT_EQ(navigation->operations.size(), 3u);
}

TEST_F(KSTreeNodeViewControllerTest, GoingToASiblingPopsToTheCommonAncestorThenPushes) {
    // One stack entry, but two levels of controllers: 0 and then 0.1 inside it.
    ASSERT_EQ(push(node(0, 1)), true);
    navigation->operations.clear();

    EXPECT_EQ(run([&](auto done) { root->setExpandedTreeNode(node(1), false, done); }), true);
    // The common ancestor of 0.1 and 1 is the root, so a single pop there removes both levels;
    // there is no separate "0 pop 0".
    EXPECT_EQ(navigation->operations, (std::vector<std::string>{"root pop root", "root push 1"}));
    EXPECT_EQ(root->expandedTreeNodes(), (std::vector<std::shared_ptr<KSTreeNode>>{node(1)}));
    EXPECT_EQ(root->expandedChildViewController(), navigation->controllerFor(node(1)));
    EXPECT_EQ(navigation->controllerFor(node(0))->view()->superview(), nullptr);
}

TEST_F(KSTreeNodeViewControllerTest, TheStackBelongsToTheControllerThatWasAsked) {
    ASSERT_EQ(push(node(0)), true);
    // Asked of the root, although 0 is already expanded and its controller has to do the work.
    ASSERT_EQ(push(node(0, 1)), true);
    const auto first = navigation->controllerFor(node(0));
    EXPECT_EQ(root->expandedTreeNodes(), (std::vector<std::shared_ptr<KSTreeNode>>{node(0), node(0, 1)}));
    // The child performs the push but keeps no entry for it; the node is listed only by the
    // controller that took the request.
    EXPECT_TRUE(first->expandedTreeNodes().empty());
    EXPECT_EQ(navigation->operations, (std::vector<std::string>{"root push 0", "0 push 0.1"}));

    EXPECT_EQ(run([&](auto done) { root->popExpandedTreeNode(false, done); }), true);
    // The pop is performed where the push was, and it takes just the last entry off the root's
    // stack.
    EXPECT_EQ(navigation->operations.back(), "0 pop 0");
    EXPECT_EQ(root->effectiveExpandedTreeNode(), node(0));
    EXPECT_EQ(first->expandedChildViewController(), nullptr);
}

TEST_F(KSTreeNodeViewControllerTest, SettingTheWholePathRunsOnlyTheNeededSteps) {
    ASSERT_EQ(run([&](auto done) { root->setExpandedTreeNodes({node(0), node(0, 1)}, done); }), true);
    navigation->operations.clear();

    // The path is the one already shown, so the completion reports true without any operation.
    EXPECT_EQ(run([&](auto done) { root->setExpandedTreeNodes({node(0), node(0, 1)}, done); }), true);
    EXPECT_TRUE(navigation->operations.empty());

    EXPECT_EQ(run([&](auto done) { root->setExpandedTreeNodes({node(0), node(0, 0)}, done); }), true);
    // The shared start of the path, node 0, stays in place; only the last level is exchanged.
    EXPECT_EQ(navigation->operations, (std::vector<std::string>{"0 pop 0", "0 push 0.0"}));
    EXPECT_EQ(root->expandedTreeNodes(), (std::vector<std::shared_ptr<KSTreeNode>>{node(0), node(0, 0)}));
    EXPECT_EQ(root->effectiveExpandedTreeNode(), node(0, 0));
}

TEST_F(KSTreeNodeViewControllerTest, RequestsWhileTransitioningAreRefusedAndACancelledPushRollsBack) {
    std::optional<bool> finished;
    // Not run through the helper, because the completion is called long after this statement.
    root->pushExpandedTreeNode(node(0), true, [&](bool result) { finished = result; });
    const auto child = navigation->controllerFor(node(0));
    const auto context = root->transitionCoordinator();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(root->isTransitioning());
    // The child is attached as soon as the push starts, so a cancelled push has something to undo.
    EXPECT_EQ(child->parentViewController(), root);

    // Refused requests answer false at once instead of waiting, and leave the stack as the running
    // push set it.
    EXPECT_EQ(push(node(1)), false);
    EXPECT_EQ(run([&](auto done) { root->setExpandedTreeNodes({}, done); }), false);
    EXPECT_EQ(root->expandedTreeNodes(), (std::vector<std::shared_ptr<KSTreeNode>>{node(0)}));

    context->cancelTransition();
    // Cancelling turns the effective node back straight away, but the completion waits until the
    // context is completed.
    EXPECT_EQ(root->effectiveExpandedTreeNode(), tree.root);
    EXPECT_EQ(finished, std::nullopt);
    context->completeTransition(false);
    // False tells the caller that the push did not take effect; the checks below then find the
    // child fully detached.
    EXPECT_EQ(finished, false);
    EXPECT_FALSE(root->isTransitioning());
    EXPECT_EQ(root->transitionCoordinator(), nullptr);
    EXPECT_TRUE(root->expandedTreeNodes().empty());
    EXPECT_EQ(root->expandedChildViewController(), nullptr);
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_EQ(child->delegate(), nullptr);
    EXPECT_EQ(child->view()->superview(), nullptr);
}

// The controller holds its transition, which only refers back to it: a
// controller dropped in the middle of a transition goes, and the transition
// left names the child it holds but no longer the controller.
TEST_F(KSTreeNodeViewControllerTest, AControllerDroppedInTheMiddleOfATransitionIsLetGo) {
    root->pushExpandedTreeNode(node(0), true, [](bool) {});
    // Held here so that the transition can still be questioned once its controller is gone.
    const auto context = root->transitionCoordinator();
    ASSERT_NE(context, nullptr);
    const auto child = navigation->controllerFor(node(0));
    ASSERT_EQ(context->viewControllerForKey(TKTransitionContextFromViewControllerKey), root);
    ASSERT_EQ(context->viewControllerForKey(TKTransitionContextToViewControllerKey), child);
    const std::weak_ptr<KSTreeNodeViewController> dropped = root;

    root.reset();
    // Expires only if neither the context, the child nor the delegate owns the controller.
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(context->viewControllerForKey(TKTransitionContextFromViewControllerKey), nullptr);
    EXPECT_EQ(context->viewControllerForKey(TKTransitionContextToViewControllerKey), child);
    EXPECT_EQ(child->parentViewController(), nullptr);
    // This test's animator holds the context it was handed: let that go too.
    navigation->animator->context.reset();
}

TEST_F(KSTreeNodeViewControllerTest, AnAnimatedPopFinishesWhenItsAnimationDoes) {
    // Pushed without animation, so that only the pop is left in flight.
    ASSERT_EQ(push(node(0)), true);
    const auto child = navigation->controllerFor(node(0));
    std::optional<bool> finished;
    root->popExpandedTreeNode(true, [&](bool result) { finished = result; });
    // At the start the child is on its way out but still shown.
    EXPECT_EQ(child->view()->superview(), root->view());
    EXPECT_EQ(root->transitionCoordinator()->viewForKey(TKTransitionContextFromViewKey), child->view());
    // An empty frame, as a child that is leaving has no place to end up in.
    EXPECT_EQ(root->transitionCoordinator()->finalFrameForViewController(child), Rect());

    // The animator does nothing by itself; completing its context is what ends the pop and removes
    // the view.
    navigation->animator->context->completeTransition(true);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(child->view()->superview(), nullptr);
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(KSTreeNodeViewControllerTest, ANewTreeNodeDropsTheExpandedChild) {
    ASSERT_EQ(push(node(0)), true);
    const auto child = navigation->controllerFor(node(0));
    // The expanded node 0 does not lie below the new node 1, so the stack and the child cannot be
    // kept. No pop is requested here.
    root->setTreeNode(node(1));
    EXPECT_TRUE(root->expandedTreeNodes().empty());
    EXPECT_EQ(root->expandedChildViewController(), nullptr);
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_EQ(child->view()->superview(), nullptr);
}

namespace {

// An interactive animator that leaves every phase end to the test.
class HeldInteractiveAnimator : public KSViewControllerInteractiveAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override { return 0.3; }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                             double) override {}
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) override {}
    void cancelTransitionWithCompletionSpeedCompletionCurve(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                                            double, std::int64_t) override {}
    std::optional<bool> supportsRestarting() const override { return true; }
    // A fixed value between start and end, since nothing really moves.
    double percentComplete() const override { return 0.5; }
};

class HeldInteractor : public KSViewControllerInteractiveTransitioning {
public:
    // Only counts, so a test can tell whether the interactor was really started and how often.
    void startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override { ++starts; }
    std::optional<bool> supportsRestarting() const override { return true; }
    int starts = 0;
};

// Answers an interactor only once asked to.
class InteractiveNavigation : public Navigation {
public:
    std::shared_ptr<KSViewControllerAnimatedTransitioning> treeNodeViewControllerAnimationControllerForOperation(
        const std::shared_ptr<KSTreeNodeViewController>&, KSTreeNodeOperation, bool animated,
        const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSTreeNode>&,
        const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSTreeNode>&) override {
        // Replaces the base class's held animator, which is not of the interactive kind.
        return animated ? interactiveAnimator : nullptr;
    }
    std::shared_ptr<KSViewControllerInteractiveTransitioning> treeNodeViewControllerInteractionControllerForAnimationController(
        const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSViewControllerAnimatedTransitioning>&) override {
        // Read on every request, so a test can change the answer between the start and a restart.
        return answersInteractor ? interactor : nullptr;
    }

    std::shared_ptr<HeldInteractiveAnimator> interactiveAnimator = std::make_shared<HeldInteractiveAnimator>();
    std::shared_ptr<HeldInteractor> interactor = std::make_shared<HeldInteractor>();
    bool answersInteractor = false;
};

} // namespace

TEST(KSTreeNodeViewController, ARestartAsksForAnInteractorAgain) {
    auto tree = TestTreeNode::makeTree({1});
    auto navigation = std::make_shared<InteractiveNavigation>();
    auto root = std::make_shared<KSTreeNodeViewController>();
    root->setTreeNode(tree.root);
    root->setDelegate(navigation);
    std::optional<bool> finished;
    root->pushExpandedTreeNode(tree.root->child(0), true, [&](bool result) { finished = result; });
    const auto context = root->transitionCoordinator();
    ASSERT_NE(context, nullptr);
    // The delegate had no interactor to offer at the start, so the push began as a plain
    // animation.
    EXPECT_FALSE(context->isInteractive());

    context->cancelTransition();
    // Has to be set before the restart, because that is when the delegate is asked again.
    navigation->answersInteractor = true;
    context->restartTransition();
    EXPECT_TRUE(context->isInteractive());
    EXPECT_EQ(navigation->interactor->starts, 1);
    // The restarted push still belongs to the same controller and completes once.
    context->finishInteractiveTransition();
    // The held animator ignores the end of the interactive phase, so the test still has to
    // complete the transition itself.
    context->completeTransition(true);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(root->effectiveExpandedTreeNode(), tree.root->child(0));
}
