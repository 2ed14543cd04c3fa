#pragma once

#include "car/KSUICorvidScreenAnimationController.h"

#include <memory>

class KSZoomView;
class TKView;

// Holds a still picture of an application that is being relaunched on the
// car screen while the transaction that owns it runs. It never moves: its
// animation step ends at once. Once the application's car scene exists its
// live view is taken and kept hidden behind the picture, so that it shows
// nowhere else. The application entity is required. Main queue only.
class KSUICorvidStaticAnimationController final : public KSUICorvidScreenAnimationController {
public:
    KSUICorvidStaticAnimationController(std::shared_ptr<KSWorkspaceApplication> app,
                                        std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    std::shared_ptr<KSWorkspaceApplication> app() const { return activatingApp(); }
    const std::shared_ptr<KSZoomView>& staticAppView() const { return _staticAppView; }
    // The application's live car scene, hidden; none until the scene exists.
    const std::shared_ptr<TKView>& hostView() const { return _hostView; }

    // Never reached: the animation never starts.
    void startAnimation() override;

protected:
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override {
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

    std::shared_ptr<KSZoomView> _staticAppView;
    std::shared_ptr<TKView> _hostView;
};
