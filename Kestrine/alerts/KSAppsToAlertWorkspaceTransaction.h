#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>
#include <string_view>
#include <vector>

class KSUIAnimationController;
class KSWorkspaceAlert;
class KSWorkspaceApplication;
class WKDisplayLayoutTransition;

// Posted (no object) as the transaction completes, once the alert is up over
// the applications; the command-tab bar goes away on it.
inline constexpr std::string_view KSAlertDidComeUpOverAppsNotification =
    "KSAlertDidComeUpOverAppsNotification";

// Brings the request's alert to activate up over the applications or the
// home screen when no alert is active. When the alert entity asks to animate
// the others' suspension (activation setting 58) an animation is chosen by
// what the alert is and what it covers, runs as a child, and the covered
// applications leave only after it; a remote alert opened from the app
// switcher is activated only once the switcher's dismissal has played.
// Main queue only.
class KSAppsToAlertWorkspaceTransaction : public KSMainWorkspaceTransaction,
                                          public KSUIAnimationControllerObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";
    static constexpr const char* kDeferringActivationMilestone =
        "KSDeferringAlertActivationTillAnimationCompletesMilestone";

    // The request must have an alert part whose alert to activate is set and
    // is not the active alert already.
    explicit KSAppsToAlertWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSAppsToAlertWorkspaceTransaction() override;

    // The chosen animation, while the transaction runs.
    const std::shared_ptr<KSUIAnimationController>& animation() const { return _animation; }
    // The previous primary element was the app switcher.
    bool _isFromMainSwitcher() const;

    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>& controller,
                                               bool willAnimate) override;
    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

protected:
    // The base's, "fromApps" (the covered applications, or "Kestrine" when
    // the alert covers the home screen) and "toAlert".
    Value::Dictionary _customizedDescriptionProperties() const override;
    void _willBegin() override;
    void _begin() override;
    void _didComplete() override;

private:
    // The animation for the alert and whether the activation waits for it.
    std::shared_ptr<KSUIAnimationController> _chooseAnimation(bool& deferActivation);
    void _activateAlert();
    void _updateSceneLayout();
    void _stopObservingAnimation();

    // Gathers the display's layout changes while the transaction runs.
    std::shared_ptr<WKDisplayLayoutTransition> _layoutTransition;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> _topApplications;
    std::shared_ptr<KSWorkspaceAlert> _activatingAlert;
    std::shared_ptr<KSUIAnimationController> _animation;
    bool _animatedAppDeactivation = false;
    bool _updatedSceneLayout = false;
};
