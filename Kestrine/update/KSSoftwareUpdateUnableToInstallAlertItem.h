#pragma once

#include "update/KSBaseSoftwareUpdateInstallFailureAlertItem.h"

#include "softwareupdate/SUError.h"

#include <optional>

// The update cannot be installed: why (storage, network, battery or in
// general), with remind me later and retry, or that the update is no longer
// offered. Set the error before activation. Main thread only.
class KSSoftwareUpdateUnableToInstallAlertItem final : public KSBaseSoftwareUpdateInstallFailureAlertItem {
public:
    using KSBaseSoftwareUpdateInstallFailureAlertItem::KSBaseSoftwareUpdateInstallFailureAlertItem;

    const std::optional<SUError>& error() const { return _error; }
    void setError(std::optional<SUError> error) { _error = std::move(error); }
    // Set while configured for an installation short of storage; its reminder
    // then comes back a week later.
    bool isInsufficientDiskSpace() const { return _insufficientDiskSpace; }

    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::optional<SUError> _error;
    bool _insufficientDiskSpace = false;
};
