#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class RecordingDelegate : public KSViewControllerTransitionContextDelegate {
public:
    void transitionWillBegin(const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        log.push_back("willBegin");
    }
    void transitionDidBegin(const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        log.push_back("didBegin");
    }
    void transitionWillReverse(const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        log.push_back("willReverse");
    }
    void transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        log.push_back("didReverse");
    }
    void transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        log.push_back("willFinish");
    }
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        log.push_back("didFinish");
    }
    std::vector<std::string> log;
};

// A reversible, restartable animator that leaves completing to the test.
class ReversibleAnimator : public KSViewControllerReversibleAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return 0.3;
    }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        ++animations;
    }
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) override {
        ++cancels;
    }
    std::optional<bool> supportsRestarting() const override { return true; }
    void animationEnded(bool completed) override { ended = completed; }
    int animations = 0;
    int cancels = 0;
    std::optional<bool> ended;
};

} // namespace

TEST(KSViewControllerTransitionContext, WithoutAnimatorItCompletesInsideStart) {
    auto context = std::make_shared<KSViewControllerTransitionContext>();
    auto delegate = std::make_shared<RecordingDelegate>();
    context->setDelegate(delegate);
    int completions = 0;
    context->animateAlongsideTransitionCompletion(nullptr, [&](const auto&) { ++completions; });

    context->startTransition();

    EXPECT_EQ(delegate->log, (std::vector<std::string>{"willBegin", "didBegin", "willFinish", "didFinish"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(context->isTransitioning());
    EXPECT_DOUBLE_EQ(context->percentComplete(), 1.0);
    EXPECT_THROW(context->startTransition(), InternalInconsistencyException);
}

TEST(KSViewControllerTransitionContext, CancelRestartFinishReportsRestartedAndCompleted) {
    auto context = std::make_shared<KSViewControllerTransitionContext>();
    auto delegate = std::make_shared<RecordingDelegate>();
    auto animator = std::make_shared<ReversibleAnimator>();
    context->setDelegate(delegate);
    context->setAnimator(animator);
    context->startTransition();

    context->cancelTransition();
    EXPECT_THROW(context->cancelTransition(), InternalInconsistencyException);
    EXPECT_THROW(context->completeTransition(true), InternalInconsistencyException);
    context->restartTransition();
    context->completeTransition(true);

    EXPECT_EQ(delegate->log,
              (std::vector<std::string>{"willBegin", "didBegin", "willReverse", "didReverse", "willReverse",
                                        "didReverse", "willFinish", "didFinish"}));
    EXPECT_TRUE(context->transitionWasRestarted());
    EXPECT_EQ(animator->animations, 2);
    EXPECT_EQ(animator->cancels, 1);
    EXPECT_EQ(animator->ended, std::optional<bool>(true));
}

TEST(KSViewControllerTransitionContext, ContinuationHoldsTheTransitionOpenUntilItReports) {
    auto context = std::make_shared<KSViewControllerTransitionContext>();
    context->setAnimator(std::make_shared<ReversibleAnimator>());
    std::function<void()> report;
    context->addTransitionContinuation(
        [&](const auto&, std::function<void()> completion) { report = completion; });
    context->startTransition();
    context->completeTransition(true);
    EXPECT_TRUE(context->isTransitioning());
    report();
    EXPECT_FALSE(context->isTransitioning());
    EXPECT_EQ(context->viewControllerForKey(TKTransitionContextFromViewControllerKey), nullptr);
}

TEST(KSViewControllerTransitionContext, InteractorWithNonInteractiveAnimatorIsRefusedAtStart) {
    class Interactor : public KSViewControllerInteractiveTransitioning {
        void
        startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
    };
    auto context = std::make_shared<KSViewControllerTransitionContext>();
    context->setAnimator(std::make_shared<ReversibleAnimator>());
    context->setInteractor(std::make_shared<Interactor>());
    EXPECT_THROW(context->startTransition(), InternalInconsistencyException);
}
