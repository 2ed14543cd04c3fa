#pragma once

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSLockScreenViewControllerBase;
class KSWorkspaceAlert;
class SWAnimationSettings;

// A full-screen alert fades out after a delay and uncovers the lock screen:
// its wallpaper tunnel closes, its custom background style goes, and its
// display view is told to dismiss without the status bar's alpha following.
// Duration and delay come from the workspace alert's deactivation settings,
// read when the fade starts. The status bar is hidden meanwhile. Main thread only.
class KSUIAnimationFadeAlertToLockscreen final : public KSUIMainScreenAnimationController {
public:
    // The request's alert to activate must be a lock-screen controller.
    explicit KSUIAnimationFadeAlertToLockscreen(std::shared_ptr<KSWorkspaceTransitionRequest> request);
    ~KSUIAnimationFadeAlertToLockscreen() override;

    TimeInterval animationDuration() const;
    TimeInterval animationDelay() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const KSAlertAnimationStatusBarHiding& statusBarHiding() const { return _statusBarHiding; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _unhideLockScreen() const;

    const std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController;
    const std::shared_ptr<KSWorkspaceAlert> _deactivatingAlert;
    KSAlertAnimationStatusBarHiding _statusBarHiding;
};
