#pragma once

#include "workspace/KSSetupStateProvider.h"

// Setup and sync, as the main workspace asks of them, over the shell's setup
// manager and its sync controller.
class KSSetupWorkspaceStateProvider final : public KSSetupStateProvider {
public:
    bool isInSetupMode() const override;
    bool isInSetupModeIfMade() const override;
    void updateInSetupMode() override;
    void showSetupLogoForSetupLaunch() override;
    bool isSyncRestoringOrResetting() const override;
    bool isSyncInUse() const override;
};
