#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include <memory>

// Brings the request's alert to activate up over the applications or the
// home screen when no alert is active. Main queue only.
class KSAppsToAlertWorkspaceTransaction : public KSMainWorkspaceTransaction {
public:
    explicit KSAppsToAlertWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
};
