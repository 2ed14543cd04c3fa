#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>
#include <optional>
#include <string>

// Names a SIM problem (missing, bad, PIN or PUK locked, permanently locked,
// fixed dialling, personalization locked) and, for a PIN- or PUK-locked SIM,
// offers to unlock it. Made and withdrawn by the SIM lock manager.
class KSSIMLockAlertItem final : public KSAlertItem {
public:
    explicit KSSIMLockAlertItem(std::int64_t status) : _status(status) {}

    // The localized title for a SIM status; none for statuses without an item (0, 1, 2).
    static std::optional<std::string>
    alertTitleForStatusLanguageCode(std::int64_t status, const std::optional<std::string>& languageCode);
    static std::optional<std::string> alertTitleForStatus(std::int64_t status) {
        return alertTitleForStatusLanguageCode(status, std::nullopt);
    }
    std::optional<std::string>
    alertTitleForLanguageCode(const std::optional<std::string>& languageCode) const {
        return alertTitleForStatusLanguageCode(_status, languageCode);
    }
    std::optional<std::string> alertTextForLanguageCode(const std::optional<std::string>& languageCode) const;

    std::int64_t status() const { return _status; }
    // A PIN- or PUK-locked SIM, outside airplane mode or during setup.
    bool canSIMUnlock() const;
    void trySIMUnlock();

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void didDeactivateForReason(KSAlertItemDeactivateReason reason) override;
    void performUnlockAction() override;
    bool forcesModalAlertAppearance() const override { return false; }
    bool allowInSetup() const override;
    bool pendInSetupIfNotAllowed() const override { return true; }
    bool reappearsAfterUnlock() const override { return true; }
    bool reappearsAfterLock() const override;

private:
    bool _canShowOKButton(bool requirePasscode) const { return !requirePasscode; }
    bool _canShowUnlockButton(bool requirePasscode) const { return !requirePasscode && canSIMUnlock(); }
    static bool _inSetup();

    std::int64_t _status;
};
