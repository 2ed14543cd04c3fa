#pragma once

#include "workspace/KSWorkspaceTransitionRequest.h"

#include <memory>

class KSCorvidScreenController;

// A request of the main workspace for one car screen: on the car display,
// with the car's alert stack, so that its alert context addresses car
// alerts. It is declined, finalized and reports its outcome as every request
// does. Main thread only.
class KSCorvidWorkspaceTransitionRequest final : public KSWorkspaceTransitionRequest {
public:
    // The controller is required.
    static std::shared_ptr<KSCorvidWorkspaceTransitionRequest>
    requestWithScreenController(const std::shared_ptr<KSCorvidScreenController>& screenController);
    KSCorvidWorkspaceTransitionRequest(ConstructionToken token,
                                       std::shared_ptr<KSCorvidScreenController> screenController);

    const std::shared_ptr<KSCorvidScreenController>& screenController() const { return _screenController; }
    void setScreenController(std::shared_ptr<KSCorvidScreenController> screenController) {
        _screenController = std::move(screenController);
    }

private:
    std::shared_ptr<KSCorvidScreenController> _screenController;
};
