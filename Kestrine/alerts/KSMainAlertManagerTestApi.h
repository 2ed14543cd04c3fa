#pragma once

#include "alerts/KSMainAlertManager.h"

// What tests reach inside KSMainAlertManager.
class KSMainAlertManagerTestApi {
public:
    // The workspace's side of the manager: its delegate and first observer.
    static const std::shared_ptr<KSMainWorkspaceAlertManagerDelegate>&
    workspaceDelegate(const KSMainAlertManager& self) {
        return self._workspaceDelegate;
    }
};
