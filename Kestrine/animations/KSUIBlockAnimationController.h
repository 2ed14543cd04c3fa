#pragma once

#include "animations/KSUIWorkspaceAnimationController.h"

#include <functional>
#include <memory>

// An animation whose work is a block handed in by its creator. The block
// runs once, when the animation starts, and reports through its completion
// whether the animation finished. Main queue only.
class KSUIBlockAnimationController : public KSUIWorkspaceAnimationController {
public:
    using AnimationBlock = std::function<void(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                              const std::shared_ptr<const SWAnimationSettings>& settings,
                                              std::function<void(bool finished)> completion)>;

    // The request and the block are required; no settings means a duration of 0.
    KSUIBlockAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> workspaceTransitionRequest,
                                 std::shared_ptr<const SWAnimationSettings> animationSettings,
                                 AnimationBlock animationBlock);

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override { return _animationSettings; }

    // Runs the block once; started again without it, the animation fails.
    void startAnimation() override;

protected:
    void _didComplete() override;

private:
    std::shared_ptr<const SWAnimationSettings> _animationSettings;
    AnimationBlock _animationBlock;
};
