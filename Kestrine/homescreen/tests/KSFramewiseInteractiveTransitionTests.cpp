#include "homescreen/KSFramewiseInteractiveTransitionAnimator.h"
#include "homescreen/KSPercentPassthroughInteractiveTransition.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Lays out nothing: it only remembers what the animator asked of it.
class RecordingProgressDelegate final : public KSFramewiseInteractiveTransitionAnimatorDelegate {
public:
    void transitionContextUpdateTransitionProgress(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                                   double percentComplete) override {
        progress.push_back(percentComplete);
        if (animator) visible.push_back(animator->percentVisible());
    }
    std::shared_ptr<KSFramewiseInteractiveTransitionAnimator> animator;
    std::vector<double> progress;
    std::vector<double> visible;
};

// A framewise transition as the home screen's owners start one: the
// animator, and for an animated one a passthrough interactor.
struct FramewiseTransition {
    FramewiseTransition(bool presenting, bool animated)
        : delegate(std::make_shared<RecordingProgressDelegate>()),
          animator(std::make_shared<KSFramewiseInteractiveTransitionAnimator>(presenting, delegate)),
          context(std::make_shared<KSViewControllerTransitionContext>()) {
        delegate->animator = animator;
        context->setAnimator(animator);
        if (animated) {
            interactor = std::make_shared<KSPercentPassthroughInteractiveTransition>();
            context->setInteractor(interactor);
        }
        context->setWantsAnimation(animated);
        context->animateAlongsideTransitionCompletion(
            nullptr, [this](const TKViewControllerTransitionCoordinator& coordinator) {
                completedWithCancel = coordinator.isCancelled();
            });
    }

    std::shared_ptr<RecordingProgressDelegate> delegate;
    std::shared_ptr<KSFramewiseInteractiveTransitionAnimator> animator;
    std::shared_ptr<KSPercentPassthroughInteractiveTransition> interactor;
    std::shared_ptr<KSViewControllerTransitionContext> context;
    // Set when the transition has ended: whether it went back.
    std::optional<bool> completedWithCancel;
};

} // namespace

TEST(KSFramewiseInteractiveTransition, EachUpdateReachesTheDelegateAsTheShareOnScreen) {
    for (const bool presenting : {true, false}) {
        FramewiseTransition transition(presenting, true);
        transition.context->startTransition();
        ASSERT_EQ(transition.interactor->transitionContext().lock(), transition.context);

        transition.interactor->updateTransition(0.25);

        EXPECT_EQ(transition.delegate->progress, std::vector<double>{0.25}) << presenting;
        EXPECT_DOUBLE_EQ(transition.animator->percentComplete(), 0.25);
        EXPECT_EQ(transition.delegate->visible, std::vector<double>{presenting ? 0.25 : 0.75}) << presenting;
        EXPECT_FALSE(transition.completedWithCancel.has_value()) << "an animated start waits for its driver";
    }
}

TEST(KSFramewiseInteractiveTransition, FinishingOrCancellingCompletesAtOnceWhereTheLastFrameLeftIt) {
    struct Case {
        const char* name;
        bool cancel;
        bool throughInteractor;
    };
    for (const Case& c : {Case{"finish", false, false}, Case{"cancel", true, false},
                          Case{"cancel through the interactor", true, true}}) {
        FramewiseTransition transition(true, true);
        transition.context->startTransition();
        transition.interactor->updateTransition(0.6);
        if (c.throughInteractor) {
            transition.interactor->cancelTransition();
        } else if (c.cancel) {
            transition.context->cancelInteractiveTransition();
        } else {
            transition.context->finishInteractiveTransition();
        }
        EXPECT_EQ(transition.completedWithCancel, std::optional<bool>(c.cancel)) << c.name;
        EXPECT_FALSE(transition.context->isTransitioning()) << c.name;
        EXPECT_EQ(transition.delegate->progress, std::vector<double>{0.6}) << c.name << ": no frame of its own";
    }
}

TEST(KSFramewiseInteractiveTransition, AnUnanimatedStartCompletesInsideTheStart) {
    FramewiseTransition transition(true, false);
    transition.context->startTransition();
    EXPECT_EQ(transition.completedWithCancel, std::optional<bool>(false));
    EXPECT_TRUE(transition.delegate->progress.empty());
}

TEST(KSPercentPassthroughInteractiveTransition, WithoutAStartedContextItForwardsNothing) {
    KSPercentPassthroughInteractiveTransition transition;
    EXPECT_EQ(transition.completionSpeed(), std::optional<double>(1.0));
    EXPECT_EQ(transition.completionCurve(), std::optional<std::int64_t>(0));
    EXPECT_EQ(transition.supportsRestarting(), std::optional<bool>(true));
    transition.updateTransition(0.5);
    transition.finishInteractiveTransition();
    transition.cancelTransition();
    EXPECT_EQ(transition.transitionContext().lock(), nullptr);
}
