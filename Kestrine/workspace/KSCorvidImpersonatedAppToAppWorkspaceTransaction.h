#pragma once

#include "workspace/KSCorvidAppToAppWorkspaceTransaction.h"

#include <memory>

class KSAlert;
class KSAlertChangeTransaction;

// From an application a car alert stands in for (the alert is the car's
// active alert) to another application, now playing or the launcher: the
// alert goes once the car has moved on. When the new application fails to
// launch, the alert's deactivation fails with "App failed to launch" and the
// alert stays. Main thread only.
class KSCorvidImpersonatedAppToAppWorkspaceTransaction final : public KSCorvidAppToAppWorkspaceTransaction {
public:
    explicit KSCorvidImpersonatedAppToAppWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSAlertChangeTransaction>& deactivateAlertTransaction() const {
        return _deactivateAlertTransaction;
    }

    void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;

protected:
    void _doCommit() override;

private:
    void _deactivateAlertIfPossible();
    void _handleFailureToLaunch();

    std::shared_ptr<KSAlert> _deactivatingAlert;
    std::shared_ptr<KSAlertChangeTransaction> _deactivateAlertTransaction;
};
