#pragma once

#include "car/KSCorvidWorkspaceTransaction.h"

#include <memory>
#include <string>

class KSAlert;

// One car alert replaces another; the car's top display follows the car
// alert stack. Run by the main workspace as its current transaction. Main
// thread only.
class KSCorvidAlertToAlertWorkspaceTransaction final : public KSCorvidWorkspaceTransaction {
public:
    // The request needs an alert context whose two alerts differ.
    explicit KSCorvidAlertToAlertWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    std::string debugDescription() const;

protected:
    void _begin() override;

private:
    std::shared_ptr<KSAlert> _activatingAlert;
    std::shared_ptr<KSAlert> _deactivatingAlert;
    bool _activationTriggeredFromCorvid = false;
};
