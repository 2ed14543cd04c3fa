#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class TKDynamicValueAnimation;

// Shrinks a pinned side switcher away, handing its place back to the side
// application it covered, when applications are swapped while it shows. A
// transition that did not leave the side switcher in the side role
// finishes at once.
class KSDismissSideSwitcherAnimationController final : public KSUIMainScreenAnimationController {
public:
    static constexpr double kDuration = 0.5;

    using KSUIMainScreenAnimationController::KSUIMainScreenAnimationController;

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

protected:
    void startAnimation() override;

private:
    std::shared_ptr<TKDynamicValueAnimation> _dismissAnimation;
};
