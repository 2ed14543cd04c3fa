#pragma once

#include "update/KSBaseSoftwareUpdateAlertItem.h"

#include "softwareupdate/SUError.h"

#include <optional>

// A download of the update failed: for want of storage (with the storage
// settings, except in setup) or otherwise (with the software-update settings,
// except in setup). Set the error before activation. Shown in setup.
// Main thread only.
class KSSoftwareUpdateDownloadFailedAlertItem final : public KSBaseSoftwareUpdateAlertItem {
public:
    using KSBaseSoftwareUpdateAlertItem::KSBaseSoftwareUpdateAlertItem;

    const std::optional<SUError>& error() const { return _error; }
    void setError(std::optional<SUError> error) { _error = std::move(error); }

    bool allowInSetup() const override { return true; }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::optional<SUError> _error;
};
