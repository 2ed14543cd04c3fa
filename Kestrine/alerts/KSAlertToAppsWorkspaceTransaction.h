#pragma once

#include "alerts/KSAlertManagerObserver.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>
#include <string>

class KSAlertChangeTransaction;
class KSAutoPiPTransaction;
class KSWorkspaceAlert;

// Takes the full-screen alerts of the main display down while the request's
// applications, or the home screen, come up in their place. The alerts go
// through one alert change that deactivates them all, once nothing holds
// them back: an animation that still shows them, the alert's own older
// out-animation, or the rule that they stay until the applications have
// launched (deactivateAfterNextLaunch). Each step is a hook subclasses may
// replace. Main queue only.
class KSAlertToAppsWorkspaceTransaction : public KSToAppsWorkspaceTransaction, public KSAlertManagerObserver {
public:
    static constexpr const char* kExistingAlertAnimationMilestone = "ExistingAlertAnimationInProgress";
    static constexpr const char* kUnscatterWithoutControllerMilestone = "unscatterWithoutController";
    // The requester under which the activating applications' contexts may be
    // hosted while the alert still covers them without an animation.
    static constexpr const char* kNoAnimateContextOverlapRequester = "AlertNoAnimateContextOverlapReason";

    // The request's alert context must name an alert to deactivate.
    explicit KSAlertToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSAlertToAppsWorkspaceTransaction() override;

    const std::shared_ptr<KSWorkspaceAlert>& alert() const { return _alert; }
    const std::shared_ptr<KSAlertChangeTransaction>& alertChangeTransaction() const {
        return _alertChangeTransaction;
    }
    bool deactivateAfterNextLaunch() const { return _deactivateAfterNextLaunch; }
    void setDeactivateAfterNextLaunch(bool deactivate) { _deactivateAfterNextLaunch = deactivate; }
    // "<class:address number>": the occlusions the activating applications ignore meanwhile.
    const std::string& ignoreOcclusionsReasonForActivatingApps() const {
        return _ignoreOcclusionsReasonForActivatingApps;
    }

    // The base's, and "fromAlert".
    Value::Dictionary _customizedDescriptionProperties() const override;

protected:
    bool shouldPerformToAppStateCleanupOnCompletion() const override { return false; }
    void _begin() override;
    void _endTransition() override;
    void _handleApplicationUpdateScenesTransactionFailed(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override;
    void _animationWillBegin(bool animated) override;
    void _animationDidFinish() override;
    void _animationDidRevealApplication() override;
    // The application leaving the screen, or the in-call screen, may float
    // in picture in picture before the animation.
    void _beginTransition() override;
    // Going home from a remote alert that slides off after the home button:
    // what the applications leave goes to the background at once.
    void _synchronizeWithSceneUpdates() override;
    bool _hasPreAnimationTasks() const override;
    void _performPreAnimationTasksWithCompletion(std::function<void()> completion) override;
    // Every overlay but the assistant.
    std::uint64_t _serialOverlayPreDismissalOptions() const override;
    void _clearAnimation() override;
    void _didComplete() override;

    virtual bool _shouldAnimateTransition() const;
    virtual std::shared_ptr<KSUIAnimationController> _animationToKestrine();
    virtual std::shared_ptr<KSUIAnimationController> _animationToApplications();
    virtual void _prepareApplicationsForActivationAnimated(bool animated);
    void _activateApplications(bool animated);
    // An alert already animating its own deactivation is waited for.
    void _watchExistingAlertDeactivation();
    void _alertAnimationComplete();
    void _deactivateAlertIfNecessary();
    void _cleanUpAfterAnimation();

private:
    // Deactivation setting 8 of the alert entity follows the rule.
    void _setDeactivateAfterNextLaunchOnEntity(bool deactivate);
    // The alert animates itself (and wants to): its own hiding, else nullptr.
    std::shared_ptr<KSUIAnimationController> _animationOfSelfAnimatingAlert();
    // The animation home for this alert, before the shell turns for it.
    std::shared_ptr<KSUIAnimationController> _animationToKestrineForAlert();
    void _removeIgnoreOcclusionsReasonFromScenes() const;
    // The scenes the deactivating applications leave that are still in the
    // foreground go to the background now, before the layout transition ends.
    void _backgroundScenesToBackground() const;
    // Ends the hosting of each activating application's main scene under
    // kNoAnimateContextOverlapRequester.
    void _stopNoAnimateContextOverlapHosting() const;
    void _stopObservingAlertAnimation();

    const std::shared_ptr<KSWorkspaceAlert> _alert;
    const std::shared_ptr<KSAlertChangeTransaction> _alertChangeTransaction;
    std::shared_ptr<KSUIAnimationController> _animation;
    std::shared_ptr<KSAutoPiPTransaction> _autoPiPTransaction;
    const std::string _ignoreOcclusionsReasonForActivatingApps;
    std::shared_ptr<Object> _animationOutEndedObservation;
    bool _preventAlertDeactivationForAnimation = false;
    bool _preventAlertDeactivationForAnimationLegacy = false;
    bool _createdAnimation = false;
    bool _animateActivation = false;
    bool _goingToKestrine = false;
    bool _animatedAppActivation = false;
    // An application comes up from the assistant, which fades afterwards.
    bool _activatingFromAssistant = false;
    bool _fadeAssistant = false;
    // The in-call alert itself goes into picture in picture.
    bool _automaticallyPippingInCallAlert = false;
    bool _waitingForAppActivation = false;
    bool _deactivateAfterNextLaunch = false;
    bool _addedAlertChange = false;
};
