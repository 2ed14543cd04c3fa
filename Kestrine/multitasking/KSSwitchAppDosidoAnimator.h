#pragma once

#include "multitasking/KSDosidoAnimator.h"

// The swap of a sideways switch between applications: the plain slide, while
// the pair shrinks a little and comes back, as if recoiling. Main thread only.
class KSSwitchAppDosidoAnimator final : public KSDosidoAnimator {
public:
    static constexpr const char* kRecoilAnimationKey = "recoil";
    static constexpr double kRecoilScale = 0.98;

    using KSDosidoAnimator::KSDosidoAnimator;

protected:
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                             std::function<void(bool finished)> completion) override;
};
