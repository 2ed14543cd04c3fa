#pragma once

#include <memory>

class KSFoyerAction;
class KSFoyerParticipating;
class KSFoyerViewController;

// Carries out the actions the cover's participants send to its root
// controller (which takes them only while the cover is active): an action carrying an unlock (its
// context's intent) asks the root's delegate to unlock and keeps the context
// as the action of the unlock; one without intent runs its block. A Dismiss
// from content takes that content (or its layer) away, from a page it goes
// back to the main page. The idle-timer actions restart the cover's idle
// timer; a significant user interaction raises its event. Made and owned by
// the cover's root controller. Main thread only.
class KSFoyerActionPerformer final {
public:
    explicit KSFoyerActionPerformer(KSFoyerViewController& foyer);
    KSFoyerActionPerformer(const KSFoyerActionPerformer&) = delete;
    KSFoyerActionPerformer& operator=(const KSFoyerActionPerformer&) = delete;

    // The action is not null.
    void performActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                 const std::shared_ptr<KSFoyerParticipating>& sender);

private:
    void _handleUnlockAction(const std::shared_ptr<const KSFoyerAction>& action);
    void _handleDismissActionFromSender(const std::shared_ptr<KSFoyerParticipating>& sender);

    KSFoyerViewController& _foyer;
};
