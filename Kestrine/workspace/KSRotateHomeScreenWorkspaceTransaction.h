#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>

class KSDismissOverlaysAnimationController;

// Turns the main display while nothing is in front of the home screen: an
// empty layout change that first dismisses every overlay (the notification
// and control centres, the assistant and the rest). Asked for by the main
// display's scene manager. Main queue only.
class KSRotateHomeScreenWorkspaceTransaction final : public KSMainWorkspaceTransaction,
                                                     public KSUIAnimationControllerObserver {
public:
    explicit KSRotateHomeScreenWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSDismissOverlaysAnimationController>& animationController() const {
        return _animationController;
    }

protected:
    // The overlays' dismissal runs as a child before the rest of the transaction.
    void _begin() override;

private:
    std::shared_ptr<KSDismissOverlaysAnimationController> _animationController;
};
