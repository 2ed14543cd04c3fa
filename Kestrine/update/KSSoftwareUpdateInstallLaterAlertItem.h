#pragma once

#include "update/KSBaseSoftwareUpdateAlertItem.h"

#include <memory>
#include <string>

class KSSoftwareUpdateInstallOperationLifeCycleHandler;

// Offered when install tonight was picked without a passcode set: it names
// the night window and installs in it, or reminds later. The offered
// operation is cancelled when the item goes without the user choosing it,
// unless it only waits again. Main thread only.
class KSSoftwareUpdateInstallLaterAlertItem final : public KSBaseSoftwareUpdateAlertItem {
public:
    // The handler is required.
    KSSoftwareUpdateInstallLaterAlertItem(std::string descriptor,
                                          const std::shared_ptr<KSSoftwareUpdateController>& controller,
                                          std::shared_ptr<KSSoftwareUpdateInstallOperationLifeCycleHandler> handler);

    const std::shared_ptr<KSSoftwareUpdateInstallOperationLifeCycleHandler>& tryTonightOperationLifeCycleHandler() const {
        return _handler;
    }
    bool choseInstallTonight() const { return _choseInstallTonight; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override;

    void scheduleInstallAlertRepopOnDismissWithReason(const std::string& reason);

private:
    std::shared_ptr<KSSoftwareUpdateInstallOperationLifeCycleHandler> _handler;
    bool _choseInstallTonight = false;
    bool _repopOnDismiss = false;
    std::string _repopReason;
};
