#pragma once

#include "animations/KSUIWorkspaceAnimationController.h"
#include "workspace/KSViewControllerTransitioning.h"

#include <cstdint>
#include <memory>

class KSLayoutElementViewController;
class KSLayoutState;
class KSMainDisplaySceneLayoutViewController;

// The side application sliding in from its edge, or out towards it, while
// another animation (a zoom) runs the rest of the transition; with reduce
// motion on it fades instead. A transition that keeps its side application,
// or never has one, completes at once. The layout controller of the
// request's display moves the view. Every start, reversal or abandonment
// supersedes the completions of the earlier animations. Main queue only.
class KSUIAnimationSideAppSlide final : public KSUIWorkspaceAnimationController,
                                        public KSViewControllerInteractiveAnimatedTransitioning {
public:
    // `animationSettings` are the parent animation's.
    KSUIAnimationSideAppSlide(std::shared_ptr<KSWorkspaceTransitionRequest> workspaceTransitionRequest,
                              std::shared_ptr<const SWAnimationSettings> animationSettings);

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override { return _animationSettings; }
    bool isPresentingSideApp() const { return _presentingSideApp; }

    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::shared_ptr<SWUIAnimationFactory>
    transitionAnimationFactory(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    // Runs the opposite movement and completes cancelled.
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    std::optional<bool> supportsRestarting() const override { return true; }
    // Stepped with a zoom-down, the slide runs on by itself: the steps and
    // the end of the stepping change nothing here.
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                             double) override {}
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) override {}
    double percentComplete() const override { return 0; }

    // Silences every pending completion and completes the transition as it
    // stands.
    void finishSteppingBackwardToStart() override;

protected:
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator() override;

private:
    // Slides or fades the side element in (`in`) or out, completing the
    // transition with `finished` when it ends unless superseded.
    void _animateSideElement(bool in, bool finished);

    std::shared_ptr<TKViewControllerContextTransitioning> _transitionContext;
    std::uint64_t _transitionToken = 0;
    const std::shared_ptr<const SWAnimationSettings> _animationSettings;
    bool _presentingSideApp = false;
};
