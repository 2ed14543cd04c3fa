#pragma once

#include <memory>
#include <vector>

class KSDisplayLayoutContext;
class KSWorkspaceApplicationTransitionContext;
class KSWorkspaceEntity;

// Where to go when entities of a layout could not be shown (their scene
// update failed, their application exited), and how to take back a
// transition that was cancelled. Every answer is a new application context
// with its animation disabled, for a transaction to perform as a follow-up.
// It keeps no state. Main thread only.
class KSMainWorkspaceLayoutStateContingencyPlan final {
public:
    // nullptr when none of the failed entities is an element of the
    // context's layout: nothing on screen needs replacing. Off the main
    // display the answer is the home screen. On it: the home screen with no
    // side application, or, while the switcher shows, the switcher with the
    // failed inactive roles deactivated; a failed overlaid side application
    // alone only takes the side application away.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext>
    transitionContextForLayoutContextFailedEntities(KSDisplayLayoutContext& layoutContext,
                                                    const std::vector<std::shared_ptr<KSWorkspaceEntity>>& failedEntities) const;

    // Role by role: what came in from nothing (or from the home screen) is
    // deactivated, every other role gets back its previous entity; the
    // orientation is the previous layout's.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext>
    transitionContextToUndoTransitionContext(KSWorkspaceApplicationTransitionContext& context) const;
};
