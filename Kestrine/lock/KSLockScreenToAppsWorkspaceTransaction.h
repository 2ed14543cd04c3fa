#pragma once

#include "alerts/KSAlertToAppsWorkspaceTransaction.h"

#include <functional>
#include <memory>

class KSFAuthenticationAssertion;
class KSLockScreenViewControllerBase;

// Takes the lock screen down and brings the request's applications (or the
// home screen) on screen: an unlock. The status bar shows the time again
// before the transition, and the lock screen hears when it is over.
// Main queue only.
class KSLockScreenToAppsWorkspaceTransaction : public KSAlertToAppsWorkspaceTransaction {
public:
    // The request must deactivate a lock-screen controller (a programming
    // error otherwise). An unlock from the control centre or accessibility
    // takes the side application down with the lock screen; on a tablet the
    // applications come back in the interface's current orientation.
    explicit KSLockScreenToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSLockScreenToAppsWorkspaceTransaction() override;

    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenViewController() const {
        return _lockScreenViewController;
    }
    // The assistant's hold on the authentication, taken over so that an
    // unlock the assistant started stays authenticated until the transition
    // is over (and let go then, or when the transaction goes); none when the
    // assistant held none.
    const std::shared_ptr<KSFAuthenticationAssertion>& veskaAuthenticationAssertion() const {
        return _veskaAuthenticationAssertion;
    }
    bool hidKeyboardForTransition() const { return _hidKeyboardForTransition; }
    bool updateStatusBarForLockTeardown() const { return _updateStatusBarForLockTeardown; }

protected:
    // The base's, with the alert that goes as "fromLockScreen".
    Value::Dictionary _customizedDescriptionProperties() const override;

    void _begin() override;
    // Several applications coming at once keep the keyboard's scene in the
    // background until the transition is over.
    void _beginTransition() override;
    bool _hasPreAnimationTasks() const override;
    void _performPreAnimationTasksWithCompletion(std::function<void()> completion) override;
    void _didComplete() override;
    // Every destination application comes "fromLocked".
    void _prepareApplicationsForActivationAnimated(bool animated) override;
    // An application opened from the lock screen's corner keeps its scenes'
    // under-lock state.
    bool _shouldUpdateUnderLockStateForForegroundScenes() const override;
    // The notification centre, the control centre and the assistant are not
    // dismissed before the animation: the unlock animates them away itself.
    std::uint64_t _serialOverlayPreDismissalOptions() const override;
    // The base decides when the lock screen asked to let the others resume
    // (and none of them refuses animation) or to leave without animating;
    // otherwise the unlock animates.
    bool _shouldAnimateTransition() const override;
    // None while the lock screen animates its own leave. Otherwise the cover
    // pages zoom down into the home screen; the older lock screen fades out,
    // or after an automatic unlock zooms down (fading with its notifications
    // when its main page lists them).
    std::shared_ptr<KSUIAnimationController> _animationToKestrine() override;
    // The applications zoom in over the lock screen, or cross-fade in when
    // the only one was opened from the lock screen's corner; one opened from
    // an overlay that is still up comes in behind the overlay's dismissal.
    std::shared_ptr<KSUIAnimationController> _animationToApplications() override;

private:
    void _setKeyboardSceneBackgrounded(bool backgrounded) const;
    // Lets go of the hold on the home window's autorotation, when this unlock
    // took one; answers whether the window may turn again now.
    bool _endDisablingAutorotationIfNeeded();

    std::shared_ptr<KSFAuthenticationAssertion> _veskaAuthenticationAssertion;
    std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController;
    bool _hidKeyboardForTransition = false;
    // The home window's autorotation was stopped for an unlock into applications.
    bool _disabledAutorotationForUnlockToApp = false;
    // The status bar is still to be updated for the lock screen's teardown;
    // an animation that takes the status bar over clears it.
    bool _updateStatusBarForLockTeardown = false;
};
