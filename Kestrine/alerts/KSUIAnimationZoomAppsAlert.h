#pragma once

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlert;
class KSWindowSelfHostWrapper;
class KSWorkspaceApplication;
class SWAnimationSettings;

// The applications shrink to half size and fade away while a full-screen
// alert comes over them, shown through a hosted copy of their window; the
// overlays are dismissed once the zoom is over. When applications leave,
// the fake status bar crosses from the application's style to the home
// screen's. Main thread only.
class KSUIAnimationZoomDownAppsToAlert final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kHostRequester = "KSZoomDownAppsToAlertRequester";
    static constexpr double kZoomedScale = 0.5;

    explicit KSUIAnimationZoomDownAppsToAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // The device duration.
    TimeInterval animationDuration() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const std::shared_ptr<KSWindowSelfHostWrapper>& appContextHostWrapper() const { return _appContextHostWrapper; }
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _animationFinished();

    // The application in front before the transition.
    const std::shared_ptr<KSWorkspaceApplication> _primaryApp;
    std::shared_ptr<KSWindowSelfHostWrapper> _appContextHostWrapper;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
};

// The applications grow back from half size and fade in after a delay while
// a full-screen alert goes away; the alert's display view is told to
// dismiss as the zoom starts. No overlays are dismissed. When applications
// leave, the fake status bar crosses from the home screen's style to the
// application's coming up. Main thread only.
class KSUIAnimationZoomUpAppsFromAlert final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kHostRequester = "KSZoomUpAppsFromAlertRequester";

    explicit KSUIAnimationZoomUpAppsFromAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // 0.3 s after 0.75 s, default timing.
    TimeInterval animationDuration() const { return kKSAlertAnimationFadeDuration; }
    TimeInterval animationDelay() const { return kKSAlertAnimationDelayAfterAlert; }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const std::shared_ptr<KSWindowSelfHostWrapper>& appContextHostWrapper() const { return _appContextHostWrapper; }
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<KSAlert> _alert;
    // The application in front after the transition.
    const std::shared_ptr<KSWorkspaceApplication> _primaryApp;
    std::shared_ptr<KSWindowSelfHostWrapper> _appContextHostWrapper;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
};
