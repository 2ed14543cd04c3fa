#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <memory>

class KSAppStatusBarSettingsAssertion;
class KSAppView;
class KSDosidoAnimator;
class KSSceneLayoutViewController;
class KSWindowSelfHostWrapper;
class SWUIAnimationFactory;
class TKView;

// The swap of one application for another on the main display: the leaving
// content slides out and the arriving content in, side by side (a dosido
// animator does the sliding), in a window of its own. The arriving
// application is shown as a still picture until it has activated, then
// cross-fades to live, unless it is live from the start ("animateWithoutPNG"),
// when the slide waits for its activation. While it runs, the status bar is
// hidden, the bulletin window busy, rotation held and alerts put away. It
// ends once the slide has finished and either the cross-fade has or an
// arriving application stopped running. Main queue only.
class KSUIAnimationDosidoTransitionController final : public KSUIMainScreenAnimationController {
public:
    static constexpr double kSpacingBetweenViews = 25;

    explicit KSUIAnimationDosidoTransitionController(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);
    ~KSUIAnimationDosidoTransitionController() override;

    // 1: the arriving content enters from the left; 2 (the default): from the right.
    std::uint64_t direction() const { return _direction; }
    void setDirection(std::uint64_t direction) { _direction = direction; }
    // The leaving application stays live rather than a snapshot.
    bool fromAppWantsLiveContent() const { return _fromAppWantsLiveContent; }
    void setFromAppWantsLiveContent(bool wants) { _fromAppWantsLiveContent = wants; }
    void setToView(std::shared_ptr<TKView> view) { _toView = std::move(view); }

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    bool isReasonableMomentToInterrupt() const override;
    void enableSteppingWithAnimationSettings(const std::shared_ptr<const SWAnimationSettings>& settings) override;

    // The leaving application's status-bar orientation, else the shell's.
    TKInterfaceOrientation orientationAtLaunch() const;
    const std::shared_ptr<KSDosidoAnimator>& dosidoAnimator() const { return _dosidoAnimator; }

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void __startAnimation() override;
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const override;
    void _setHidden(bool hidden) override;
    void _prepareAnimation() override;
    bool _waitsForApplicationActivationIfNecessary() const override { return _requiresHostView; }
    void _applicationDependencyStateChanged() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    void captureFlagsForActivatingApp(const std::shared_ptr<KSWorkspaceApplication>& application);
    void _setupDisplayModeForAppViewDisplayMode(const std::shared_ptr<KSAppView>& appView, std::int64_t mode);
    void _setupDisplayModeForActivatingAppView(const std::shared_ptr<KSAppView>& appView);
    void _setupDisplayModeForDeactivatingAppView(const std::shared_ptr<KSAppView>& appView);
    void _evaluateTransparency();
    std::shared_ptr<SWUIAnimationFactory> _animationFactory() const;
    std::shared_ptr<KSSceneLayoutViewController> _layoutController() const;
    void _maybeStartCrossfade();
    void _performCrossfadeIfNeeded();
    void _maybeReportAnimationFinished();
    bool _isTransitionToQuesa() const;
    // The screen as the home screen shows it, in portrait, without the
    // bulletin window (nor the wallpaper behind a translucent leaving application).
    std::shared_ptr<TKView> _mainScreenSnapshot() const;

    std::shared_ptr<TKView> _fromView;
    std::shared_ptr<TKView> _toView;
    std::shared_ptr<KSWindowSelfHostWrapper> _homeScreenHostWrapper;
    std::shared_ptr<KSDosidoAnimator> _dosidoAnimator;
    TKInterfaceOrientation _fromOrientation = TKInterfaceOrientation::Portrait;
    bool _requiresHostView = false;
    bool _fromAppWantsLiveContent = false;
    bool _dosidoDidComplete = false;
    bool _crossfadeDidComplete = false;
    bool _activationFailed = false;
    bool _finishedActivating = false;
    std::uint64_t _direction = 2;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
};
