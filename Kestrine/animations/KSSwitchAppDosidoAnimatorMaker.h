#pragma once

#include "animations/KSDosidoAnimatorProtocol.h"

#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <memory>

class TKView;

// Makes the stepped swap of a sideways switch between two applications'
// views, which the multitasking area's dosido animators draw. The shell
// registers it when it starts (the shell's tests before each test); without
// one there is no swap, and the switch stretches instead.
class KSSwitchAppDosidoAnimatorMaker {
public:
    struct Swap {
        std::shared_ptr<TKView> containerView;
        TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait;
        // 1: the incoming view enters from the left; 2: from the right.
        std::uint64_t direction = 0;
        double spacingBetweenViews = 0;
        std::shared_ptr<TKView> fromView;
        std::shared_ptr<TKView> toView;
    };

    virtual ~KSSwitchAppDosidoAnimatorMaker() = default;

    virtual std::shared_ptr<KSDosidoAnimatorProtocol> newSteppedSwitchAppDosidoAnimator(const Swap& swap) = 0;
};
