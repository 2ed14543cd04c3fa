#pragma once

#include "foundation/Notification.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;
class KSSIMLockAlertItem;
class KSSIMLockEntryAlert;

// The SIM lock status, told apart from the telephony server's SIM statuses.
enum : std::int64_t {
    KSSIMStatusUnknown = 0,
    KSSIMStatusNotReady = 1,
    KSSIMStatusReady = 2,
    KSSIMStatusMissing = 3,
    KSSIMStatusBad = 4,
    KSSIMStatusPINLocked = 5,
    KSSIMStatusPUKLocked = 6,
    KSSIMStatusPUKHopelesslyLocked = 7,
    KSSIMStatusFixedDialingLocked = 8,
    KSSIMStatusNetworkPersonalizationLocked = 9,
    KSSIMStatusCorporatePersonalizationLocked = 10,
    KSSIMStatusOperatorPersonalizationLocked = 11,
    KSSIMStatusOperatorSubsetPersonalizationLocked = 12,
    KSSIMStatusServiceProviderPersonalizationLocked = 13,
};
// The name of a SIM status for log lines ("pinLocked"; "(%i)" outside the set).
std::string KSStringFromSIMStatus(std::int64_t status);
// The status of a telephony server SIM status; 0 for one it does not know.
std::int64_t KSSIMStatusFromRadlSIMStatus(const std::optional<std::string>& status);

// Keeps the SIM lock status and decides when the user hears of it: one SIM
// alert item at a time, the PIN or PUK entry alert the item leads to, and
// its success or failure. Withdraws or replaces what it shows whenever the
// status changes. A registry singleton; main thread only.
class KSSIMLockManager final : public Object {
public:
    static std::shared_ptr<KSSIMLockManager> create();

    KSSIMLockManager() = default;
    ~KSSIMLockManager() override;

    // Observes the SIM notifications and checks the status 0.2 s later; once, at start-up.
    void registerForAlerts();

    std::int64_t status() const { return _status; }
    // The language of the entry screens: none, so the current localisation.
    std::optional<std::string> languageCode() const { return std::nullopt; }
    std::int32_t pinLockAttemptsRemaining() const;
    std::int32_t pukLockAttemptsRemaining() const;

    // Shows the PIN or PUK entry alert.
    void attemptUnlock();
    // Withdraws the current alert item and makes it again for the current status.
    void repopAlert();
    void alertItemDismissed(const KSSIMLockAlertItem* item);
    void lockEntryAlertDismissed(const KSSIMLockEntryAlert* alert);

    const std::shared_ptr<KSSIMLockEntryAlert>& lockEntryAlert() const { return _lockEntryAlert; }
    std::shared_ptr<KSSIMLockAlertItem> currentAlert() const { return _weak_currentAlert.lock(); }

private:
    void _handlePromptForUnlock();
    void _tearDownAlertAndUpdateStatus();
    void _setupAppActivationStateDidChange(const Notification& notification);
    void _telephonyDidRestart() { _hasHadSIM = false; }
    void airplaneModeChanged();
    void _externalSIMStatusChanged(const Notification& notification);
    void _dismissEntryAlert();

    std::int64_t _status = KSSIMStatusUnknown;
    std::weak_ptr<KSSIMLockAlertItem> _weak_currentAlert;
    std::shared_ptr<KSSIMLockEntryAlert> _lockEntryAlert;
    bool _hasHadSIM = false;
    bool _neededUIM = false;
    int _promptToken = -1;
    std::vector<std::shared_ptr<Object>> _observations;
    std::vector<std::shared_ptr<Object>> _setupObservations;

    friend class KSSIMLockManagerTestApi;

    std::int64_t _statusFromRadl() const;
    void _tryToUpdateStatus();
    void _updateToStatus(std::int64_t status);
    void _updateSIMStatusWithOptions(std::string_view name, const Value& userInfo);
    bool _shouldSuppressAlert() const;
};
