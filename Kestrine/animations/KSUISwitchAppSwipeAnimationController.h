#pragma once

#include "animations/KSDosidoAnimatorProtocol.h"
#include "animations/KSUIMainScreenAnimationController.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSViewControllerTransitioning.h"

#include <cstdint>
#include <memory>
#include <string>

class KSLayoutState;
class KSSceneLayoutAnimationWrapperView;
class KSSceneLayoutViewController;
class KSWorkspaceApplicationTransitionContext;
class SWUIAnimationFactory;
enum class KSAppViewDisplayMode : std::int64_t;

// The sideways swipe from the application on screen to its neighbour, as the
// fingers move. Told the direction of the drag and the application that lies
// there, it puts copies of the two layouts side by side and slides them with
// the finger; with nothing in that direction it stretches the application
// like a rubber band instead, which springs back however the swipe ends, so
// such a swipe always ends where it started. The direction may turn in mid
// drag: the running animator is dropped and one for the other side made.
// Roles whose element is the same in both layouts are left out of the copies
// and stay on screen in the real layout. Main queue only.
class KSUISwitchAppSwipeAnimationController final : public KSUIMainScreenAnimationController,
                                                    public KSViewControllerInteractiveAnimatedTransitioning {
public:
    // The swipe's own direction numbers.
    static constexpr std::uint64_t kDirectionUnknown = 0;
    static constexpr std::uint64_t kDirectionRight = 1;
    static constexpr std::uint64_t kDirectionLeft = 2;
    static constexpr std::uint64_t kAppViewDisplayModeOptions = 65;
    static constexpr std::int64_t kWallpaperPriority = 10;
    static constexpr std::int64_t kHomeScreenVariant = 1;
    // The visible contents of the two applications stay this far apart.
    static constexpr double kSpacingBetweenContents = 100;

    // The request's application context is where the swipe starts.
    explicit KSUISwitchAppSwipeAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // Each change of the drag's direction; the context (or nullptr) is the
    // application that lies there. The same direction again, direction 0, or
    // a call after completion is a programming error.
    void startAnimatingInDirectionWithContext(std::uint64_t direction,
                                              std::shared_ptr<KSWorkspaceApplicationTransitionContext> context);
    std::uint64_t currentDirection() const { return _currentDirection; }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& startingTransitionContext() const {
        return _startingTransitionContext;
    }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& targetTransitionContext() const {
        return _targetTransitionContext;
    }
    // Where the swipe ended: the target after a finish, the start otherwise.
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& endingTransitionContext() const {
        return _endingTransitionContext;
    }
    // The bundle identifier of the context's primary application, "(null)"
    // without one: how the swipe's log lines and descriptions name a context.
    static std::string primaryBundleIdentifier(const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context);

    const std::shared_ptr<KSDosidoAnimatorProtocol>& currentAnimator() const { return _currentAnimator; }
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& startingView() const { return _startingView; }
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& targetView() const { return _targetView; }

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    // Stepped through its animators, never the base's stepper.
    void enableSteppingWithAnimationSettings(const std::shared_ptr<const SWAnimationSettings>&) override {}
    bool isStepped() const override { return true; }
    double stepPercentage() const override;

    // --- As the transition's animator
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::shared_ptr<SWUIAnimationFactory>
    transitionAnimationFactory(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                             double percentComplete) override;
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    // Without an application in the drag's direction the swipe goes back.
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    double percentComplete() const override { return stepPercentage(); }

protected:
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator() override;
    void startAnimation() override;
    // None: the animators run their own animations.
    std::vector<std::shared_ptr<TKView>> _viewsForAnimationStepping() const override { return {}; }
    void _cleanupAnimation() override;
    void _didComplete() override;
    Value::Dictionary _customizedDescriptionProperties() const override;

private:
    std::shared_ptr<SWUIAnimationFactory> _factory();
    std::shared_ptr<KSSceneLayoutAnimationWrapperView>
    _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(const std::shared_ptr<KSLayoutState>& layoutState,
                                                              KSLayoutRoleMask roleMask, KSAppViewDisplayMode mode);
    void _startAnimatingInDirection(std::uint64_t direction);
    std::shared_ptr<KSDosidoAnimatorProtocol> _newDosidoAnimatorForDirection(std::uint64_t direction);
    std::shared_ptr<KSDosidoAnimatorProtocol> _newStretchTransformerForDirection(std::uint64_t direction);
    void _animatorFinishedAnimating(const std::shared_ptr<KSDosidoAnimatorProtocol>& animator, bool finished);
    void _removeWrapper(std::shared_ptr<KSSceneLayoutAnimationWrapperView>& wrapper);
    void _addToContainer(const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& wrapper) const;
    void _completeTransition(bool didComplete);

    const std::shared_ptr<const SWAnimationSettings> _animationSettings;
    std::shared_ptr<SWUIAnimationFactory> _animationFactory;
    std::shared_ptr<KSDosidoAnimatorProtocol> _currentAnimator;
    std::uint64_t _currentDirection = kDirectionUnknown;
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> _startingView;
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> _targetView;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _startingTransitionContext;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _targetTransitionContext;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _endingTransitionContext;
    std::shared_ptr<TKViewControllerContextTransitioning> _animationTransition;
};
