#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>

class KSMainSwitcherViewController;
class KSUIAnimationController;

// Brings the main switcher up without a gesture. At creation it tells the
// switcher where the user came from; it then moves the main display's layout
// to the switcher, plays the present animation and, once that has finished,
// ends the layout transition and commits the request's scene changes in a
// to-apps child. Orientation stays locked, and the home screen's icons
// still, from its begin to its completion.
// Main queue only.
class KSSwitcherActivateNoninteractivelyTransaction final : public KSMainWorkspaceTransaction,
                                                            public KSUIAnimationControllerObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";
    static constexpr const char* kOrientationLockReason = "KSOrientationLockForSwitcherPresentation";

    explicit KSSwitcherActivateNoninteractivelyTransaction(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSUIAnimationController>& animationController() const {
        return _animationController;
    }

    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _willComplete() override;

private:
    void _setupAnimation();
    void _beginAnimation();

    // The shell's one main switcher.
    std::weak_ptr<KSMainSwitcherViewController> _switcher;
    std::shared_ptr<KSUIAnimationController> _animationController;
};

// The scene changes of a switcher activation, committed after its animation
// without waiting for the scenes to update.
class KSActivateSwitcherToAppsWorkspaceTransaction final : public KSToAppsWorkspaceTransaction {
public:
    explicit KSActivateSwitcherToAppsWorkspaceTransaction(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
};
