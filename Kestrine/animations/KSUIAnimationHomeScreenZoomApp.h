#pragma once

#include "animations/KSUIAnimationZoomApp.h"
#include "search/KSViewControllerTransitioning.h"

#include <functional>
#include <memory>

class KSAppView;
class KSLeafIcon;
class KSViewControllerTransitionContext;

// The launch and return zoom between the home screen and an application. It
// moves no views itself: the home screen's navigation expands the
// application's icon (a push zooms up) or collapses it (a pop zooms down)
// and reports when it is about to zoom and when it has zoomed. A launch that
// shows a picture of the application cross-fades to the live application
// once it is active. The navigation's continuation is held until clean-up,
// so the home screen never finishes ahead of the workspace. Main queue only.
class KSUIAnimationHomeScreenZoomApp final : public KSUIAnimationZoomApp,
                                             public KSViewControllerReversibleAnimatedTransitioning {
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

    // From the home screen's navigation, once per run: it is about to expand
    // (push) or collapse the icon, whose expanded view shows `appView`.
    void navigationWillPerformOperationWithLeafIconAppView(bool push, const std::shared_ptr<KSLeafIcon>& icon,
                                                           const std::shared_ptr<KSAppView>& appView);
    // The navigation's zoom has ended; it goes on through `continuation`, which is held until clean-up.
    void navigationDidEndZoomingCancelledContinuation(bool push, bool navigationCancelled,
                                                      std::function<void()> continuation);

    bool finishedZooming() const { return _finishedZooming; }
    bool isAttemptingCrossfade() const { return _attemptingCrossfade; }
    bool activationFailed() const { return _activationFailed; }

protected:
    void _prepareAnimation() override;
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator() override;
    void _applicationDependencyStateChanged() override;
    void _cleanupAnimation() override;

private:
    void _configureAppViewForZoomDirection(const std::shared_ptr<KSAppView>& appView, ZoomDirection direction);
    void _completeTransition(bool finished);
    void _maybeStartCrossfade();
    void _maybeReportAnimationFinished();
    bool _showsLiveContentASAP() const;
    std::shared_ptr<KSLeafIcon> _leafIconForApplication(const std::shared_ptr<KSWorkspaceApplication>& app,
                                                        std::uint32_t leafIdentifierSetting, bool activation) const;

    std::shared_ptr<KSViewControllerTransitionContext> _transitionContext;
    std::shared_ptr<KSLeafIcon> _transitioningIcon;
    std::shared_ptr<KSAppView> _transitioningAppView;
    std::function<void()> _homeScreenTransitionCompletion;
    bool _homeScreenTransitionFinishedCancelled = false;
    bool _finishedZooming = false;
    bool _attemptingCrossfade = false;
    bool _finishedCrossfadingToHostView = false;
    bool _finishedActivating = false;
    bool _activationFailed = false;
    bool _awaitingNavigationHook = false;
};
