#pragma once

#include "multitasking/KSDosidoAnimator.h"

// The dosido with reduce motion on: the two views stay where they are and
// cross-fade.
class KSReducedMotionDosidoAnimator final : public KSDosidoAnimator {
public:
    using KSDosidoAnimator::KSDosidoAnimator;

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                             std::function<void(bool finished)> completion) override;
};
