#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>

// Tells the user that the carrier's over-the-air line provisioning failed;
// offers a retry while the carrier allows one, and from the second failure
// (or when no retry is allowed) the carrier's support number.
class KSActivationFailedAlertItem final : public KSAlertItem {
public:
    // `failureCount`: the failures so far, at least 1.
    explicit KSActivationFailedAlertItem(std::int32_t failureCount);

    bool showsRetryButton() const { return _showRetryButton; }
    bool showsSupportNumber() const { return _showSupportNumber; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void performUnlockAction() override { deactivate(); }

private:
    bool _showRetryButton = false;
    bool _showSupportNumber = false;
};
