#include "homescreen/KSHintInteractor.h"
#include "homescreen/KSPinchInteractionProgress.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKPinchGestureRecognizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Records what the interaction asks of it; ends its phases when told to.
class InteractiveAnimator : public KSViewControllerInteractiveAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override { return 0.3; }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                             double percent) override {
        updates.push_back(percent);
        _percent = percent;
    }
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) override {
        context->completeTransition(true);
    }
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) override {
        context->completeTransition(false);
    }
    void animationEnded(bool completed) override { ended = completed; }
    std::optional<bool> supportsRestarting() const override { return true; }
    double percentComplete() const override { return _percent; }

    std::vector<double> updates;
    std::optional<bool> ended;

private:
    double _percent = 0;
};

struct HintedTransition {
    explicit HintedTransition(double maxHintProgress)
        : interactor(std::make_shared<KSHintInteractor>(progress, maxHintProgress)) {
        context->setAnimator(animator);
        context->setInteractor(interactor);
        context->startTransition();
    }

    std::shared_ptr<TKInteractionProgress> progress = std::make_shared<TKInteractionProgress>();
    std::shared_ptr<InteractiveAnimator> animator = std::make_shared<InteractiveAnimator>();
    std::shared_ptr<KSViewControllerTransitionContext> context = std::make_shared<KSViewControllerTransitionContext>();
    std::shared_ptr<KSHintInteractor> interactor;
};

} // namespace

TEST(KSHintInteractor, TheTransitionFollowsTheInteractionUpToTheHintAndEndsWithIt) {
    const struct {
        bool completed;
        bool cancelled;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& testCase : cases) {
        HintedTransition transition(0.3);
        transition.progress->setPercentComplete(0.5);
        transition.progress->setPercentComplete(1.0);
        ASSERT_EQ(transition.animator->updates.size(), 2u);
        EXPECT_DOUBLE_EQ(transition.animator->updates[0], 0.15);
        EXPECT_DOUBLE_EQ(transition.animator->updates[1], 0.3);

        transition.progress->endInteraction(testCase.completed);
        EXPECT_FALSE(transition.context->isTransitioning());
        EXPECT_EQ(transition.context->transitionWasCancelled(), testCase.cancelled);
        EXPECT_EQ(transition.animator->ended, testCase.completed);
        // The interactor stopped listening.
        transition.progress->setPercentComplete(0.2);
        EXPECT_EQ(transition.animator->updates.size(), 2u);
    }
}

// The context holds its interactor, which only refers back to it: a hinted
// transition dropped in flight goes, and the interaction then moves nothing.
TEST(KSHintInteractor, AHintedTransitionDroppedInFlightIsLetGo) {
    HintedTransition transition(0.3);
    transition.progress->setPercentComplete(0.5);
    const std::weak_ptr<KSViewControllerTransitionContext> context = transition.context;
    const std::weak_ptr<KSHintInteractor> interactor = transition.interactor;

    transition.context.reset();
    transition.interactor.reset();
    EXPECT_TRUE(context.expired());
    EXPECT_TRUE(interactor.expired());
    transition.progress->setPercentComplete(1.0);
    transition.progress->endInteraction(true);
    EXPECT_EQ(transition.animator->updates.size(), 1u);
}

TEST(KSHintInteractor, AZeroHintKeepsTheTransitionAtZeroAndANegativeOneIsRefused) {
    HintedTransition transition(0.0);
    transition.progress->setPercentComplete(0.8);
    EXPECT_TRUE(transition.animator->updates.empty());
    transition.progress->endInteraction(true);
    EXPECT_FALSE(transition.context->isTransitioning());

    EXPECT_THROW(KSHintInteractor(std::make_shared<TKInteractionProgress>(), -0.1), InternalInconsistencyException);
}

TEST(KSPinchInteractionProgress, APinchToPointSevenOfAMinimumOfPointFourIsHalfWay) {
    auto pinch = std::make_shared<TKPinchGestureRecognizer>();
    pinch->setScale(0.7);
    auto progress = KSPinchInteractionProgress::make(pinch, 0.4);
    EXPECT_DOUBLE_EQ(progress->percentComplete(), 0.5);

    auto animator = std::make_shared<InteractiveAnimator>();
    auto context = std::make_shared<KSViewControllerTransitionContext>();
    context->setAnimator(animator);
    context->setInteractor(std::make_shared<KSHintInteractor>(progress, 0.3));
    context->startTransition();
    ASSERT_EQ(animator->updates.size(), 1u);
    EXPECT_DOUBLE_EQ(animator->updates[0], 0.15);
    progress->endInteraction(true);
    EXPECT_EQ(animator->ended, true);
}
