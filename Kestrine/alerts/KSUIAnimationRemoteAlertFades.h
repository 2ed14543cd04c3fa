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

// What every fade of a remote alert keeps: the main alert manager, the
// remote alert, the status bar it hides, and settings of its duration.
class KSUIAnimationRemoteAlertFade : public KSUIMainScreenAnimationController {
public:
    // The device duration, unless a fade says otherwise.
    virtual TimeInterval animationDuration() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    // The request's alert to activate (or to deactivate) must be a
    // KSRemoteAlertAdapter; for an activation its alert manager must be a
    // KSMainAlertManager.
    KSUIAnimationRemoteAlertFade(std::shared_ptr<KSWorkspaceTransitionRequest> request, bool alertActivates);
    bool _shouldDismissBanner() const override { return false; }

    const std::shared_ptr<KSMainAlertManager> _alertManager;
    const std::shared_ptr<KSRemoteAlertAdapter> _alert;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
};

// A fade played in a window of its own above the lock screen, with the
// applications and the alert scene hosted in it.
class KSUIAnimationWindowedRemoteAlertFade : public KSUIAnimationRemoteAlertFade {
public:
    const std::shared_ptr<KSWindowSelfHostWrapper>& appContextHostWrapper() const {
        return _appContextHostWrapper;
    }
    const std::shared_ptr<TKView>& alertContextHostView() const { return _alertContextHostView; }

protected:
    using KSUIAnimationRemoteAlertFade::KSUIAnimationRemoteAlertFade;
    // The window of the fade's kind.
    virtual const std::shared_ptr<KSSecureWindow>& _transitionWindow() const = 0;
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;

    std::shared_ptr<KSWindowSelfHostWrapper> _appContextHostWrapper;
    std::shared_ptr<TKView> _alertContextHostView;
};

// The applications (or the home screen) fade out while the alert scene
// fades in, both hosted in a window of the animation's own above the lock
// screen; the remote alert's wallpaper tunnel and background style follow.
class KSUIAnimationFadeAppsToRemoteAlert final : public KSUIAnimationWindowedRemoteAlertFade {
public:
    static constexpr const char* kHostRequester = "FadeAppToRemoteAlert";
    static constexpr const char* kWindowDebugName = "AppsToRemoteAlert";

    explicit KSUIAnimationFadeAppsToRemoteAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request)
        : KSUIAnimationWindowedRemoteAlertFade(std::move(request), true) {}

    // 0 when the alert disables its fade-in, else the device duration.
    TimeInterval animationDuration() const override;

    // The window every fade of this kind plays in, made on first use.
    static const std::shared_ptr<KSSecureWindow>& transitionWindow();

protected:
    const std::shared_ptr<KSSecureWindow>& _transitionWindow() const override { return transitionWindow(); }
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _animationFinished();
};

// The alert scene fades out over the applications coming back, both hosted
// in a window of the animation's own above the lock screen; the fake status
// bar fades away with the alert.
class KSUIAnimationFadeRemoteAlertToApps final : public KSUIAnimationWindowedRemoteAlertFade {
public:
    static constexpr const char* kHostRequester = "KSFadeRemoteAlertToAppsRequester";
    static constexpr const char* kAppHostRequester = "KSFadeRemoteAlertToAppsAppRequester";
    static constexpr const char* kWindowDebugName = "RemoteAlertToApps";

    explicit KSUIAnimationFadeRemoteAlertToApps(std::shared_ptr<KSWorkspaceTransitionRequest> request)
        : KSUIAnimationWindowedRemoteAlertFade(std::move(request), false) {}

    static const std::shared_ptr<KSSecureWindow>& transitionWindow();

protected:
    const std::shared_ptr<KSSecureWindow>& _transitionWindow() const override { return transitionWindow(); }
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;
};

// The remote alert's own view fades out over the home screen, its wallpaper
// tunnel closing and its background style removed; the fake status bar
// moves to the home screen's style.
class KSUIAnimationFadeRemoteAlertToHome final : public KSUIAnimationRemoteAlertFade {
public:
    static constexpr const char* kHostRequester = "KSFadeRemoteAlertToHomeHostRequester";

    explicit KSUIAnimationFadeRemoteAlertToHome(std::shared_ptr<KSWorkspaceTransitionRequest> request)
        : KSUIAnimationRemoteAlertFade(std::move(request), false) {}

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<KSWindowSelfHostWrapper> _appHostWrapper;
    std::int64_t _targetStatusBarStyle = 0;
};
