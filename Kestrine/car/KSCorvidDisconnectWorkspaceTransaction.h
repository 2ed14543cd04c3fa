#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>

class KSCorvidScreenController;

// Takes a car screen down: every scene on the car display is destroyed (also
// car scenes its scene manager lost track of), and the main display's scenes
// stop ignoring occlusion for the car. The car screen's disconnection is
// complete when every destruction and scene update is. Run by the main
// workspace as its current transaction. Main thread only.
class KSCorvidDisconnectWorkspaceTransaction final : public KSMainWorkspaceTransaction {
public:
    // The controller is required.
    KSCorvidDisconnectWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
                                           std::shared_ptr<KSCorvidScreenController> screenController);

    const std::shared_ptr<KSCorvidScreenController>& screenController() const { return _screenController; }

protected:
    void _begin() override;
    void _didComplete() override;

private:
    const std::shared_ptr<KSCorvidScreenController> _screenController;
};
