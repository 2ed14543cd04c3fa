#pragma once

#include "multitasking/KSDosidoAnimator.h"

// The swap seen in depth: the pair slides as in the plain swap while it
// sinks back and comes forward again, under a slight perspective. Main
// thread only.
class KSZPositionDosidoAnimator final : public KSDosidoAnimator {
public:
    // The perspective of the container's sublayers.
    static constexpr double kPerspective = -0.0012266266295734773;

    using KSDosidoAnimator::KSDosidoAnimator;

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                             std::function<void(bool finished)> completion) override;
    void _cleanupDosido() override;
};
