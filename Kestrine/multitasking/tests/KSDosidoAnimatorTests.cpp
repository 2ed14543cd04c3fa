#include "multitasking/KSDosidoAnimator.h"
#include "multitasking/KSReducedMotionDosidoAnimator.h"
#include "multitasking/KSSlideOverDosidoAnimator.h"
#include "multitasking/KSSwitchAppDosidoAnimator.h"
#include "multitasking/KSZOrderAnimatableView.h"
#include "multitasking/KSZPositionDosidoAnimator.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct Swap {
    std::shared_ptr<TKView> parent = std::make_shared<TKView>(Rect::make(0, 0, 400, 700));
    std::shared_ptr<TKView> from = std::make_shared<TKView>(Rect::make(0, 0, 400, 700));
    std::shared_ptr<TKView> to = std::make_shared<TKView>(Rect::make(0, 0, 400, 700));
};

template <class Animator> std::shared_ptr<Animator> animatorFor(const Swap& swap, std::uint64_t direction) {
    auto animator = std::make_shared<Animator>(swap.parent, TKInterfaceOrientation::Portrait);
    animator->setFromView(swap.from);
    animator->setToView(swap.to);
    animator->setDirection(direction);
    return animator;
}

} // namespace

TEST(KSDosidoAnimatorTests, FromTheLeftTheContentStartsOneViewAndTheGapToTheLeftAndSlidesThatFarRight) {
    const Swap swap;
    const auto animator = animatorFor<KSDosidoAnimator>(swap, 1);
    animator->setSpacingBetweenViews(25);
    std::optional<bool> finished;
    animator->animateDosidoWithFactoryCompletion(nullptr, [&finished](bool done) { finished = done; });
    const auto content = swap.to->superview();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(swap.from->frame().origin.x, 425);
    EXPECT_EQ(swap.to->frame().origin.x, 0);
    EXPECT_EQ(content->bounds().size.width, 825);
    // Placed 425 points to the left, the pair has moved 425 points right.
    EXPECT_EQ(content->transform(), AffineTransform::makeTranslation(425, 0));
    EXPECT_EQ(content->frame().origin.x, 0);
    RunLoop::runUntilIdle();
    EXPECT_EQ(finished, true);
    // Told of a finished swap, the caller takes the views down when it is done with them.
    EXPECT_EQ(animator->animationContainerView()->superview(), swap.parent);
    animator->cancelDosido();
    animator->cancelDosido();
    EXPECT_EQ(animator->animationContainerView()->superview(), nullptr);
}

