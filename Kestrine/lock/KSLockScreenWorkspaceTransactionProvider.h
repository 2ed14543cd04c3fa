#pragma once

#include "workspace/KSLockScreenTransactionProvider.h"

// The lock screen's side of the main workspace's transaction selection, over
// the shell's lock screen manager.
class KSLockScreenWorkspaceTransactionProvider final : public KSLockScreenTransactionProvider {
public:
    std::shared_ptr<KSFullScreenAlert> lockScreenAlert() const override;
    bool isLockScreen(const KSFullScreenAlert& alert) const override;
    bool isUILocked() const override;

    Transaction lockScreenToAppsTransaction(const Request& request) override;
    Transaction lockScreenToAlertTransaction(const Request& request) override;
    Transaction appActivationUnderLockScreenTransaction(const Request& request) override;
    Transaction returnToLockScreenTransaction(const Request& request) override;
};
