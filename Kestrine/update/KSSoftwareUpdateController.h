#pragma once

#include "update/KSSoftwareUpdateAlertModel.h"
#include "update/KSSoftwareUpdateTypes.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUManagerClient.h"
#include "softwareupdate/SUNetworkMonitor.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSSoftwareUpdateController;
class KSUserSessionController;
class PersistentTimer;

// Told when an unattended installation has been applied (the device then reboots).
class KSSoftwareUpdateControllerObserver {
public:
    virtual ~KSSoftwareUpdateControllerObserver() = default;
    virtual void softwareUpdateControllerDidCompleteAutomaticInstallation(KSSoftwareUpdateController& controller) = 0;
};

// Posted (no object) with {"downloading": bool} when a download starts, fails or finishes.
inline constexpr const char* KSSoftwareUpdateDownloadStateChangedNotification =
    "KSSoftwareUpdateDownloadStateChangedNotification";

// The shell's one client of the software-update manager: it turns the
// manager's download and install events into the update alerts, decides
// whether the install alert can show now or must come back later, and reboots
// once an update is applied. The install alert's progress survives a reboot
// through the alert model. Made last among the deferred start-up items. A
// registry singleton; main thread only.
class KSSoftwareUpdateController final : public Object,
                                         public SUManagerClientDelegate,
                                         public KSSoftwareUpdateAlertModelDelegate,
                                         public TKSettingsKeyObserver,
                                         public SUNetworkMonitorObserver,
                                         public SUAutoInstallOperationDelegate {
public:
    static std::shared_ptr<KSSoftwareUpdateController> create();

    // Clears the stored update state when the system version changed since
    // the last start-up. `start` then reads the manager's finished download.
    KSSoftwareUpdateController();
    ~KSSoftwareUpdateController() override;
    // Becomes the manager's client and the alert model's delegate, and shows
    // or schedules the install alert of a download found finished.
    void start();

    const std::shared_ptr<SUDownload>& updateToInstall() const { return _updateToInstall; }
    const std::shared_ptr<KSSoftwareUpdateAlertModel>& alertModel() const { return _alertModel; }
    const std::shared_ptr<SUManagerClient>& client() const { return _client; }
    bool scheduleInstallAlertWhenAble() const { return _scheduleInstallAlertWhenAble; }
    // The pending reminder of the install alert, or none.
    const std::shared_ptr<PersistentTimer>& installTimer() const { return _installTimer; }
    const std::optional<KSSoftwareUpdateInstallOptions>& pendingInstallOptions() const { return _pendingInstallOptions; }

    void isDownloading(const std::function<void(bool)>& block) const;
    // Held weakly; nil is ignored.
    void addObserver(const std::shared_ptr<KSSoftwareUpdateControllerObserver>& observer);
    void removeObserver(const std::shared_ptr<KSSoftwareUpdateControllerObserver>& observer);

    // --- Installing
    void installNowFromSource(KSSoftwareUpdateInstallSource source);
    void installNowFromSourceOptions(KSSoftwareUpdateInstallSource source,
                                     const std::optional<KSSoftwareUpdateInstallOptions>& options);

    // Installs unattended in the operation's night window.
    void installTonightWithOperation(const std::shared_ptr<SUAutoInstallOperation>& operation);
    void installTonightWithOperationOptions(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                            const std::optional<KSSoftwareUpdateInstallOptions>& options);
    // The manager's current auto-install operation, possibly none.
    void createInstallTonightOperationWithResult(
        const std::function<void(const std::shared_ptr<SUAutoInstallOperation>&)>& result);
    // The install-tonight operation chosen by the user, whose events the controller hears.
    const std::shared_ptr<SUAutoInstallOperation>& tryTonightAutoInstallOperation() const {
        return _tryTonightAutoInstallOperation;
    }

    // The tracked operation's events.
    void autoInstallOperationWasCancelled(const std::shared_ptr<SUAutoInstallOperation>& operation) override;
    void autoInstallOperationDidExpire(const std::shared_ptr<SUAutoInstallOperation>& operation) override;
    void autoInstallOperationDidConsent(const std::shared_ptr<SUAutoInstallOperation>& operation) override;
    void autoInstallOperationIsReadyToInstall(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                              ReadyResponse response) override;

    // The installation key bag from the passcode, which is passed on and never kept.
    bool createKeybagForPasscode(const std::string& passcode, bool forInstallTonight);

    // --- Re-alerts
    // A remind-me-later choice: counted, then the install alert comes back at
    // the default date, or a week from the predicted evening.
    void repopInstallAlertWithDefaultDurationFromNowForReason(const std::string& reason);
    void repopInstallAlertWithWeekDurationFromNowForReason(const std::string& reason);

    void resetStateForReason(const std::string& reason);

    // --- The manager's events
    void downloadWasInvalidatedForNewUpdate(const std::string& descriptor) override;
    void automaticDownloadDidFailToStartForNewUpdate(const std::string& descriptor,
                                                     const std::optional<SUError>& error) override;
    void downloadDidStart(const std::shared_ptr<SUDownload>& download) override;
    void downloadProgressDidChange(const std::shared_ptr<SUDownload>& download) override;
    void downloadDidFail(const std::shared_ptr<SUDownload>& download, const SUError& error) override;
    void downloadDidFinish(const std::shared_ptr<SUDownload>& download) override;
    void installDidStart(const std::string& descriptor) override;
    void installDidFail(const std::string& descriptor, const SUError& error) override;
    void installDidFinish(const std::string& descriptor) override;

    void alertModelAlertFlowDidChangeFromTo(KSSoftwareUpdateAlertModel& model, KSSoftwareUpdateInstallAlertFlow from,
                                            KSSoftwareUpdateInstallAlertFlow to) override;

    // While the install alert waits for its constraints: no network blocks it.
    void networkChangedFromNetworkTypeToNetworkType(std::int64_t from, std::int64_t to) override;

    // While prototyping, a re-alert strategy picked in the software-update
    // settings ("repopStrategyTest") is tried on the pending install alert.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    // --- Around a settings reset: the settings badge flag survives it, and
    // the next start-up does not count as a new system version.
    void prepareMigrationForSettingsReset();
    void completeMigrationForSettingsReset();

    static const std::vector<KSSoftwareUpdateNonInstallableReason>& _allNonInstallableReasons();

    // Whether any value of `reasonsToCheck` has all its bits in `state`; the
    // matching labels, each followed by ", ", or "None".
    static bool _doesStateContainNonInstallableReasons(
        KSSoftwareUpdateNonInstallableReason state,
        const std::vector<KSSoftwareUpdateNonInstallableReason>& reasonsToCheck,
        std::string* outMatchingReasonsString);

private:
    void _adoptAlertModel(std::shared_ptr<KSSoftwareUpdateAlertModel> model);
    void _scheduleTryTonightOperationConsent(const std::shared_ptr<SUAutoInstallOperation>& operation, bool consent);
    void _endTryTonightOperation(const std::shared_ptr<SUAutoInstallOperation>& operation, bool expired,
                                 KSSoftwareUpdateRepopStrategy strategy);
    void _hearEndOfOperation(const std::shared_ptr<SUAutoInstallOperation>& operation, bool expired);
    void _postDownloadStateChanged(bool downloading) const;
    void _registerForInstallationConstraintChangedNotifications();
    void _unregisterForInstallationConstraintChangeNotifications();
    // A constraint changed: while it blocks, the install alerts go and the
    // controller waits; once it clears, the install alert is evaluated again.
    void _installationConstraintChanged(bool blocked, const std::string& label);

    std::shared_ptr<SUManagerClient> _client;
    std::shared_ptr<PersistentTimer> _installTimer;
    std::shared_ptr<SUDownload> _updateToInstall;
    std::shared_ptr<KSSoftwareUpdateAlertModel> _alertModel;
    bool _scheduleInstallAlertWhenAble = false;
    bool _settingsResetPrefsBadgedFlag = false;
    bool _observingConstraints = false;
    std::optional<KSSoftwareUpdateInstallOptions> _pendingInstallOptions;
    std::shared_ptr<SUAutoInstallOperation> _tryTonightAutoInstallOperation;
    std::weak_ptr<KSUserSessionController> _userSessionController;
    std::vector<std::weak_ptr<KSSoftwareUpdateControllerObserver>> _observers;

    friend class KSSoftwareUpdateControllerTestApi;

    // Where every install request goes: now comes without an operation and
    // tonight with one; authentication first when the manager needs a key bag.
    void _installUpdateWithInstallOperationSourceOptions(
        KSSoftwareUpdateInstallType type, const std::shared_ptr<SUAutoInstallOperation>& operation,
        KSSoftwareUpdateInstallSource source, const std::optional<KSSoftwareUpdateInstallOptions>& options);
    // Schedules the operation, or a fresh one when it can no longer be.
    void _doInstallTonightConsent(const std::shared_ptr<SUAutoInstallOperation>& operation, bool consent);
    void _setTryTonightAutoInstallOperationCancelIfNecessary(
        const std::shared_ptr<SUAutoInstallOperation>& operation, bool cancelIfNecessary);
    void _autoInstallOperationWasCancelledWithRepopStrategy(
        const std::shared_ptr<SUAutoInstallOperation>& operation, KSSoftwareUpdateRepopStrategy strategy);
    void
    _autoInstallOperationDidExpireWithRepopStrategy(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                                    KSSoftwareUpdateRepopStrategy strategy);
    // Asks the manager to install now; the options become the pending ones.
    void _doInstallNowWithOptions(const std::optional<KSSoftwareUpdateInstallOptions>& options);
    // Asks for the passcode (when one is set) and the update's terms; `result`
    // hears whether both were given and the key bag, when needed, was made.
    void _presentAuthenticationUIForInstallationWithInstallTypeWithInstallOperation(
        std::function<void(bool authenticated)> result, KSSoftwareUpdateInstallType installType,
        const std::shared_ptr<SUAutoInstallOperation>& installOperation);
    void _realertWithStrategyAndReason(KSSoftwareUpdateRepopStrategy strategy, const std::string& reason);
    void _scheduleInstallAlertReminderWithDate(std::optional<Date> date,
                                               KSSoftwareUpdateRepopStrategy strategy,
                                               const std::string& reason);
    // The predicted last unlock of the day minus 4 hours, or 20:00 on or after `start`.
    Date _computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(Date start) const;
    Date _computeDefaultRealertDate() const;
    // --- Installability and the install alert
    // The reason bits; 0 when the update can be installed now.
    void _isUpdateInstallable(const std::function<void(KSSoftwareUpdateNonInstallableReason)>& completion);
    static std::string _stringForInstallNotAllowableReason(KSSoftwareUpdateNonInstallableReason reason);
    static const std::vector<KSSoftwareUpdateNonInstallableReason>& _waitableReasonsForShowingInstallAlert();
    void _showOrScheduleNextInstallAlert();
    bool _showNextInstallAlertWithReasonsOrScheduleIfNecessary(KSSoftwareUpdateNonInstallableReason reasons,
                                                               bool scheduleIfNecessary);
    bool _showNextInstallAlertWithReasonsOrScheduleIfNecessaryWithInstallOptions(
        KSSoftwareUpdateNonInstallableReason reasons, bool scheduleIfNecessary,
        const std::optional<KSSoftwareUpdateInstallOptions>& options);
    void _showInstallAlertWithInstallOptions(const std::optional<KSSoftwareUpdateInstallOptions>& options);
    void _dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
        const std::string& reason, bool includingInstallTonight, KSSoftwareUpdateRepopStrategy strategy);
    void _dismissInstallFailureAlertsWithoutRepop();
    void _handleInstallError(const SUError& error);
    void _autoDownloadUnknownToUserFailedForDescriptor(const std::string& descriptor,
                                                       const std::optional<SUError>& error);
    void _showUpdateAvailableAlertForDescriptor(const std::string& descriptor);
    void _initializeState();
    // The settings icon's badge of 1 and the settings application's flag for
    // it, switched together.
    void _toggleSettingsBadge(bool badged);
    bool _isSettingsBadgedForSoftwareUpdate() const;
    void _savePreferencesBadgeFlag(bool badged);
    void _migrateForNewOSVersionIfNecessary();
    void _clearLegacyBadgeIfNecessary(const std::optional<std::string>& previousVersion);
    void _saveLastKnownVersionPreference(const std::string& version);
    // "<system version>:<build version>".
    static std::string _stringForCurrentVersionPreference();
};
