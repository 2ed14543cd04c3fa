#pragma once

#include "animations/KSUIAnimationZoomApp.h"
#include "homescreen/KSTreeNodeViewControllerDelegate.h"
#include "workspace/KSViewControllerTransitioning.h"

#include "welkin/WKSceneHostManager.h"

#include <functional>
#include <memory>

class KSAppView;
class KSIconImageView;
class KSOrientationTransformWrapperView;
class KSLeafIcon;
class KSViewControllerTransitionContext;
class KSWindowSelfHostWrapper;

// The launch and return zoom between the home screen and an application. It
// moves no views itself: the home screen's navigation expands the
// application's icon (a push zooms up) or collapses it (a pop zooms down)
// and reports when it is about to zoom and when it has zoomed. A launch that
// shows a picture of the application cross-fades to the live application
// once it is active. The navigation's continuation is held until clean-up,
// so the home screen never finishes ahead of the workspace. Main queue only.
class KSUIAnimationHomeScreenZoomApp final : public KSUIAnimationZoomApp,
                                             public KSViewControllerReversibleAnimatedTransitioning,
                                             public KSTreeNodeViewControllerTransitionObserver {
public:
    static constexpr double kCrossfadeDuration = 0.35;

    KSUIAnimationHomeScreenZoomApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest,
                                   ZoomDirection direction);
    ~KSUIAnimationHomeScreenZoomApp() override;

    const std::shared_ptr<KSLeafIcon>& transitioningIcon() const { return _transitioningIcon; }
    void setTransitioningIcon(std::shared_ptr<KSLeafIcon> icon) { _transitioningIcon = std::move(icon); }
    const std::shared_ptr<KSAppView>& transitioningAppView() const { return _transitioningAppView; }

    // The animator of its own transition.
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::shared_ptr<SWUIAnimationFactory>
    transitionAnimationFactory(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    // Runs the navigation the other way.
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    std::optional<bool> supportsRestarting() const override { return true; }

    // The navigation hook: the home screen is about to expand (push) or
    // collapse the application's leaf icon; heard once per run.
    void treeNodeViewControllerWillPerformOperation(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                    KSTreeNodeOperation operation,
                                                    const std::shared_ptr<KSTreeNodeViewController>& fromViewController,
                                                    const std::shared_ptr<KSTreeNode>& fromTreeNode,
                                                    const std::shared_ptr<KSTreeNodeViewController>& toViewController,
                                                    const std::shared_ptr<KSTreeNode>& toTreeNode,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;
    // Cancelling is allowed before the icon animator's point of no return when zooming down.
    bool transitionSupportsCancelling() const override;

    bool finishedZooming() const { return _finishedZooming; }
    bool isAttemptingCrossfade() const { return _attemptingCrossfade; }
    bool activationFailed() const { return _activationFailed; }

protected:
    void _prepareAnimation() override;
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator() override;
    void _applicationDependencyStateChanged() override;
    void _cleanupAnimation() override;

private:
    friend class KSUIAnimationHomeScreenZoomAppTestApi;

    // The navigation is about to expand (push) or collapse the icon, whose
    // expanded controller shows `appView`.
    void _navigationWillPerformOperation(bool push, const std::shared_ptr<KSLeafIcon>& icon,
                                         const std::shared_ptr<KSAppView>& appView,
                                         const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    // Alongside the navigation's animation: the wallpaper and the fake status
    // bar, and the way to the switcher when the zoom-down is called off.
    void _animateAlongsideNavigation(const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    // A zoom-down called off without a gesture goes to the switcher: the
    // switcher's wallpaper comes up behind the home screen and the
    // application's view stands aside for the scene layout.
    void _dismissToSwitcher();
    // The navigation's zoom has ended; it goes on through `continuation`, which is held until clean-up.
    void _navigationDidEndZoomingCancelledContinuation(bool push, bool navigationCancelled,
                                                       std::function<void()> continuation);
    void _configureFolderIconsForAnimation(bool animating) const;
    void _setPrimaryLayoutElementViewHidden(bool hidden) const;
    void _configureAppViewForZoomDirection(const std::shared_ptr<KSAppView>& appView, ZoomDirection direction);
    void _completeTransition(bool finished);
    void _maybeStartCrossfade();
    void _maybeReportAnimationFinished();
    bool _showsLiveContentASAP() const;
    void _startObservingNavigation();
    void _stopObservingNavigation();
    std::shared_ptr<KSLeafIcon> _leafIconForApplication(const std::shared_ptr<KSWorkspaceApplication>& app,
                                                        std::uint32_t leafIdentifierSetting, bool activation) const;

    std::shared_ptr<KSViewControllerTransitionContext> _transitionContext;
    std::shared_ptr<KSLeafIcon> _transitioningIcon;
    std::shared_ptr<KSAppView> _transitioningAppView;
    std::shared_ptr<KSWindowSelfHostWrapper> _sceneLayoutWindowHostWrapper;
    std::shared_ptr<KSIconImageView> _hiddenTargetIconImageView;
    std::shared_ptr<KSOrientationTransformWrapperView> _wallpaperEffectViewWrapper;
    bool _suppressingSwitcherBackground = false;
    // Keeps the home screen window's scene from being shown elsewhere while
    // a zoom-down turns back to the switcher.
    std::shared_ptr<WKSceneHostManager::DisableHostingAssertion> _disableHomeScreenWindowHostingAssertion;
    bool _observingNavigation = false;
    std::function<void()> _homeScreenTransitionCompletion;
    bool _homeScreenTransitionFinishedCancelled = false;
    bool _finishedZooming = false;
    bool _attemptingCrossfade = false;
    bool _finishedCrossfadingToHostView = false;
    bool _finishedActivating = false;
    bool _activationFailed = false;
    bool _awaitingNavigationHook = false;
};
