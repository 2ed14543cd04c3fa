#pragma once

#include <functional>
#include <memory>

class KSDisplayItem;
class KSFullScreenAlert;
class KSMainDisplayLayoutState;
class KSUIAnimationController;
class KSWorkspaceTransitionRequest;

// The main switcher's side of a transition to or from it, as the workspace
// and the alerts' transactions ask it: where the switcher is entered from (the
// layout and the alert on top), the animations that bring it in and take it
// away for a request, and whether an animation is the one that takes it away.
// The shell registers it when it starts; without it the switcher keeps
// nothing and has no animation.
class KSSwitcherTransitionAnimations {
public:
    virtual ~KSSwitcherTransitionAnimations() = default;

    virtual void
    setPreviousLayoutStateWithTopAlert(const std::shared_ptr<KSMainDisplayLayoutState>& layoutState,
                                       const std::shared_ptr<KSFullScreenAlert>& topAlert) = 0;
    virtual std::shared_ptr<KSUIAnimationController>
    presentSwitcherAnimation(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) = 0;
    virtual std::shared_ptr<KSUIAnimationController>
    dismissSwitcherAnimation(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) = 0;
    virtual bool isDismissSwitcherAnimation(const std::shared_ptr<KSUIAnimationController>& animation) = 0;

    // A remote alert leaving the switcher: its animation away, towards the
    // request's primary element.
    virtual std::shared_ptr<KSUIAnimationController>
    dismissSwitcherAnimationForRemoteAlert(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) = 0;
    // The switcher shrinks into `item` (a remote alert's card) and then calls
    // `completion`; false, with nothing called, while there is no switcher.
    virtual bool performDismissAnimationToDisplayItem(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                                      const std::shared_ptr<const KSDisplayItem>& item,
                                                      std::function<void()> completion) = 0;
};

// The animations the shell registered; none before it does (a test without
// the shell's hosts).
KSSwitcherTransitionAnimations* KSRegisteredSwitcherTransitionAnimations();
