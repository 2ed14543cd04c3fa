#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>

// Takes down the request's alert to deactivate and brings the request's
// applications (or the home screen) on screen. Main queue only.
class KSAlertToAppsWorkspaceTransaction : public KSToAppsWorkspaceTransaction {
public:
    explicit KSAlertToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
};
