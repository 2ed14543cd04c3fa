#pragma once

#include "car/KSUICorvidScreenAnimationController.h"

#include <functional>
#include <memory>

class KSAlert;
class KSApplication;
class KSCarDosidoAnimator;
class SWUIAnimationFactory;
class TKView;

// The car's swap between two full-screen things: two applications, or an
// application and a car alert that stands in for one. It borrows the live
// views of both sides (and keeps the application an alert stands in for
// hidden when that is neither side), and moves them with a
// KSCarDosidoAnimator; the views go back at clean-up. Started from the assistant, it first dismisses the
// car's assistant view. Main queue only.
class KSUICorvidDosidoAnimation : public KSUICorvidScreenAnimationController {
public:
    static constexpr double kSpacingBetweenViews = 25;

    // Where one side's view comes from, asked when the swap begins.
    using ViewSource = std::function<std::shared_ptr<TKView>(KSUICorvidDosidoAnimation&)>;

    static std::shared_ptr<KSUICorvidDosidoAnimation> fromAppToAppCorvidScreenController(
        const std::shared_ptr<KSWorkspaceApplication>& fromApp,
        const std::shared_ptr<KSWorkspaceApplication>& toApp,
        const std::shared_ptr<KSCorvidScreenController>& corvidScreenController);
    static std::shared_ptr<KSUICorvidDosidoAnimation> fromAppToAlertImpersonatorCorvidScreenController(
        const std::shared_ptr<KSWorkspaceApplication>& fromApp, const std::shared_ptr<KSAlert>& alert,
        const std::shared_ptr<KSCorvidScreenController>& corvidScreenController);
    static std::shared_ptr<KSUICorvidDosidoAnimation> fromAlertImpersonatorToAppCorvidScreenController(
        const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<KSWorkspaceApplication>& toApp,
        const std::shared_ptr<KSCorvidScreenController>& corvidScreenController);

    KSUICorvidDosidoAnimation(std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
                              std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    // The two sides, the alert (or none), and what arrives (an application
    // entity or the alert; its "from assistant" setting is read).
    void commonInitFromViewToViewAlertToDisplay(ViewSource fromView, ViewSource toView,
                                                std::shared_ptr<KSAlert> alert, bool toDisplayFromAssistant);

    const std::shared_ptr<TKView>& fromView() const { return _fromView; }
    const std::shared_ptr<TKView>& toView() const { return _toView; }
    const std::shared_ptr<TKView>& viewToHide() const { return _viewToHide; }
    const std::shared_ptr<KSApplication>& impersonatedApplication() const { return _impersonatedApplication; }
    const std::shared_ptr<KSCarDosidoAnimator>& dosidoAnimator() const { return _dosidoAnimator; }

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    // What the swap waits for has gone: failure, once.
    void noteDependencyDidInvalidate();

    void startAnimation() override;

    // Host views of the sides.
    static ViewSource appSceneView(std::shared_ptr<KSWorkspaceApplication> app);
    static ViewSource alertView();

protected:
    bool _waitsForApplicationActivationIfNecessary() const override { return true; }
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override {
        return activatingApps();
    }
    void _willSetupStartDependencies() override;
    void _applicationDependencyStateChanged() override;
    void _cleanupAnimation() override;

    double _animationDelay() const;
    std::shared_ptr<SWUIAnimationFactory> _animationFactory() const;
    void _cleanupHosting();

private:
    ViewSource _fromViewSource;
    ViewSource _toViewSource;
    std::shared_ptr<TKView> _fromView;
    std::shared_ptr<TKView> _toView;
    std::shared_ptr<TKView> _viewToHide;
    std::shared_ptr<KSAlert> _alertImpersonator;
    std::shared_ptr<KSApplication> _impersonatedApplication;
    std::shared_ptr<KSCarDosidoAnimator> _dosidoAnimator;
    bool _animationFinished = false;
    bool _fromAssistant = false;
    bool _borrowedAlertView = false;
};
