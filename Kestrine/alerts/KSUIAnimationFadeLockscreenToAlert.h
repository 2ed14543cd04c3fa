#pragma once

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSUIPluginAlertFadeInAnimationController.h"

class KSLockScreenViewControllerBase;

// A full-screen plug-in alert fades in over the lock screen. An opaque alert
// fades in while the lock screen fades out (the lock screen is given its
// alpha back at clean-up); a translucent one opens the wallpaper tunnel and
// fades in from whatever alpha it has. The status bar is hidden meanwhile.
// Main thread only.
class KSUIAnimationFadeLockscreenToAlert final : public KSUIPluginAlertFadeInAnimationController {
public:
    // The request's alert to deactivate must be a lock-screen controller and
    // its alert to activate a KSUIFullscreenAlertAdapter.
    explicit KSUIAnimationFadeLockscreenToAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);
    ~KSUIAnimationFadeLockscreenToAlert() override;

    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenViewController() const {
        return _lockScreenViewController;
    }
    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
    bool _needsLockScreenAlphaRestoredOnCompletion = false;
};
