#pragma once

#include "workspace/KSAlertTransactionProvider.h"

// The alerts' side of the main workspace's transaction selection: each
// transaction made from the request, as the workspace chose it; and the main
// screen's KSMainAlertManager.
class KSAlertWorkspaceTransactionProvider final : public KSAlertTransactionProvider {
public:
    Transaction alertToAppsTransaction(const Request& request) override;
    Transaction appsToAlertTransaction(const Request& request) override;
    Transaction alertToLockScreenTransaction(const Request& request) override;
    Transaction alertToAlertTransaction(const Request& request) override;
    bool bringsAnAlertUp(const SWTransaction& transaction) const override;
    std::shared_ptr<KSFullScreenAlertManager>
    mainAlertManagerForWorkspace(const std::shared_ptr<KSMainWorkspace>& workspace) override;
};
