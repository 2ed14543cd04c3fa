#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>

// Puts the layout right after an application exited for good: its request
// carries the layout without that application, with animation disabled.
class KSAppExitedWorkspaceTransaction final : public KSToAppsWorkspaceTransaction {
public:
    using KSToAppsWorkspaceTransaction::KSToAppsWorkspaceTransaction;

protected:
    void _begin() override;
    // Puts the white point right for what is left on screen.
    void _didComplete() override;
};
