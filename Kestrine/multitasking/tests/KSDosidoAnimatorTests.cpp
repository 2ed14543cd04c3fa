#include "multitasking/KSDosidoAnimator.h"
#include "multitasking/KSReducedMotionDosidoAnimator.h"
#include "multitasking/KSSlideOverDosidoAnimator.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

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