TEST(KSDosidoAnimatorTests, WithoutACompletionTheViewsGoAtOnceAndAnimatingAgainIsAnError) {
    const Swap swap;
    const auto animator = animatorFor<KSDosidoAnimator>(swap, 2);
    animator->animateDosidoWithFactoryCompletion(SWUIAnimationFactory::factoryWithDuration(0.5), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(animator->animationContainerView()->superview(), nullptr);
    EXPECT_THROW(animator->animateDosidoWithFactoryCompletion(nullptr, nullptr), InternalInconsistencyException);
}

TEST(KSDosidoAnimatorTests, SlidingOverTheIncomingViewEntersBesideTheOutgoingOneAndCoversIt) {
    const Swap swap;
    const auto animator = animatorFor<KSSlideOverDosidoAnimator>(swap, 2);
    animator->setSlideOverDirection(0);
    animator->animateDosidoWithFactoryCompletion(nullptr, [](bool) {});
    EXPECT_EQ(animator->toContainerView()->frame().origin.x, 0) << "slid in over the outgoing view";
    EXPECT_EQ(animator->fromDimmingView()->alpha(), 1);
    EXPECT_EQ(animator->toDimmingView()->alpha(), 0);
    EXPECT_EQ(animator->toContainerView()->superview(), animator->animationContainerView()) << "on top";
    animator->cancelDosido();
    EXPECT_TRUE(swap.from->isHidden()) << "the outgoing view is hidden as the swap is taken down";
}

TEST(KSDosidoAnimatorTests, WithReducedMotionTheViewsStayAndCrossFade) {
    const Swap swap;
    const auto animator = animatorFor<KSReducedMotionDosidoAnimator>(swap, 1);
    animator->setSpacingBetweenViews(25);
    animator->animateDosidoWithFactoryCompletion(nullptr, [](bool) {});
    EXPECT_EQ(swap.from->frame(), Rect::make(0, 0, 400, 700));
    EXPECT_EQ(swap.to->frame(), Rect::make(0, 0, 400, 700));
    EXPECT_EQ(swap.from->alpha(), 0);
    EXPECT_EQ(swap.to->alpha(), 1);
    animator->cancelDosido();
}

TEST(KSDosidoAnimatorTests, SteppedTheSwapStandsWhereItIsPutAndOnlyAFinishCompletesIt) {
    struct Case {
        const char* label;
        bool forward;
    };
    for (const Case& c : {Case{"forward", true}, Case{"backward", false}}) {
        SCOPED_TRACE(c.label);
        const Swap swap;
        const auto animator = animatorFor<KSSwitchAppDosidoAnimator>(swap, 2);
        animator->setStepped(true);
        EXPECT_TRUE(animator->isStepped());
        std::optional<bool> finished;
        // No settings of its own: the swap lasts the class's default duration.
        animator->animateDosidoWithFactoryCompletion(nullptr, [&finished](bool done) { finished = done; });
        EXPECT_THROW(animator->animateDosidoWithFactoryCompletion(nullptr, nullptr), InternalInconsistencyException)
            << "armed twice";
        RunLoop::runUntilIdle(); // the slide begins as it is committed
        animator->setStepPercentage(0.5);
        EXPECT_EQ(animator->stepPercentage(), 0.5);
        const auto content = swap.to->superview();
        ASSERT_NE(content, nullptr);
        RunLoop::advance(KSDosidoAnimator::kDefaultDuration * 3);
        EXPECT_FALSE(finished.has_value()) << "the paused animation never ends by itself";
        EXPECT_NEAR(content->layer()->presentationLayer()->transform().m41, -200, 1) << "half of the 400-point slide";
        EXPECT_NE(animator->animationContainerView()->layer()->animationForKey(KSSwitchAppDosidoAnimator::kRecoilAnimationKey),
                  nullptr);

        if (c.forward) {
            animator->finishSteppingForwardToEnd();
        } else {
            animator->finishSteppingBackwardToStart();
        }
        RunLoop::advance(KSDosidoAnimator::kDefaultDuration * 2);
        EXPECT_EQ(finished, c.forward);
        animator->cancelDosido();
        EXPECT_EQ(animator->animationContainerView()->superview(), nullptr);
    }
}

TEST(KSDosidoAnimatorTests, InDepthThePairSinksBackUnderAPerspectiveThatCleanUpTakesAway) {
    const Swap swap;
    const auto animator = animatorFor<KSZPositionDosidoAnimator>(swap, 2);
    animator->animateDosidoWithFactoryCompletion(SWUIAnimationFactory::factoryWithDuration(0.5), [](bool) {});
    const auto container = animator->animationContainerView();
    EXPECT_EQ(container->layer()->sublayerTransform().m34, KSZPositionDosidoAnimator::kPerspective);
    const auto content = swap.to->superview();
    ASSERT_NE(content, nullptr);
    const auto depth = content->layer()->animationForKey(KSDosidoAnimator::kZPositionInOutAnimationKey);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->duration(), 0.5);
    RunLoop::advance(0.25);
    EXPECT_LT(content->layer()->presentationLayer()->zPosition(), -10) << "on the way, the pair sinks back";
    animator->cancelDosido();
    EXPECT_EQ(container->layer()->sublayerTransform().m34, 0);
    EXPECT_EQ(content->layer()->animationForKey(KSDosidoAnimator::kZPositionInOutAnimationKey), nullptr);
}

TEST(KSDosidoAnimatorTests, AChangeOfDepthAnimatesInsideAnAnimationBlockOnly) {
    const auto view = std::make_shared<KSZOrderAnimatableView>(Rect::make(0, 0, 10, 10));
    view->setZPosition(-20);
    EXPECT_EQ(view->layer()->animationKeys().size(), 0u);
    TKView::animateWithDurationAnimations(0.3, [&] { view->setZPosition(0); });
    EXPECT_EQ(view->zPosition(), 0);
    EXPECT_EQ(view->layer()->animationKeys().size(), 1u);
}
