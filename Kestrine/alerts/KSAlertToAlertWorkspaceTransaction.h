#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>

// Changes the top of the alert stack from one alert to another: an
// activation puts the request's alert to activate over the active one, a
// deactivation takes the alert to deactivate down so that the one beneath it
// is on top again. Main queue only.
class KSAlertToAlertWorkspaceTransaction : public KSMainWorkspaceTransaction {
public:
    explicit KSAlertToAlertWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
};
