#pragma once

#include "alerts/KSAlertToAppsWorkspaceTransaction.h"

#include <functional>
#include <memory>

class KSLockScreenViewControllerBase;

// Takes the lock screen down and brings the request's applications (or the
// home screen) on screen: an unlock. The status bar shows the time again
// before the transition, and the lock screen hears when it is over.
// Main queue only.
class KSLockScreenToAppsWorkspaceTransaction : public KSAlertToAppsWorkspaceTransaction {
public:
    // The request must deactivate a lock-screen controller (a programming error otherwise).
    explicit KSLockScreenToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenViewController() const {
        return _lockScreenViewController;
    }

    // The base's, with the alert that goes as "fromLockScreen".
    Value::Dictionary _customizedDescriptionProperties() const override;

protected:
    void _begin() override;
    bool _hasPreAnimationTasks() const override;
    void _performPreAnimationTasksWithCompletion(std::function<void()> completion) override;
    void _didComplete() override;
    // Every destination application comes "fromLocked".
    void _prepareApplicationsForActivationAnimated(bool animated) override;
    // The base decides when the lock screen asked to let the others resume
    // (and none of them refuses animation) or to leave without animating;
    // otherwise the unlock animates.
    bool _shouldAnimateTransition() const override;
    // The cover pages zoom down into the home screen; so does the older lock
    // screen after an automatic unlock, unless its main page lists
    // notifications (they leave with their own choreography).
    std::shared_ptr<KSUIAnimationController> _animationToKestrine() override;
    // The applications zoom in over the lock screen, or cross-fade in when
    // the only one was opened from the lock screen's corner.
    std::shared_ptr<KSUIAnimationController> _animationToApplications() override;

private:
    std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController;
    // The status bar is still to be updated for the lock screen's teardown.
    bool _updateStatusBarForLockTeardown = false;
};
