#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>
#include <string_view>

class KSCorvidScreenController;

// While a main-display scene carries this reason, the scene host treats it as
// visible although it is covered: the same application shows on the car.
inline constexpr std::string_view KSCarIgnoreOcclusionsReason = "KSCarIgnoreOcclusionsReason";

// Brings a car screen up showing what the phone does: the front application
// of the main display gets a scene on the car when it can run there (its main
// scene then ignores occlusion), a media application lays out the car's now
// playing, and every other running application that can run on the car gets
// a background car scene. The car screen becomes active as it begins. Run by
// the main workspace as its current transaction. Main thread only.
class KSCorvidConnectWorkspaceTransaction final : public KSMainWorkspaceTransaction {
public:
    // The controller is required.
    KSCorvidConnectWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
                                        std::shared_ptr<KSCorvidScreenController> screenController);

    const std::shared_ptr<KSCorvidScreenController>& screenController() const { return _screenController; }

protected:
    void _begin() override;

private:
    const std::shared_ptr<KSCorvidScreenController> _screenController;
};
