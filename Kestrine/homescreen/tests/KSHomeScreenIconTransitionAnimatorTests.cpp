#include "homescreen/KSHomeScreenIconTransitionAnimator.h"

#include "homescreen/KSIconFadeAnimator.h"
#include "homescreen/KSTreeNodeViewController.h"
#include "homescreen/KSValueConvergenceAnimator.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "settings/KSIconAnimationSettings.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include "KSTestIconAnimator.h"
#include "KSTreeNodeTestTree.h"

#include <string>
#include <vector>

namespace {

using Operation = KSHomeScreenIconTransitionOperation;

class Settings : public KSHomeScreenIconTransitionAnimatorDelegate {
public:
    std::shared_ptr<KSIconAnimationSettings>
    animatorAnimationSettingsForOperation(KSHomeScreenIconTransitionAnimator&, Operation operation,
                                          const std::shared_ptr<KSFolderController>&,
                                          const std::shared_ptr<KSTreeNodeViewController>&) override {
        operations.push_back(operation);
        return settings;
    }
    std::shared_ptr<KSIconAnimationSettings> settings = KSIconAnimationSettings::withDefaultValues();
    std::vector<Operation> operations;
};

// Drives an interactive phase by hand.
class ManualInteractor : public KSViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        this->context = context;
    }
    std::optional<bool> supportsRestarting() const override { return true; }
    std::shared_ptr<TKViewControllerContextTransitioning> context;
};

struct Transition {
    explicit Transition(Operation operation, std::shared_ptr<KSViewControllerInteractiveTransitioning> interactor = {})
        : animator(KSHomeScreenIconTransitionAnimator::make(iconAnimator, nullptr, nullptr, operation)) {
        animator->setDelegate(settings);
        context->setAnimator(animator);
        context->setInteractor(std::move(interactor));
    }

    std::shared_ptr<KSTestIconAnimator> iconAnimator = std::make_shared<KSTestIconAnimator>(1);
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<KSHomeScreenIconTransitionAnimator> animator;
    std::shared_ptr<KSViewControllerTransitionContext> context = std::make_shared<KSViewControllerTransitionContext>();
};

} // namespace

TEST(KSHomeScreenIconTransitionAnimator, OpeningAnimatesFromZeroToOneAfterTheInitialDelay) {
    Transition transition(Operation::Opening);
    transition.animator->setInitialDelay(0.2);
    transition.context->startTransition();

    EXPECT_EQ(transition.iconAnimator->preparations, 1);
    EXPECT_EQ(transition.iconAnimator->fractions, std::vector<double>{0.0});
    ASSERT_EQ(transition.iconAnimator->requests.size(), 1u);
    EXPECT_EQ(transition.iconAnimator->requests[0].fraction, 1.0);
    EXPECT_EQ(transition.iconAnimator->requests[0].delay, 0.2);
    EXPECT_EQ(transition.iconAnimator->settings(), transition.settings->settings);
    EXPECT_GT(transition.context->transitionDuration(), 0.0);

    transition.iconAnimator->pending[0](true);
    EXPECT_FALSE(transition.context->isTransitioning());
    EXPECT_FALSE(transition.context->transitionWasCancelled());
    // Ended: the icon animator was cleaned up and let go.
    EXPECT_EQ(transition.iconAnimator->cleanups, 1);
    EXPECT_EQ(transition.iconAnimator->delegate(), nullptr);
}

// The context holds its animator, which only refers back to it: a transition
// whose owner drops it in flight goes, with its animator.
TEST(KSHomeScreenIconTransitionAnimator, ATransitionDroppedInFlightIsLetGoWithItsAnimator) {
    Transition transition(Operation::Opening);
    transition.context->startTransition();
    ASSERT_TRUE(transition.context->isTransitioning());
    const std::weak_ptr<KSViewControllerTransitionContext> context = transition.context;
    const std::weak_ptr<KSHomeScreenIconTransitionAnimator> animator = transition.animator;

    transition.context.reset();
    transition.animator.reset();
    EXPECT_TRUE(context.expired());
    EXPECT_TRUE(animator.expired());
    // The icon animation ending afterwards finds nothing to complete.
    transition.iconAnimator->pending[0](true);
}

