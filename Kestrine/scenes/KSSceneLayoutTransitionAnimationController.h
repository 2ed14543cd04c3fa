#pragma once

#include "animations/KSUIWorkspaceAnimationController.h"

#include <functional>
#include <memory>

class KSSceneLayoutViewController;
class KSUIBlockAnimationController;

// The animation of one layout transition of a display: a block, run when the
// animation starts, that moves the layout controller's element views and
// reports through its completion whether it finished. It runs in the
// display's scene-layout window, behind the dismissal of any overlay that
// shows (as part of that dismissal's animation). The layout controllers make
// all their layout animations with it. Main queue only.
class KSSceneLayoutTransitionAnimationController final : public KSUIWorkspaceAnimationController {
public:
    using AnimationBlock = std::function<void(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                              const std::shared_ptr<KSSceneLayoutViewController>& layoutController,
                                              const std::shared_ptr<const SWAnimationSettings>& settings,
                                              std::function<void(bool finished)> completion)>;

    // The request, the layout controller and the block are required; no
    // settings means a duration of 0. Stepped, the block's animation is
    // stepped along with this controller.
    static std::shared_ptr<KSSceneLayoutTransitionAnimationController>
    withTransitionContextProviderLayoutControllerAnimationSettingsSteppedAnimationBlock(
        std::shared_ptr<KSWorkspaceTransitionRequest> request,
        std::shared_ptr<KSSceneLayoutViewController> layoutController,
        std::shared_ptr<const SWAnimationSettings> settings, bool stepped, AnimationBlock animationBlock);
    static std::shared_ptr<KSSceneLayoutTransitionAnimationController>
    withTransitionContextProviderLayoutControllerAnimationSettingsAnimationBlock(
        std::shared_ptr<KSWorkspaceTransitionRequest> request,
        std::shared_ptr<KSSceneLayoutViewController> layoutController,
        std::shared_ptr<const SWAnimationSettings> settings, AnimationBlock animationBlock) {
        return withTransitionContextProviderLayoutControllerAnimationSettingsSteppedAnimationBlock(
            std::move(request), std::move(layoutController), std::move(settings), false, std::move(animationBlock));
    }

    // Use the factories.
    KSSceneLayoutTransitionAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                               std::shared_ptr<KSSceneLayoutViewController> layoutController);

    const std::shared_ptr<KSSceneLayoutViewController>& layoutController() const { return _layoutController; }
    const std::shared_ptr<KSUIBlockAnimationController>& blockAnimation() const { return _blockAnimation; }
    // The block animation's.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

protected:
    // The layout controller's window.
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;

private:
    std::shared_ptr<KSSceneLayoutViewController> _layoutController;
    std::shared_ptr<KSUIBlockAnimationController> _blockAnimation;
};
