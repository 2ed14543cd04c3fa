#pragma once

#include "workspace/KSSetupStateProvider.h"

// Setup, sync and a data reset, as the main workspace asks of them, over the
// shell's setup manager, its sync controller and its reset manager.
class KSSetupWorkspaceStateProvider final : public KSSetupStateProvider {
public:
    bool isInSetupMode() const override;
    bool isInSetupModeIfMade() const override;
    void updateInSetupMode() override;
    void showSetupLogoForSetupLaunch() override;
    bool isSyncRestoringOrResetting() const override;
    bool isSyncInUse() const override;
    bool iconStateSavesAllowed() const override;
    bool beginDataResetFromOrigin(const WKSDataResetRequest& request,
                                  const std::shared_ptr<WKSProcessHandle>& origin) override;
};
