#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>

class KSAlert;
class KSUIAnimationController;
class KSWorkspaceAlert;
class Object;
class WKDisplayLayoutTransition;

// Changes the top of the alert stack from one alert to another: an
// activation puts the request's alert to activate over the active one, a
// deactivation takes the alert to deactivate down so that the one beneath it
// is on top again. An animation is chosen by what the two alerts are; an
// activation changes the stack at once while the animation runs, a
// deactivation with an animation changes it only once the animation is done.
// The scene layout moves at the beginning when nothing animates, or after
// the animation when the transition comes from the app switcher. A subclass
// may set the animation before this class chooses. Main queue only.
class KSAlertToAlertWorkspaceTransaction : public KSMainWorkspaceTransaction,
                                           public KSUIAnimationControllerObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";
    // Added to the animation until the stack has changed.
    static constexpr const char* kAnimationKeepAliveMilestone = "animationKeepAlive";

    // The request must have an alert part.
    explicit KSAlertToAlertWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSAlertToAlertWorkspaceTransaction() override;

    const std::shared_ptr<KSWorkspaceAlert>& activatingAlert() const { return _activatingAlert; }
    void setActivatingAlert(std::shared_ptr<KSWorkspaceAlert> alert) { _activatingAlert = std::move(alert); }
    const std::shared_ptr<KSWorkspaceAlert>& deactivatingAlert() const { return _deactivatingAlert; }
    void setDeactivatingAlert(std::shared_ptr<KSWorkspaceAlert> alert) { _deactivatingAlert = std::move(alert); }
    bool activation() const { return _activation; }
    void setActivation(bool activation) { _activation = activation; }
    const std::shared_ptr<KSUIAnimationController>& animation() const { return _animation; }
    void setAnimation(std::shared_ptr<KSUIAnimationController> animation) { _animation = std::move(animation); }

    // The previous primary element was the app switcher.
    bool _isFromMainSwitcher() const;

    // The base's, and "fromAlert", "toAlert" and "type" (activation or deactivation).
    Value::Dictionary _customizedDescriptionProperties() const override;

    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>&, bool) override {}
    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

protected:
    void _willBegin() override;
    void _begin() override;
    void _didComplete() override;

    // The to-alert and the from-alert: the alerts of the two entities, nullptr for none.
    std::shared_ptr<KSAlert> _toAlert() const;
    std::shared_ptr<KSAlert> _fromAlert() const;

    // The alert change: the to-alert over the from-alert, or the from-alert
    // taken down. Runs once per transaction.
    void _doAlertTransition();
    // The stack change a deactivation held back, unless an animation still holds it.
    void _deactivateAlertIfNecessary();
    void _alertAnimationComplete();
    void _cleanUpAnimation();
    void _updateSceneLayout();

private:
    void _chooseActivationAnimation();
    void _chooseDeactivationAnimation();
    void _stopObservingAlertAnimation();

    std::shared_ptr<WKDisplayLayoutTransition> _layoutTransition;
    std::shared_ptr<KSWorkspaceAlert> _activatingAlert;
    std::shared_ptr<KSWorkspaceAlert> _deactivatingAlert;
    std::shared_ptr<KSUIAnimationController> _animation;
    std::shared_ptr<Object> _animationOutEndedObservation;
    bool _activation = false;
    bool _animatingAlertDeactivation = false;
    bool _didAlertTransition = false;
    bool _updatedSceneLayout = false;
};