TEST(KSHomeScreenIconTransitionAnimator, ACancelRunsBackAndOnlyTheNewestAnimationCompletes) {
    Transition transition(Operation::Opening);
    transition.context->startTransition();
    transition.animator->cancel();

    EXPECT_EQ(transition.animator->currentOperation(), Operation::Closing);
    ASSERT_EQ(transition.iconAnimator->requests.size(), 2u);
    EXPECT_EQ(transition.iconAnimator->requests[1].fraction, 0.0);
    EXPECT_EQ(transition.iconAnimator->requests[1].delay, 0.0);
    EXPECT_EQ(transition.settings->operations, (std::vector<Operation>{Operation::Opening, Operation::Closing}));

    // The superseded opening ends: nothing happens.
    transition.iconAnimator->pending[0](true);
    EXPECT_TRUE(transition.context->isTransitioning());
    transition.iconAnimator->pending[1](true);
    EXPECT_FALSE(transition.context->isTransitioning());
    EXPECT_TRUE(transition.context->transitionWasCancelled());
}

TEST(KSHomeScreenIconTransitionAnimator, AnInteractiveCloseHintsAndSettlesBackWhenReleasedEarly) {
    auto interactor = std::make_shared<ManualInteractor>();
    Transition transition(Operation::Closing, interactor);
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto hint = std::make_shared<KSValueConvergenceAnimator>(engine);
    hint->setCurrentValue(1.0);
    hint->setTargetValue(1.0);
    hint->setConvergenceFunctionWithConstant(1);
    hint->setApplier([iconAnimator = transition.iconAnimator.get()](double current, double) {
        iconAnimator->hintToFraction(current);
    });
    transition.iconAnimator->setHintAnimator(hint);
    transition.context->startTransition();

    transition.context->updateInteractiveTransition(0.25);
    EXPECT_EQ(transition.iconAnimator->preparations, 1);
    EXPECT_EQ(transition.iconAnimator->fractions, std::vector<double>{1.0});
    EXPECT_EQ(hint->targetValue(), 0.75);
    EXPECT_TRUE(hint->isRunning());
    RunLoop::advance(1.0);
    EXPECT_NEAR(transition.iconAnimator->hintFraction(), 0.75, 0.01);

    transition.context->cancelInteractiveTransition();
    EXPECT_TRUE(transition.context->isTransitioning());
    RunLoop::advance(2.0);
    EXPECT_FALSE(hint->isRunning());
    EXPECT_NEAR(transition.iconAnimator->hintFraction(), 1.0, KSValueConvergenceAnimator::kConvergenceTolerance);
    EXPECT_FALSE(transition.context->isTransitioning());
    EXPECT_TRUE(transition.context->transitionWasCancelled());
}

TEST(KSHomeScreenIconTransitionAnimator, ARestartedCloseIgnoresTheSettlingOfTheCancelledHint) {
    auto interactor = std::make_shared<ManualInteractor>();
    Transition transition(Operation::Closing, interactor);
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto hint = std::make_shared<KSValueConvergenceAnimator>(engine);
    hint->setCurrentValue(1.0);
    hint->setConvergenceFunctionWithConstant(1);
    transition.iconAnimator->setHintAnimator(hint);
    transition.context->startTransition();
    transition.context->updateInteractiveTransition(0.5);
    transition.context->cancelInteractiveTransition();
    ASSERT_TRUE(hint->isRunning());

    transition.animator->reverse();
    EXPECT_EQ(transition.animator->currentOperation(), Operation::Closing);
    ASSERT_EQ(transition.iconAnimator->requests.size(), 1u);
    // Restarted: the icons go on from where they are.
    EXPECT_EQ(transition.iconAnimator->preparations, 1);
    EXPECT_EQ(transition.iconAnimator->requests[0].fraction, 0.0);
    EXPECT_EQ(transition.iconAnimator->requests[0].delay, 0.0);

    RunLoop::advance(2.0);
    EXPECT_FALSE(hint->isRunning());
    EXPECT_TRUE(transition.context->isTransitioning());
    transition.iconAnimator->pending[0](true);
    EXPECT_FALSE(transition.context->isTransitioning());
    EXPECT_TRUE(transition.context->transitionWasRestarted());
}

