#pragma once

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "animations/KSUIMainScreenAnimationController.h"

#include <cstdint>
#include <memory>

class KSMainAlertManager;
class KSRemoteAlertAdapter;
class KSSecureWindow;
class KSWindowSelfHostWrapper;
class SWAnimationSettings;

// The fades of a remote alert over the applications or the home screen.
// None of them dismisses the banner as it starts. Main thread only.

// The applications (or the home screen) fade out while the alert scene
// fades in, both hosted in a window of the animation's own above the lock
// screen; the remote alert's wallpaper tunnel and background style follow.
class KSUIAnimationFadeAppsToRemoteAlert final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kHostRequester = "FadeAppToRemoteAlert";
    static constexpr const char* kWindowDebugName = "AppsToRemoteAlert";

    // The request's alert manager must be a KSMainAlertManager and its alert
    // to activate a KSRemoteAlertAdapter.
    explicit KSUIAnimationFadeAppsToRemoteAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // 0 when the alert disables its fade-in, else the device duration.
    TimeInterval animationDuration() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    // The window every fade of this kind plays in, made on first use.
    static const std::shared_ptr<KSSecureWindow>& transitionWindow();
    const std::shared_ptr<KSWindowSelfHostWrapper>& appContextHostWrapper() const {
        return _appContextHostWrapper;
    }
    const std::shared_ptr<TKView>& alertContextHostView() const { return _alertContextHostView; }
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    bool _shouldDismissBanner() const override { return false; }

private:
    void _animationFinished();

    const std::shared_ptr<KSMainAlertManager> _alertManager;
    const std::shared_ptr<KSRemoteAlertAdapter> _alert;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
    std::shared_ptr<KSWindowSelfHostWrapper> _appContextHostWrapper;
    std::shared_ptr<TKView> _alertContextHostView;
};

// The alert scene fades out over the applications coming back, both hosted
// in a window of the animation's own above the lock screen; the fake status
// bar fades away with the alert.
class KSUIAnimationFadeRemoteAlertToApps final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kHostRequester = "KSFadeRemoteAlertToAppsRequester";
    static constexpr const char* kAppHostRequester = "KSFadeRemoteAlertToAppsAppRequester";
    static constexpr const char* kWindowDebugName = "RemoteAlertToApps";

    // The request's alert to deactivate must be a KSRemoteAlertAdapter.
    explicit KSUIAnimationFadeRemoteAlertToApps(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // The device duration.
    TimeInterval animationDuration() const { return KSAlertAnimationDeviceDuration(); }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    static const std::shared_ptr<KSSecureWindow>& transitionWindow();
    const std::shared_ptr<KSWindowSelfHostWrapper>& appContextHostWrapper() const {
        return _appContextHostWrapper;
    }
    const std::shared_ptr<TKView>& alertContextHostView() const { return _alertContextHostView; }
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    bool _shouldDismissBanner() const override { return false; }

private:
    const std::shared_ptr<KSRemoteAlertAdapter> _alert;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
    const std::shared_ptr<KSMainAlertManager> _alertManager;
    // The applications coming back: a hosted copy of their window.
    std::shared_ptr<KSWindowSelfHostWrapper> _appContextHostWrapper;
    std::shared_ptr<TKView> _alertContextHostView;
};

// The remote alert's own view fades out over the home screen, its wallpaper
// tunnel closing and its background style removed; the fake status bar
// moves to the home screen's style.
class KSUIAnimationFadeRemoteAlertToHome final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kHostRequester = "KSFadeRemoteAlertToHomeHostRequester";

    // The request's alert to deactivate must be a KSRemoteAlertAdapter.
    explicit KSUIAnimationFadeRemoteAlertToHome(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // The device duration.
    TimeInterval animationDuration() const { return KSAlertAnimationDeviceDuration(); }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    bool _shouldDismissBanner() const override { return false; }

private:
    const std::shared_ptr<KSMainAlertManager> _alertManager;
    const std::shared_ptr<KSRemoteAlertAdapter> _alert;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
    std::shared_ptr<KSWindowSelfHostWrapper> _appHostWrapper;
    std::int64_t _targetStatusBarStyle = 0;
};
