/*
 * Lets the base class prepare, then puts both views back at their own frames with the outgoing one
 * opaque and the incoming one clear. The animation step only swaps those two alphas, so it needs
 * prepare to have run first.
 */
#include "multitasking/KSReducedMotionDosidoAnimator.h"

#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

#include <utility>

void KSReducedMotionDosidoAnimator::_prepareDosido() {
    const auto& from = fromView();
    const auto& to = toView();
    // Read before the base prepare, which may move the views; read after it, these could no longer
    // restore them.
    const Rect fromFrame = from ? from->frame() : Rect();
    const Rect toFrame = to ? to->frame() : Rect();
    KSDosidoAnimator::_prepareDosido();
    if (from) {
        from->setFrame(fromFrame);
        from->setAlpha(1);
    }
    if (to) {
        to->setFrame(toFrame);
        to->setAlpha(0);
    }
    const auto& content = _transformedContentView();
    if (const auto superview = content->superview()) {
        content->setFrame(superview->bounds());
    }
}

void KSReducedMotionDosidoAnimator::_animateDosidoWithFactoryCompletion(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void(bool finished)> completion) {
    const auto from = fromView();
    const auto to = toView();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [from, to] {
            if (from) {
                from->setAlpha(0);
            }
            if (to) {
                to->setAlpha(1);
            }
        },
        std::move(completion));
}