TEST(KSHomeScreenIconTransitionAnimator, InvalidatingTheIconAnimatorCancelsOrEndsTheTransition) {
    {
        Transition transition(Operation::Opening);
        transition.context->startTransition();
        transition.iconAnimator->setInvalidated(true);
        // The cancel finds the icon animator invalidated and completes as cancelled at once.
        EXPECT_FALSE(transition.context->isTransitioning());
        EXPECT_TRUE(transition.context->transitionWasCancelled());
    }
    {
        Transition transition(Operation::Opening);
        transition.context->startTransition();
        transition.animator->cancel();
        transition.iconAnimator->setInvalidated(true);
        EXPECT_FALSE(transition.context->isTransitioning());
        EXPECT_TRUE(transition.context->transitionWasCancelled());
    }
    RunLoop::runUntilIdle();
}

namespace {

// Opens and closes every child with a fade of the child's view.
class FadingNavigation : public KSTreeNodeViewControllerDelegate {
public:
    std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>&,
                                                         const std::shared_ptr<KSTreeNode>& node) override {
        if (!child) {
            child = std::make_shared<KSTreeNodeViewController>();
            child->setTreeNode(node);
        }
        return child;
    }
    std::shared_ptr<KSViewControllerAnimatedTransitioning> treeNodeViewControllerAnimationControllerForOperation(
        const std::shared_ptr<KSTreeNodeViewController>&, KSTreeNodeOperation operation, bool animated,
        const std::shared_ptr<KSTreeNodeViewController>& from, const std::shared_ptr<KSTreeNode>&,
        const std::shared_ptr<KSTreeNodeViewController>& to, const std::shared_ptr<KSTreeNode>&) override {
        if (!animated) {
            return nullptr;
        }
        const bool opening = operation == KSTreeNodeOperation::Push;
        const auto& shown = opening ? to : from;
        auto fade = std::make_shared<KSIconFadeAnimator>(nullptr, shown->view());
        auto animator = KSHomeScreenIconTransitionAnimator::make(fade, nullptr, shown,
                                                                 opening ? Operation::Opening : Operation::Closing);
        animator->setDelegate(settings);
        return animator;
    }

    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<KSTreeNodeViewController> child;
};

} // namespace

TEST(KSHomeScreenIconTransitionAnimator, ATreeNodePushAndPopRunAsFades) {
    auto tree = TestTreeNode::makeTree({1});
    auto navigation = std::make_shared<FadingNavigation>();
    auto root = std::make_shared<KSTreeNodeViewController>();
    root->setTreeNode(tree.root);
    root->setDelegate(navigation);
    root->view()->setFrame(Rect::make(0, 0, 320, 480));

    std::vector<bool> completions;
    root->pushExpandedTreeNode(tree.root->child(0), true, [&](bool finished) { completions.push_back(finished); });
    const auto child = navigation->child;
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(root->isTransitioning());
    EXPECT_EQ(child->view()->alpha(), 1.0);
    RunLoop::advance(10.0);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(root->isTransitioning());
    EXPECT_EQ(child->view()->superview(), root->view());

    root->popExpandedTreeNode(true, [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(child->view()->alpha(), 0.0);
    RunLoop::advance(10.0);
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    EXPECT_EQ(child->view()->superview(), nullptr);
    // Cleaned up after the close: the view is shown again for its next use.
    EXPECT_EQ(child->view()->alpha(), 1.0);
    EXPECT_TRUE(root->expandedTreeNodes().empty());
}
