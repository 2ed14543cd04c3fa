#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSZoomView;
class TKView;

// Holds a still picture of a relaunching application on screen until its
// owner ends it: it never animates, stays waiting, and hosts the
// application's scene hidden behind the picture once the application
// activates, so the scene is ready when the picture goes. Requires an
// activating application. Main queue only.
class KSUIStaticAnimationController : public KSUIMainScreenAnimationController {
public:
    explicit KSUIStaticAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);

    // The activating application.
    std::shared_ptr<KSWorkspaceApplication> app() const { return activatingApp(); }
    const std::shared_ptr<KSZoomView>& staticAppView() const { return _staticAppView; }
    // The application's live scene, hidden; none until it activates.
    const std::shared_ptr<TKView>& hostView() const { return _hostView; }

    // Never reached: the animation never starts.
    void startAnimation() override;

protected:
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const override {
        return activatingApps();
    }
    void _applicationDependencyStateChanged() override;
    bool _willAnimate() const override { return false; }
    bool __animationShouldStart() const override { return false; }
    void _willBeginWaitingForStartDependencies() override;
    bool _shouldDismissBanner() const override { return false; }
    void _cleanupAnimation() override;

private:
    void _hideAppHostView();

    // Never begun: the animation child waits on it, so the controller stays
    // waiting until its owner ends it (a block transaction that reports it
    // may not start would fail the controller at once).
    const std::shared_ptr<SWTransaction> _ownerHold;
    std::shared_ptr<KSZoomView> _staticAppView;
    std::shared_ptr<TKView> _hostView;
};
