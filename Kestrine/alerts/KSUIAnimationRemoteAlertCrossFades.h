#pragma once

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlert;
class KSMainAlertManager;
class KSRemoteAlertAdapter;
class SWAnimationSettings;

// What the two cross-fades between an alert and a remote alert share: the
// duration decided when they are made, the fake status bar that carries the
// status bar across, and the remote alert's status-bar permissions, changed
// for the time of the fade and put back to the normal pair at clean-up.
// Main thread only.
class KSRemoteAlertCrossFade final {
public:
    // The request's alert manager must be a KSMainAlertManager.
    KSRemoteAlertCrossFade(std::shared_ptr<KSRemoteAlertAdapter> remoteAlert,
                           std::shared_ptr<KSAlert> otherAlert, const KSWorkspaceTransitionRequest& request);

    const std::shared_ptr<KSRemoteAlertAdapter>& remoteAlert() const { return _remoteAlert; }
    const std::shared_ptr<KSAlert>& otherAlert() const { return _otherAlert; }
    bool initialFakeStatusBarNeeded() const { return _initialFakeStatusBarNeeded; }
    // 0 while the remote alert disables its fade-in, else the duration fixed
    // at creation: 0 with the screen off or the remote alert's activation
    // setting 58 explicitly false, else the device duration.
    TimeInterval animationDuration() const;
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

    // The status bar hidden, the fake one in the other alert's style (or the
    // remote alert's when the shell's status bar was hidden), shown only when
    // the shell's status bar was.
    void prepare(const std::string& animationIdentifier);
    // The fake status bar moves to `request`, or fades in when it started hidden.
    void animateStatusBarTo(const std::shared_ptr<const TKStatusBarStyleRequest>& request);
    void cleanUp();

    const std::shared_ptr<KSMainAlertManager>& alertManager() const { return _alertManager; }

private:
    const std::shared_ptr<KSRemoteAlertAdapter> _remoteAlert;
    const std::shared_ptr<KSAlert> _otherAlert;
    const std::shared_ptr<KSMainAlertManager> _alertManager;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
    bool _initialFakeStatusBarNeeded = false;
    TimeInterval _animationDuration = 0;
};

// A remote alert fades in over the alert it becomes the top alert over.
class KSUIAnimationFadeAlertToRemoteAlert final : public KSUIMainScreenAnimationController {
public:
    // The alert to activate must be a KSRemoteAlertAdapter.
    explicit KSUIAnimationFadeAlertToRemoteAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    TimeInterval animationDuration() const { return _crossFade.animationDuration(); }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    const KSRemoteAlertCrossFade& crossFade() const { return _crossFade; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _animationFinished();

    KSRemoteAlertCrossFade _crossFade;
};

// A remote alert fades out over the lock-screen alert it uncovers.
class KSUIAnimationRemoteAlertToAlert final : public KSUIMainScreenAnimationController {
public:
    // The alert to deactivate must be a KSRemoteAlertAdapter.
    explicit KSUIAnimationRemoteAlertToAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    TimeInterval animationDuration() const { return _crossFade.animationDuration(); }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    const KSRemoteAlertCrossFade& crossFade() const { return _crossFade; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    KSRemoteAlertCrossFade _crossFade;
};
