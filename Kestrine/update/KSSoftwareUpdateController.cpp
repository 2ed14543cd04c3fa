/*
 * Takes a downloaded system update from finished download to reboot, deciding when the install
 * alert may appear and how an install starts. Client events, user choices and constraint changes
 * mostly end in _realertWithStrategyAndReason, which turns a strategy into a timer, an immediate
 * attempt or a wait for constraints to lift. A firing timer or an immediate attempt asks
 * _isUpdateInstallable for a mask of reasons, then shows the alert or goes round again. These
 * paths share the finished download, the alert model, a single reminder timer and the tracked
 * night operation. Objects come from create(), because start() needs shared ownership, and the
 * version migration runs earlier, in the constructor.
 */
#include "update/KSSoftwareUpdateController.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalSettingsDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSSoftwareUpdateSettings.h"
#include "update/KSAutoInstallOperationAdditions.h"
#include "update/KSBaseSoftwareUpdateInstallFailureAlertItem.h"
#include "update/KSCallsAndRadio.h"
#include "update/KSModelessSyncController.h"
#include "update/KSSoftwareUpdateAuthenticationAlertViewController.h"
#include "update/KSSoftwareUpdateAvailableAlertItem.h"
#include "update/KSSoftwareUpdateDownloadFailedAlertItem.h"
#include "update/KSSoftwareUpdateInstallAlertItem.h"
#include "update/KSSoftwareUpdateInstallLaterAlertItem.h"
#include "update/KSSoftwareUpdateUnableToInstallAlertItem.h"
#include "update/KSSoftwareUpdateVerificationFailedAlertItem.h"
#include "update/KSSoftwareUpdateVerifyingUpdateAlertItem.h"
#include "update/KSSyncController.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSRebootContext.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Calendar.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Value.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"
#include "power/PersistentTimer.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"

#include <fmt/format.h>

#include <algorithm>

using Flow = KSSoftwareUpdateInstallAlertFlow;
using Strategy = KSSoftwareUpdateRepopStrategy;

namespace {

// The previous version whose builds kept their own update badge.
constexpr std::string_view kLegacyBadgeVersionPrefix = "5.0";

constexpr double kHour = 3600;
// In seconds: 4 * 3600 = 14400, taken off a predicted last unlock to leave time before the user
// puts the device down.
constexpr double kFourHours = 4 * kHour;
// An hour on the 24-hour clock of the current calendar, so 20 means 8:00 PM local time.
constexpr int kFallbackHour = 20;
constexpr int kWeekDays = 7;
// From this many remind-me-later choices the default date moves a week on.
constexpr std::int64_t kRemindMeLaterCountForWeek = 3;
// Seconds between a constraint lifting and the next attempt to show the alert.
constexpr double kSmallBuffer = 5;
constexpr double kOneMinute = 60;
constexpr std::string_view kInstallAlertReminderServiceIdentifier = "SoftwareUpdateInstallAlertReminder";

// Gives null when there is no application controller yet, so callers test the result before
// touching the badge. This matters because the constructor's migration can reach this function
// early.
std::shared_ptr<KSApplication> settingsApplication() {
    std::shared_ptr<KSApplicationController> controller =
        KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(
                            KSApplicationController::kSettingsApplicationBundleIdentifier)
                      : nullptr;
}

std::shared_ptr<KSExternalSettingsDefaults> settingsDefaults() {
    return KSShellServices::current().base().externalDefaults()->settingsDefaults();
}

std::shared_ptr<KSSoftwareUpdateDefaults> softwareUpdateDefaults() {
    return KSShellServices::current().base().localDefaults()->softwareUpdateDefaults();
}

std::shared_ptr<KSAlertItemsController> alertItems() {
    return KSShellServices::current().alerts().alertItemsController();
}

// Adds calendar days rather than multiples of 86400 seconds, so 20:00 stays 20:00 across a
// daylight-saving change. If the calendar cannot produce a date, the input comes back unchanged.
Date addingDays(Date date, int days) {
    DateComponents components;
    components.day = days;
    return Calendar::currentCalendar().dateByAddingComponentsToDate(components, date).value_or(date);
}

// Turns a mask into text for the log. A mask of 0 gives "None"; otherwise each label is followed
// by a comma and a space, the last one included.
std::string describeReasons(KSSoftwareUpdateNonInstallableReason reasons) {
    std::string labels;
    KSSoftwareUpdateController::_doesStateContainNonInstallableReasons(
        reasons, KSSoftwareUpdateController::_allNonInstallableReasons(), &labels);
    return labels;
}

} // namespace

// Construction takes two steps because sharedFromThis needs an existing shared owner, which a
// constructor does not have. The client, the notification observers and the timer callbacks are
// all set up from such pointers, so a controller made without start() would have no client to ask.
std::shared_ptr<KSSoftwareUpdateController> KSSoftwareUpdateController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSSoftwareUpdateController>();
    controller->start();
    return controller;
}

// Passes create rather than the bare constructor, so the instance kept by the services has also
// been through start().
std::shared_ptr<KSSoftwareUpdateController> KSUpdateServices::softwareUpdateController() {
    return _made(_softwareUpdateController, &KSSoftwareUpdateController::create);
}

KSSoftwareUpdateController::KSSoftwareUpdateController()
    : _userSessionController(KSShellServices::current().update().userSessionControllerIfExists()) {
    // Runs before start() builds the alert model, so state left by an earlier system version is
    // dropped before a model is made. Nothing reached from here may call sharedFromThis, since no
    // shared owner exists yet.
    _migrateForNewOSVersionIfNecessary();
}

// The constraint observers go first, because that call also takes this object out of the network
// monitor. The last removal covers what start() registered, namely the sleep and wake observers.
// The notification center is tested for null because it may be gone by the time this runs.
KSSoftwareUpdateController::~KSSoftwareUpdateController() {
    _unregisterForInstallationConstraintChangeNotifications();
    if (_installTimer) {
        _installTimer->invalidate();
    }
    if (const auto center = NotificationCenter::defaultCenter()) {
        center->removeObserver(this);
    }
}

void KSSoftwareUpdateController::start() {
    // Comes first because _initializeState, at the end of this method, asks the client for the
    // current download and night operation.
    _client = SUManagerClient::withDelegate(sharedFromThis<KSSoftwareUpdateController>());
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, "KSWorkspaceWillSleepNotification", nullptr,
                        [](const Notification&) { KSLogSoftwareUpdate().info("Device will sleep."); });
    center->addObserver(weakSelf, "KSWorkspaceDidWakeFromSleepNotification", nullptr,
                        [](const Notification&) { KSLogSoftwareUpdate().info("Device woke from sleep."); });
    if (const auto prototype = KSShellServices::current().settings().prototypeControllerIfExists()) {
        prototype->rootSettings()->softwareUpdateSettings()->addKeyObserverIfPrototyping(
            std::static_pointer_cast<TKSettingsKeyObserver>(sharedFromThis<KSSoftwareUpdateController>()));
    }
    // Left until last: it can schedule a timer or put an alert on screen straight away, which
    // needs the client and a shared owner in place.
    _initializeState();
}

void KSSoftwareUpdateController::networkChangedFromNetworkTypeToNetworkType(std::int64_t from, std::int64_t to) {
    KSLogSoftwareUpdate().info("network changed from %@ to %@, _scheduleInstallAlertWhenAble: %d",
                               SUNetworkMonitor::nameForNetworkType(from), SUNetworkMonitor::nameForNetworkType(to),
                               _scheduleInstallAlertWhenAble ? 1 : 0);
    // Losing the network counts as a block, and a change to any other type counts as the block
    // lifting. For example, a change to kNetworkTypeNone while an install alert is up takes it
    // down and waits; the next change to a real network schedules a fresh attempt five seconds
    // later.
    if (_observingConstraints) {
        _installationConstraintChanged(to == SUNetworkMonitor::kNetworkTypeNone, "Network Required");
    }
}

void KSSoftwareUpdateController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                            const std::string& key) {
    // The cast gives null for a settings object of another kind, which the test below treats like
    // a foreign key. Leaving early when there is no update or no flow also keeps a prototype
    // setting from reaching the re-alert code, which would clear the reminder.
    const auto softwareUpdateSettings = std::dynamic_pointer_cast<KSSoftwareUpdateSettings>(settings);
    if (key != "repopStrategyTest" || !softwareUpdateSettings || !_updateToInstall || !_alertModel ||
        _alertModel->alertFlow() == Flow::None) {
        return;
    }
    const std::uint64_t strategy = softwareUpdateSettings->repopStrategyTest();
    _realertWithStrategyAndReason(static_cast<Strategy>(strategy), "Prototype Settings Changed");
}

// The model is stored before its delegate is set, so a flow change made while the model is being
// constructed is not reported to this controller. Callers that need the starting flow read it from
// the model afterwards.
void KSSoftwareUpdateController::_adoptAlertModel(std::shared_ptr<KSSoftwareUpdateAlertModel> model) {
    _alertModel = std::move(model);
    _alertModel->setDelegate(sharedFromThis<KSSoftwareUpdateController>());
}

// Rebuilds the alert state after a launch. A stored reminder date wins over a scheduled night
// operation, and that wins over showing the alert now. Every path that returns leaves _alertModel
// set, which later code such as downloadDidFinish relies on when it uses the model without a test.
void KSSoftwareUpdateController::_initializeState() {
    const std::shared_ptr<SUDownload> download = _client->currentDownload();
    // A download still in progress is treated like no download at all; downloadDidFinish takes it
    // over when it completes.
    if (!download || !download->isDone()) {
        KSLogSoftwareUpdate().info("No download found at startup.");
        _adoptAlertModel(std::make_shared<KSSoftwareUpdateAlertModel>());
        return;
    }
    KSLogSoftwareUpdate().info("Download (%p) found complete at startup for descriptor: %@", download.get(),
                               download->descriptor());
    const std::shared_ptr<SUAutoInstallOperation> operation = _client->currentAutoInstallOperation(false);
    _updateToInstall = download;
    _adoptAlertModel(std::make_shared<KSSoftwareUpdateAlertModel>(download, operation));
    const Flow flow = _alertModel->alertFlow();
    if (flow == Flow::None) {
        return;
    }
    if (const std::optional<Date> next = _alertModel->nextAlertDate()) {
        // A date saved without a strategy is given Default, so that the model and the log do not
        // carry a date paired with None.
        const Strategy stored = _alertModel->nextAlertRepopStrategy();
        _scheduleInstallAlertReminderWithDate(*next, stored == Strategy::None ? Strategy::Default : stored,
                                              "Initialized with reminder date");
    } else if (operation && operation->isScheduled() && flow == Flow::InstallTonightWithCountdown) {
        KSLogSoftwareUpdate().info("Automatic install detected at boot time: %@, auto install operation: %@",
                                   download->description(), operation->description());
        // A night install cannot go ahead without its keybag, and asking for the passcode at boot
        // would be out of place. The operation is not tracked yet, so _hearEndOfOperation would
        // not bring the alert back for it; the reminder is therefore requested explicitly after
        // the cancel.
        if (_client->isInstallationKeybagRequired()) {
            const std::string reason = "Keybag lost after reboot.  Silently failing and we'll repop later.";
            KSLogSoftwareUpdate().info("%@", reason);
            operation->cancel();
            repopInstallAlertWithDefaultDurationFromNowForReason(reason);
        } else {
            KSLogSoftwareUpdate().info(
                "Not scheduling install alert because we're waiting for the SU install notification to come in.");
            // Tracking the operation is what lets autoInstallOperationIsReadyToInstall recognise
            // it later; an event for an untracked operation is logged and dropped.
            _setTryTonightAutoInstallOperationCancelIfNecessary(operation, true);
        }
    } else {
        KSLogSoftwareUpdate().info("Showing the install alert if possible");
        _showOrScheduleNextInstallAlert();
    }
}

void KSSoftwareUpdateController::isDownloading(const std::function<void(bool)>& block) const {
    // With no client or an empty block nothing is called, so a caller must not wait for an answer
    // in that case.
    if (_client && block) {
        _client->isDownloading(block);
    }
}

void KSSoftwareUpdateController::addObserver(const std::shared_ptr<KSSoftwareUpdateControllerObserver>& observer) {
    if (!observer) {
        return;
    }
    // Removing first keeps one entry per observer, so adding the same one twice still brings one
    // call per event. It also clears out entries whose observers have gone.
    removeObserver(observer);
    _observers.push_back(observer);
}

void KSSoftwareUpdateController::removeObserver(const std::shared_ptr<KSSoftwareUpdateControllerObserver>& observer) {
    // Observers are held weakly, so the list does not keep them alive. Expired entries are erased
    // here along with the requested one, which stops the list from growing with dead pointers.
    std::erase_if(_observers, [&](const auto& held) { return held.expired() || held.lock() == observer; });
}

void KSSoftwareUpdateController::_postDownloadStateChanged(bool downloading) const {
    // Sent with a null object, so listeners must filter by name and read the "downloading" flag
    // from the payload.
    NotificationCenter::defaultCenter()->post(KSSoftwareUpdateDownloadStateChangedNotification, nullptr,
                                              Value{{"downloading", Value(downloading)}});
}

// --- Reasons

std::string KSSoftwareUpdateController::_stringForInstallNotAllowableReason(KSSoftwareUpdateNonInstallableReason reason) {
    // Expects one flag, not a combined mask: a mask of several flags falls through to "None". That
    // is why _doesStateContainNonInstallableReasons walks a list of single flags.
    switch (reason) {
    case KSSoftwareUpdateReasonBatteryLow:
        return "Battery Low";
    case KSSoftwareUpdateReasonNetworkRequired:
        return "Network Required";
    case KSSoftwareUpdateReasonInsufficientDiskSpace:
        return "Insufficient Disk Space";
    // Both kinds of restore share one label, so a log line alone does not tell which of them
    // blocked the install.
    case KSSoftwareUpdateReasonCloudRestore:
    case KSSoftwareUpdateReasonHostRestore:
        return "Skyvault Restore";
    case KSSoftwareUpdateReasonKeybagRequired:
        return "Keybag Required";
    case KSSoftwareUpdateReasonPasscodeLocked:
        return "Passcode Locked";
    case KSSoftwareUpdateReasonPhoneCall:
        return "Phone Call";
    case KSSoftwareUpdateReasonAppSync:
        return "Tunevale Sync";
    case KSSoftwareUpdateReasonAlreadyInstalling:
        return "Already Installing";
    case KSSoftwareUpdateReasonTemporaryDelay:
        return "Temporary Delay";
    case KSSoftwareUpdateReasonNotInstallable:
        return "Not Installable";
    default:
        return "None";
    }
}

// The order here is the order of the labels in the log. A new reason has to be added both here and
// to the label switch, or it will block an install without showing up by name in the log. The list
// is static, so the returned reference stays valid.
const std::vector<KSSoftwareUpdateNonInstallableReason>& KSSoftwareUpdateController::_allNonInstallableReasons() {
    static const std::vector<KSSoftwareUpdateNonInstallableReason> kAll = {
        KSSoftwareUpdateReasonBatteryLow,        KSSoftwareUpdateReasonNetworkRequired,
        KSSoftwareUpdateReasonInsufficientDiskSpace, KSSoftwareUpdateReasonCloudRestore,
        KSSoftwareUpdateReasonKeybagRequired,    KSSoftwareUpdateReasonPasscodeLocked,
        KSSoftwareUpdateReasonHostRestore,       KSSoftwareUpdateReasonPhoneCall,
        KSSoftwareUpdateReasonAppSync,           KSSoftwareUpdateReasonAlreadyInstalling,
        KSSoftwareUpdateReasonTemporaryDelay,    KSSoftwareUpdateReasonNotInstallable};
    return kAll;
}

const std::vector<KSSoftwareUpdateNonInstallableReason>&
KSSoftwareUpdateController::_waitableReasonsForShowingInstallAlert() {
    // Reasons that put the alert into the UntilAble wait. The others are left out because they are
    // dealt with separately: a temporary delay is retried after a minute, low disk space becomes
    // an error alert, an update that cannot be installed is dropped, and an install already
    // running needs no alert.
    static const std::vector<KSSoftwareUpdateNonInstallableReason> kWaitable = {
        KSSoftwareUpdateReasonAppSync,   KSSoftwareUpdateReasonCloudRestore,   KSSoftwareUpdateReasonHostRestore,
        KSSoftwareUpdateReasonPhoneCall, KSSoftwareUpdateReasonPasscodeLocked, KSSoftwareUpdateReasonBatteryLow,
        KSSoftwareUpdateReasonNetworkRequired};
    return kWaitable;
}

// Tests the state against each listed flag and can collect the labels of those found. With a state
// of battery low plus phone call, the waitable list gives "Phone Call, Battery Low, ", because the
// list sets the order and not the bit values. The output string is optional and is overwritten,
// not appended to.
bool KSSoftwareUpdateController::_doesStateContainNonInstallableReasons(
    KSSoftwareUpdateNonInstallableReason state, const std::vector<KSSoftwareUpdateNonInstallableReason>& reasonsToCheck,
    std::string* outMatchingReasonsString) {
    bool matched = false;
    std::string labels;
    for (const KSSoftwareUpdateNonInstallableReason reason : reasonsToCheck) {
        // Compares with the whole flag rather than with zero, so a reason made of several bits
        // matches when all of them are set. A reason of 0 would match any state and must not be
        // put in a list.
        if ((state & reason) == reason) {
            matched = true;
            labels += _stringForInstallNotAllowableReason(reason) + ", ";
        }
    }
    if (outMatchingReasonsString) {
        *outMatchingReasonsString = matched ? labels : "None";
    }
    return matched;
}

// Builds the mask from what the shell itself knows (calls, syncs, restores) and then from the
// client's answer, and calls the completion before returning. A mask of 0 means installable.
// Callers rely on this being immediate: _showOrScheduleNextInstallAlert captures a plain this
// pointer.
void KSSoftwareUpdateController::_isUpdateInstallable(
    const std::function<void(KSSoftwareUpdateNonInstallableReason)>& completion) {
    KSSoftwareUpdateNonInstallableReason reasons = 0;
    const auto phone = KSShellServices::current().update().callsAndRadioIfExists();
    if (phone && phone->callCount() > 0) {
        reasons |= KSSoftwareUpdateReasonPhoneCall;
    }
    if (const auto modeless = KSShellServices::current().update().modelessSyncControllerIfExists();
        modeless && modeless->isAppSyncing()) {
        reasons |= KSSoftwareUpdateReasonAppSync;
    }
    const auto sync = KSShellServices::current().update().syncControllerIfExists();
    if (sync && sync->isRestoring()) {
        reasons |= KSSoftwareUpdateReasonHostRestore;
    }
    // The block changes a local mask by reference, and the mask is read right after the call. The
    // client therefore has to run the block before it returns; an answer that came later would
    // write to a variable that no longer exists.
    _client->isUpdateReadyForInstallation([&](bool ready, const std::optional<SUError>& error) {
        // A refusal adds a reason when it carries an error from the update domain; errors of other
        // domains leave the mask as it was.
        if (ready || !error || error->domain != SUErrorDomain) {
            return;
        }
        switch (error->code) {
        case SUErrorCodeUpdateNotInstallable:
        case SUErrorCodeNoUpdateDownloaded:
        case SUErrorCodeDescriptorNotInstallable:
            reasons |= KSSoftwareUpdateReasonNotInstallable;
            break;
        case SUErrorCodeInstallationTemporarilyDelayed:
            reasons |= KSSoftwareUpdateReasonTemporaryDelay;
            break;
        case SUErrorCodeAlreadyInstalling:
            reasons |= KSSoftwareUpdateReasonAlreadyInstalling;
            break;
        case SUErrorCodeInstallationConstraintsUnmet: {
            // The client's integer is merged into the mask as it stands, so the reason flags must
            // keep the same bit values as the client's constraint flags. Renumbering one side
            // alone would turn one reason into another.
            reasons |= static_cast<KSSoftwareUpdateNonInstallableReason>(
                error->userInfo[SUInstallationConstraintsUnmetKey].integerValue());
            const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
            // The client may still report the lock after the user has unlocked. If the passcode
            // lock was the sole reason, clearing it brings the mask to 0 and the alert can appear
            // instead of waiting for an unlock that has already happened.
            if ((reasons & KSSoftwareUpdateReasonPasscodeLocked) && authentication &&
                authentication->isAuthenticated()) {
                reasons &= ~KSSoftwareUpdateReasonPasscodeLocked;
                KSLogSoftwareUpdate().info("[SoftwareUpdate] We were passcode locked, but now we're not.  Reverting "
                                           "the passcode locked constraint.");
            }
            break;
        }
        default:
            break;
        }
    });
    KSLogSoftwareUpdate().info("SU is installable now? %d; reasons: %@", reasons == 0 ? 1 : 0, describeReasons(reasons));
    completion(reasons);
}

// --- Showing or scheduling the install alert

void KSSoftwareUpdateController::_showOrScheduleNextInstallAlert() {
    _isUpdateInstallable([this](KSSoftwareUpdateNonInstallableReason reasons) {
        _showNextInstallAlertWithReasonsOrScheduleIfNecessary(reasons, true);
    });
}

bool KSSoftwareUpdateController::_showNextInstallAlertWithReasonsOrScheduleIfNecessary(
    KSSoftwareUpdateNonInstallableReason reasons, bool scheduleIfNecessary) {
    // Without install options the alert is an ordinary one, not part of an automatic attempt.
    return _showNextInstallAlertWithReasonsOrScheduleIfNecessaryWithInstallOptions(reasons, scheduleIfNecessary,
                                                                                   std::nullopt);
}

// Decides what to do with a mask of reasons and returns true when it went on to show the alert.
// The branches run from strongest to weakest: no flow, nothing in the way, already installing,
// temporary delay, not installable, waitable, low disk space. With scheduleIfNecessary false it
// does not touch the reminder itself, as the night operation's attempt needs.
bool KSSoftwareUpdateController::_showNextInstallAlertWithReasonsOrScheduleIfNecessaryWithInstallOptions(
    KSSoftwareUpdateNonInstallableReason reasons, bool scheduleIfNecessary,
    const std::optional<KSSoftwareUpdateInstallOptions>& options) {
    // Clears the old reminder before deciding, so it cannot fire on top of the new outcome.
    // Branches that need another attempt set their own schedule further down, and so must come
    // after this.
    if (scheduleIfNecessary) {
        _scheduleInstallAlertReminderWithDate(std::nullopt, Strategy::None, "_showNextInstallAlertWithReason");
    }
    const Flow flow = _alertModel ? _alertModel->alertFlow() : Flow::None;
    // The key bag is made at installation time; a dialog without a countdown
    // installs nothing by itself, so the battery does not hold it back.
    reasons &= ~KSSoftwareUpdateReasonKeybagRequired;
    // With low battery as the sole reason, an InstallWithoutCountdown flow ends up with a mask of
    // 0 and shows its alert. An InstallTonightWithCountdown flow keeps the flag, since that alert
    // can start an install by itself.
    if ((flow == Flow::AutoDownloadNotify || flow == Flow::InstallWithoutCountdown) &&
        (reasons & KSSoftwareUpdateReasonBatteryLow)) {
        reasons &= ~KSSoftwareUpdateReasonBatteryLow;
        KSLogSoftwareUpdate().info(
            "Ignoring battery installation constraint because we're showing a dialog without a countdown.");
    }
    if (flow == Flow::None) {
        return false;
    }
    if (reasons == 0) {
        const auto& host = KSShellServices::current().workspace().shellStateHost();
        // When a keybag is still needed, installing will ask for the passcode, so the alert waits
        // for the homescreen. No shell state host counts as not showing it.
        if (!_client->isInstallationKeybagRequired() || (host && host->isShowingHomescreen())) {
            _showInstallAlertWithInstallOptions(options);
            return true;
        }
        if (scheduleIfNecessary) {
            // The UntilAble wait registers the homescreen observer, and that observer ends this
            // wait with an immediate attempt.
            _realertWithStrategyAndReason(Strategy::UntilAble, "Wait for homescreen to appear");
        }
        return false;
    }
    // Nothing is scheduled here, because the running install reports back through installDidFail
    // or installDidFinish.
    if (reasons & KSSoftwareUpdateReasonAlreadyInstalling) {
        return false;
    }
    if (reasons & KSSoftwareUpdateReasonTemporaryDelay) {
        if (scheduleIfNecessary) {
            // Sets a timer 60 seconds ahead, and its firing runs the whole check again. A delay
            // that persists thus leads to one attempt a minute.
            _realertWithStrategyAndReason(Strategy::OneMinute, "Temporary Delay");
        }
        return false;
    }
    if (reasons & KSSoftwareUpdateReasonNotInstallable) {
        if (scheduleIfNecessary) {
            // Drops the download and the alert state altogether, so no later event re-alerts for
            // an update that cannot be installed.
            resetStateForReason("Not Installable");
        }
        return false;
    }
    if (!scheduleIfNecessary) {
        return false;
    }
    std::string waitable;
    // Waitable reasons come before disk space. With a phone call and a full disk together, the
    // alert first waits for the call to end; the next check then finds disk space alone and shows
    // the error.
    if (_doesStateContainNonInstallableReasons(reasons, _waitableReasonsForShowingInstallAlert(), &waitable)) {
        _realertWithStrategyAndReason(Strategy::UntilAble, waitable);
    } else if (reasons & KSSoftwareUpdateReasonInsufficientDiskSpace) {
        // Builds the error in the same shape as the client's own, with the same domain, code and
        // user-info key, so the failure alert can treat both alike.
        _handleInstallError(SUError{SUErrorDomain, SUErrorCodeInstallationConstraintsUnmet,
                                    Value{{SUInstallationConstraintsUnmetKey,
                                           Value(static_cast<std::int64_t>(KSSoftwareUpdateReasonInsufficientDiskSpace))}}});
    }
    return false;
}

void KSSoftwareUpdateController::_showInstallAlertWithInstallOptions(
    const std::optional<KSSoftwareUpdateInstallOptions>& options) {
    if (SUManager::sharedInstance()->disallowsAvailabilityNotifications()) {
        KSLogSoftwareUpdate().info(
            "[Install Alert] Ignoring SU availability notification because a preference has disabled them.");
        return;
    }
    // Old install alerts go first, so two are not on screen at once. Strategy None also clears the
    // timer and the constraint observers, which is why the observers are registered again at the
    // end of this method.
    _dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
        "Dismissing existing install alerts to show a new one.", true, Strategy::None);
    _dismissInstallFailureAlertsWithoutRepop();
    // This starting value is the one used for InstallWithoutCountdown, whose case below just
    // breaks.
    KSSoftwareUpdateInstallAlertStyle style = KSSoftwareUpdateInstallAlertStyle::InstallWithoutCountdown;
    switch (_alertModel->alertFlow()) {
    case Flow::AutoDownloadNotify:
        style = KSSoftwareUpdateInstallAlertStyle::AutoDownload;
        break;
    case Flow::ManualUserDownload:
    case Flow::InstallTonightWithCountdown:
        style = KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown;
        break;
    case Flow::InstallWithoutCountdown:
        break;
    default:
        KS_ASSERT(false, "We should have a valid install alert flow.");
    }
    // A night operation is offered unless one was chosen already.
    std::shared_ptr<SUAutoInstallOperation> tonight;
    // A tracked operation means the user has already chosen the night, which must agree with the
    // model's flow; alertModelAlertFlowDidChangeFromTo keeps the two in step by dropping the
    // operation when the flow moves elsewhere.
    if (_tryTonightAutoInstallOperation) {
        KS_ASSERT(_alertModel->alertFlow() == Flow::InstallTonightWithCountdown,
                  "We should only have an existing auto install operation if our alert flow is an install tonight "
                  "flow (it was " + KSSoftwareUpdateAlertFlowName(_alertModel->alertFlow()) + ")");
    } else {
        // Capturing the local by reference works because createInstallTonightOperationWithResult
        // calls the block before it returns. The result may be null, and the alert is then built
        // without a night operation.
        createInstallTonightOperationWithResult(
            [&tonight](const std::shared_ptr<SUAutoInstallOperation>& operation) { tonight = operation; });
    }
    // The night was chosen already: its countdown alert offers no other.
    if (_alertModel->alertFlow() == Flow::InstallTonightWithCountdown) {
        tonight = nullptr;
    }
    const auto item = std::make_shared<KSSoftwareUpdateInstallAlertItem>(
        _updateToInstall, style, sharedFromThis<KSSoftwareUpdateController>(), tonight, options);
    KSLogSoftwareUpdate().info("[Install Alert] Presenting %{public}@ with auto install operation: %{public}@",
                               item->description(),
                               tonight ? KSAutoInstallOperationDescription(*tonight) : std::string("(null)"));
    alertItems()->activateAlertItem(item);
    // From now on a new block, such as an incoming call, takes the alert down and waits. It has to
    // follow the dismissal above, which unregisters these same observers.
    _registerForInstallationConstraintChangedNotifications();
}

// Forgets the update entirely: reminder, alerts, model state and download. The model object itself
// is kept and just reset. Once _updateToInstall is null, later calls to
// _realertWithStrategyAndReason stop at their first test, so a late event cannot bring the alert
// back.
void KSSoftwareUpdateController::resetStateForReason(const std::string& reason) {
    KSLogSoftwareUpdate().info("State reset for reason: %@", reason);
    _scheduleInstallAlertReminderWithDate(std::nullopt, Strategy::None, reason);
    if (const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        items->deactivateAlertItemsOfClass<KSBaseSoftwareUpdateAlertItem>();
    }
    if (_alertModel) {
        // If the reset reports a flow change, alertModelAlertFlowDidChangeFromTo also cancels the
        // tracked night operation.
        _alertModel->reset();
    }
    _updateToInstall = nullptr;
}

// Takes down the install alerts and then hands over to the re-alert code, even when no alert was
// up. Passing false leaves the install-later alert and the passcode screen alone; constraint
// changes use this so that a user in the middle of authenticating is not interrupted.
void KSSoftwareUpdateController::_dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
    const std::string& reason, bool includingInstallTonight, KSSoftwareUpdateRepopStrategy strategy) {
    if (const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        items->deactivateAlertItemsOfClass<KSSoftwareUpdateInstallAlertItem>();
        if (includingInstallTonight) {
            items->deactivateAlertItemsOfClass<KSSoftwareUpdateInstallLaterAlertItem>();
        }
    }
    if (includingInstallTonight) {
        // The passcode and terms asked for tonight's install go with its alerts.
        const auto active = KSWorkspaceActiveAlert();
        if (std::dynamic_pointer_cast<KSSoftwareUpdateAuthenticationAlertViewController>(active)) {
            KSWorkspaceDeactivateAlert(active);
        }
    }
    // Runs for Strategy::None too, which ends the wait for constraints, drops their observers and
    // clears the timer. Callers that still need the observers must register again afterwards.
    _realertWithStrategyAndReason(strategy, reason);
}

void KSSoftwareUpdateController::_dismissInstallFailureAlertsWithoutRepop() {
    const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists();
    if (!items) {
        return;
    }
    for (const auto& item : items->alertItemsOfClass<KSBaseSoftwareUpdateInstallFailureAlertItem>()) {
        const auto failure = std::dynamic_pointer_cast<KSBaseSoftwareUpdateInstallFailureAlertItem>(item);
        // Marks the item as dealt with before it is deactivated, so the mark is already there when
        // the item is taken down and its dismissal need not count as the user ignoring it.
        failure->setActionTaken(true);
        items->deactivateAlertItem(failure);
    }
}

void KSSoftwareUpdateController::_handleInstallError(const SUError& error) {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    // Reads the options of the running install, so installDidFail must clear them after this call
    // and not before. If there is no backlight controller the alert is shown, because the screen
    // cannot be told to be off.
    if (_pendingInstallOptions && _pendingInstallOptions->automaticInstallAttempt && backlight &&
        !backlight->screenIsOn()) {
        KSLogSoftwareUpdate().info("Not showing install failure alert because screen was off and we're coming from "
                                   "an automatic installation attempt.");
        return;
    }
    const std::string descriptor = _updateToInstall ? _updateToInstall->descriptor() : std::string();
    // The failure alerts are built around the update's descriptor; without one, for instance after
    // a state reset, there is nothing to report on.
    if (descriptor.empty()) {
        return;
    }
    const auto self = sharedFromThis<KSSoftwareUpdateController>();
    // A failed verification has its own alert, which is not given the error; the general one
    // carries the error along.
    if (error.isUpdateError(SUErrorCodeVerificationFailed)) {
        alertItems()->activateAlertItem(std::make_shared<KSSoftwareUpdateVerificationFailedAlertItem>(descriptor, self));
        return;
    }
    const auto item = std::make_shared<KSSoftwareUpdateUnableToInstallAlertItem>(descriptor, self);
    item->setError(error);
    alertItems()->activateAlertItem(item);
}

// Handles the failure of a download the user was not told about. A failure alert would be puzzling
// there, so the old state is dropped and the update is announced as available instead, but just
// when an error is given and it does not promise another try.
void KSSoftwareUpdateController::_autoDownloadUnknownToUserFailedForDescriptor(const std::string& descriptor,
                                                                               const std::optional<SUError>& error) {
    if (descriptor.empty()) {
        return;
    }
    resetStateForReason("Auto download unknown to user failed to download.");
    if (error && !error->userInfo[SUAutoDownloadWillRetryKey].boolValue()) {
        _showUpdateAvailableAlertForDescriptor(descriptor);
        // Set even when a preference has suppressed the alert, so the badge still points to the
        // waiting update.
        _toggleSettingsBadge(true);
    }
}

void KSSoftwareUpdateController::_showUpdateAvailableAlertForDescriptor(const std::string& descriptor) {
    if (SUManager::sharedInstance()->disallowsAvailabilityNotifications()) {
        KSLogSoftwareUpdate().info("Ignoring SU availability notification because a preference has disabled them.");
        return;
    }
    alertItems()->activateAlertItem(
        std::make_shared<KSSoftwareUpdateAvailableAlertItem>(descriptor, sharedFromThis<KSSoftwareUpdateController>()));
}

// --- The manager's events

void KSSoftwareUpdateController::downloadWasInvalidatedForNewUpdate(const std::string& descriptor) {
    // The alerts for the old download go away without a new one in their place; the replacement
    // brings its own alert when its download finishes.
    resetStateForReason("Download invalidated for new update available: " + descriptor);
}

void KSSoftwareUpdateController::automaticDownloadDidFailToStartForNewUpdate(const std::string& descriptor,
                                                                             const std::optional<SUError>& error) {
    _autoDownloadUnknownToUserFailedForDescriptor(descriptor, error);
}

void KSSoftwareUpdateController::downloadDidStart(const std::shared_ptr<SUDownload>& download) {
    // A new download replaces an earlier finished one, so its reminder and alerts are cleared
    // before listeners hear that a download is running. The pointer may be null, hence the test
    // inside the log text.
    resetStateForReason(fmt::format("New download started: {} for descriptor: {}", fmt::ptr(download.get()),
                                     download ? download->descriptor() : "(null)"));
    _postDownloadStateChanged(true);
}

void KSSoftwareUpdateController::downloadProgressDidChange(const std::shared_ptr<SUDownload>& download) {
    // Raises the flag when this phase is seen and does not lower it in other phases;
    // downloadDidFail is where it goes back to false.
    if (download && download->progressPhase() == SUDownloadPhaseFetchingQueuedRemotely && _alertModel) {
        _alertModel->setDownloadWasQueuedRemotely(true);
    }
}

// Chooses one of three answers: silence when the user cancelled, an "available" alert for an
// automatic download that fits the test below, and a failure alert for the rest. Cancellation is
// tested first, so cancelling an automatic download stays silent too. Listeners are told the
// download ended in every case.
void KSSoftwareUpdateController::downloadDidFail(const std::shared_ptr<SUDownload>& download, const SUError& error) {
    KSLogSoftwareUpdate().info("Software update download (%p) failed with error: %@", download.get(),
                               error.description());
    if (_alertModel) {
        _alertModel->setDownloadWasQueuedRemotely(false);
    }
    if (error.userInfo[SUUserRequestedCancellationKey].boolValue()) {
        KSLogSoftwareUpdate().info("User requested cancellation of the SU download; withholding the notification to "
                                   "the user of the failure.");
    } else if (download && download->metadata().isAutoDownload && download->metadata().activeDownloadPolicyType == 1) {
        _autoDownloadUnknownToUserFailedForDescriptor(download->descriptor(), error);
    } else if (download) {
        const auto item = std::make_shared<KSSoftwareUpdateDownloadFailedAlertItem>(
            download->descriptor(), sharedFromThis<KSSoftwareUpdateController>());
        item->setError(error);
        alertItems()->activateAlertItem(item);
    }
    _postDownloadStateChanged(false);
}

void KSSoftwareUpdateController::downloadDidFinish(const std::shared_ptr<SUDownload>& download) {
    KSLogSoftwareUpdate().info("Software update download (%p) completed successfully: %@", download.get(),
                               download ? download->description() : "(null)");
    if (!download) {
        _postDownloadStateChanged(false);
        return;
    }
    _postDownloadStateChanged(false);
    _isUpdateInstallable([this, download](KSSoftwareUpdateNonInstallableReason reasons) {
        // Tested before the download is stored, so an update that cannot be installed does not
        // become _updateToInstall even for a moment.
        if (reasons & KSSoftwareUpdateReasonNotInstallable) {
            resetStateForReason("Not Installable");
            return;
        }
        // Stored before the early return for a running install, because installDidStart and
        // _handleInstallError take the descriptor from it.
        _updateToInstall = download;
        if (reasons & KSSoftwareUpdateReasonAlreadyInstalling) {
            return;
        }
        // The model must hear of the download before its flow is read on the next line, as the
        // flow may depend on it.
        _alertModel->didDownloadUpdate(download);
        // Someone who started the download by hand is shown the alert as soon as nothing blocks
        // it. Others hear about it later: a download that finishes at 10:00 sets a reminder for
        // 20:00 the same day, or a week after that once the remind-me-later count has reached 3.
        if (_alertModel->alertFlow() == Flow::ManualUserDownload) {
            _showNextInstallAlertWithReasonsOrScheduleIfNecessary(reasons, true);
        } else {
            _realertWithStrategyAndReason(Strategy::Default, "Download completed successfully.");
        }
        _toggleSettingsBadge(true);
    });
}

void KSSoftwareUpdateController::installDidStart(const std::string& descriptor) {
    KSLogSoftwareUpdate().info("Software update install began for update: %@", descriptor);
    // Stops a pending reminder from putting an install alert over an install that is already under
    // way.
    _scheduleInstallAlertReminderWithDate(std::nullopt, Strategy::None, "Install starting.");
    if (_updateToInstall) {
        alertItems()->activateAlertItem(std::make_shared<KSSoftwareUpdateVerifyingUpdateAlertItem>(
            _updateToInstall->descriptor(), sharedFromThis<KSSoftwareUpdateController>()));
    }
}

void KSSoftwareUpdateController::installDidFail(const std::string&, const SUError& error) {
    KSLogSoftwareUpdate().info("Software update failed to apply update with error: %@", error.description());
    // The verifying alert is removed first, so that it does not stay up behind the failure alert
    // that may follow.
    if (const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        items->deactivateAlertItemsOfClass<KSSoftwareUpdateVerifyingUpdateAlertItem>();
    }
    _handleInstallError(error);
    // Cleared last because _handleInstallError uses these options to decide whether the failure
    // stays silent.
    _pendingInstallOptions.reset();
}

void KSSoftwareUpdateController::installDidFinish(const std::string&) {
    KSLogSoftwareUpdate().info("Software update applied.  Rebooting.");
    const bool automatic = _pendingInstallOptions && _pendingInstallOptions->automaticInstallAttempt;
    if (automatic) {
        const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
        for (const auto& held : _observers) {
            // Queued rather than called in place, so an observer that adds or removes observers
            // cannot upset the loop over _observers. Both pointers are weak and are locked when
            // the block runs, so either side may have gone by then.
            DispatchQueue::main()->async([weakSelf, held] {
                const auto self = weakSelf.lock();
                if (const auto observer = held.lock(); self && observer) {
                    observer->softwareUpdateControllerDidCompleteAutomaticInstallation(*self);
                }
            });
        }
    }
    // The update is applied, so the badge has nothing left to announce. It is cleared before the
    // restart is requested.
    _toggleSettingsBadge(false);
    KSRebootContext context("OTA Software Update");
    // Without stored options the restart is an ordinary one with the screen in use. The dark flag
    // is set in _installUpdateWithInstallOperationSourceOptions when a countdown runs out during
    // an automatic attempt.
    context.setDark(_pendingInstallOptions && _pendingInstallOptions->installDark);
    // Written before the restart is requested, because it is a note for the boot that follows.
    // Without a restart host the method ends here with the note already stored.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(true);
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->rebootWithContext(context);
    }
}

// Keeps the rule that a night operation is tracked just while the flow is
// InstallTonightWithCountdown. If the flow moves elsewhere, for example back to None after a
// reset, the operation is cancelled too, so it cannot start an install the user no longer expects.
void KSSoftwareUpdateController::alertModelAlertFlowDidChangeFromTo(KSSoftwareUpdateAlertModel&, Flow from, Flow to) {
    KSLogSoftwareUpdate().info("InstallAlertFlow changed from %{public}@ to %{public}@",
                               KSSoftwareUpdateAlertFlowName(from), KSSoftwareUpdateAlertFlowName(to));
    if (to != Flow::InstallTonightWithCountdown) {
        _setTryTonightAutoInstallOperationCancelIfNecessary(nullptr, true);
    }
}

// --- Installing

void KSSoftwareUpdateController::installNowFromSource(KSSoftwareUpdateInstallSource source) {
    installNowFromSourceOptions(source, std::nullopt);
}

void KSSoftwareUpdateController::installNowFromSourceOptions(
    KSSoftwareUpdateInstallSource source, const std::optional<KSSoftwareUpdateInstallOptions>& options) {
    _installUpdateWithInstallOperationSourceOptions(KSSoftwareUpdateInstallType::Now, nullptr, source, options);
}

void KSSoftwareUpdateController::installTonightWithOperation(const std::shared_ptr<SUAutoInstallOperation>& operation) {
    installTonightWithOperationOptions(operation, std::nullopt);
}

// The source is fixed to User, so the screen-off rule for a countdown that runs out does not apply
// on this path.
void KSSoftwareUpdateController::installTonightWithOperationOptions(
    const std::shared_ptr<SUAutoInstallOperation>& operation,
    const std::optional<KSSoftwareUpdateInstallOptions>& options) {
    _installUpdateWithInstallOperationSourceOptions(KSSoftwareUpdateInstallType::Tonight, operation,
                                                    KSSoftwareUpdateInstallSource::User, options);
}

// The common route for both install types. It clears the reminder, asks for the passcode or terms
// if the client needs a keybag, and then runs the install step. An operation must come with
// Tonight and must be absent with Now, as the assertions check.
void KSSoftwareUpdateController::_installUpdateWithInstallOperationSourceOptions(
    KSSoftwareUpdateInstallType type, const std::shared_ptr<SUAutoInstallOperation>& operation,
    KSSoftwareUpdateInstallSource source, const std::optional<KSSoftwareUpdateInstallOptions>& options) {
    // The alert the user tapped may have outlived its update, for instance if a newer one
    // invalidated the download meanwhile. The leftover alerts are closed and nothing is installed.
    if (!_updateToInstall) {
        _dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy("No update to install anymore", true,
                                                                               Strategy::None);
        return;
    }
    const bool tonight = type == KSSoftwareUpdateInstallType::Tonight;
    KS_ASSERT(tonight || !operation, "Should not have an install operation with an install type of Now");
    KS_ASSERT(!tonight || operation, "Should always have an install operation with an install type of Tonight");
    // Works on a copy, because the dark flag may be added below and the caller's options must stay
    // as they were.
    std::optional<KSSoftwareUpdateInstallOptions> installOptions = options;
    // A countdown that runs out during an unattended attempt installs with the screen off.
    if (installOptions && installOptions->automaticInstallAttempt &&
        source == KSSoftwareUpdateInstallSource::CountdownTimer) {
        installOptions->installDark = true;
    }
    KSLogSoftwareUpdate().info("Installation asked for of type: %{public}@",
                               KSSoftwareUpdateInstallOptionTitle(type).value_or(""));
    // Done before authentication, so the reminder cannot fire while the passcode screen is up.
    _scheduleInstallAlertReminderWithDate(std::nullopt, Strategy::None, "Install");
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    // Held as one step so that it can run at once or after authentication. It keeps a weak pointer
    // because the authentication alert stores it for as long as the user takes to answer.
    const auto installStep = [weakSelf, installOptions, tonight, operation] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Strategy None also stops watching the constraints, so a call or a sync that begins from
        // here on does not lead to a re-alert during the install.
        self->_dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
            "Install authentication succeeded.", true, Strategy::None);
        self->_dismissInstallFailureAlertsWithoutRepop();
        if (tonight) {
            self->_doInstallTonightConsent(operation, true);
        } else {
            self->_doInstallNowWithOptions(installOptions);
        }
    };
    // If the client already has its keybag the user is not asked again, and the install step runs
    // straight away.
    if (_client->isInstallationKeybagRequired()) {
        KSLogSoftwareUpdate().info("Presenting authentication UI because: keybagRequired=%d, installTypeTonight? %d", 1,
                                   tonight ? 1 : 0);
        // On a refusal nothing else happens: the next install alert comes
        // from the next event that shows or schedules one.
        _presentAuthenticationUIForInstallationWithInstallTypeWithInstallOperation(
            [installStep](bool authenticated) {
                if (authenticated) {
                    installStep();
                }
            },
            type, operation);
        return;
    }
    installStep();
}

// Puts up the passcode and terms screen and reports one yes or no through the result block. With a
// passcode set, yes means the keybag was created; without one, yes means the user agreed to the
// terms.
void KSSoftwareUpdateController::_presentAuthenticationUIForInstallationWithInstallTypeWithInstallOperation(
    std::function<void(bool)> result, KSSoftwareUpdateInstallType installType,
    const std::shared_ptr<SUAutoInstallOperation>& installOperation) {
    KSLogSoftwareUpdate().info("[Install Alert] Presenting authentication UI for installation.");
    auto alert = std::make_shared<KSSoftwareUpdateAuthenticationAlertViewController>(_updateToInstall, installType,
                                                                                     installOperation);
    alert->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto& authentication = host ? host->authenticationController() : nullptr;
    // Read before the screen appears and captured by the completion, so the answer is judged by
    // the same rule the screen was opened under. No device access host counts as no passcode.
    const bool passcodeSet = authentication && authentication->hasPasscodeSet();
    const bool tonight = installType == KSSoftwareUpdateInstallType::Tonight;
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    alert->setCompletion([weakSelf, passcodeSet, tonight, result = std::move(result)](
                             bool success, const std::optional<std::string>& passcode) {
        KSLogSoftwareUpdate().info("[Install Alert] Authentication success for tonight (%d)? %@", tonight ? 1 : 0,
                                   success ? "YES" : "NO");
        const auto self = weakSelf.lock();
        bool authenticated = false;
        if (success && self) {
            // A correct entry is not enough when a passcode is set: if the keybag cannot be made
            // from it, the result is still false and no install starts. A missing passcode is
            // passed on as an empty string.
            if (passcodeSet) {
                authenticated = self->createKeybagForPasscode(passcode.value_or(std::string()), tonight);
            } else {
                KSLogSoftwareUpdate().info(
                    "[Install Alert] Authenticated for terms and conditions only [no passcode set]!");
                authenticated = true;
            }
        }
        // Called in every case, also with false when the controller has gone, so the asker gets an
        // answer.
        if (result) {
            result(authenticated);
        }
    });
    KSWorkspaceActivateAlert(alert);
}

void KSSoftwareUpdateController::_doInstallNowWithOptions(const std::optional<KSSoftwareUpdateInstallOptions>& options) {
    // An automatic attempt carries out an earlier choice, so the model is not told that the user
    // has just picked Now.
    if (!(options && options->automaticInstallAttempt)) {
        _alertModel->willInstallWithType(KSSoftwareUpdateInstallType::Now);
    }
    if (const std::optional<SUError> error = _client->installUpdate()) {
        KSLogSoftwareUpdate().info("Unable to start the software update installation.  Something went wrong.");
        _handleInstallError(*error);
        return;
    }
    KSLogSoftwareUpdate().info("Installation starting: options = %@", options ? options->description() : "(null)");
    // Stored once the client has accepted the install; installDidFail and installDidFinish read it
    // from there. Default options stand in when none were given, so a set value marks an install
    // that was started here.
    _pendingInstallOptions = options.value_or(KSSoftwareUpdateInstallOptions{});
}

// Schedules the chosen night operation, or a fresh one if the offered one went stale while the
// alert stood open.
void KSSoftwareUpdateController::_doInstallTonightConsent(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                                          bool consent) {
    // The model is told before the operation is tracked. In the other order, a flow change
    // reported to alertModelAlertFlowDidChangeFromTo on the way could cancel the operation that
    // had just been stored.
    _alertModel->willInstallWithType(KSSoftwareUpdateInstallType::Tonight);
    if (operation && KSAutoInstallOperationIsValidForScheduling(*operation)) {
        _scheduleTryTonightOperationConsent(operation, consent);
        return;
    }
    KSLogSoftwareUpdate().info(
        "A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but it was "
        "already expired or cancelled when we got it.  Trying to fetch a new one.",
        operation.get());
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    // The fresh operation may be null as well; _scheduleTryTonightOperationConsent tests for that
    // and falls back to the default reminder.
    createInstallTonightOperationWithResult([weakSelf, consent](const std::shared_ptr<SUAutoInstallOperation>& fresh) {
        if (const auto self = weakSelf.lock()) {
            self->_scheduleTryTonightOperationConsent(fresh, consent);
        }
    });
}

// Accepts an operation just if it exists, its window has not begun, and it is neither expired nor
// cancelled. Each refusal ends the tonight choice and brings the alert back by the Default
// strategy, normally at the next 20:00, so the user can choose again.
void KSSoftwareUpdateController::_scheduleTryTonightOperationConsent(
    const std::shared_ptr<SUAutoInstallOperation>& operation, bool consent) {
    const auto refuse = [&](const char* ending) {
        KSLogSoftwareUpdate().info(
            "A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but %@",
            operation.get(), std::string(ending));
    };
    if (!operation) {
        refuse("it was nil.");
        _autoInstallOperationDidExpireWithRepopStrategy(nullptr, Strategy::Default);
        KS_ASSERT(!_tryTonightAutoInstallOperation,
                  "We should no longer have an auto install operation after expiring it.");
        return;
    }
    if (KSAutoInstallOperationIsForecastLogicallyExpired(*operation)) {
        refuse("it's start date had already begun.");
        // Unlike the expired and cancelled cases below, this operation may still be live, so it is
        // cancelled here before its end is recorded.
        operation->cancel();
        _autoInstallOperationWasCancelledWithRepopStrategy(operation, Strategy::Default);
        KS_ASSERT(!_tryTonightAutoInstallOperation,
                  "We should no longer have an auto install operation after cancelling it.");
        return;
    }
    if (operation->isExpired()) {
        refuse("it was already expired.");
        _autoInstallOperationDidExpireWithRepopStrategy(operation, Strategy::Default);
        KS_ASSERT(!_tryTonightAutoInstallOperation,
                  "We should no longer have an auto install operation after expiring it.");
        return;
    }
    if (operation->isCancelled()) {
        refuse("it was already cancelled.");
        _autoInstallOperationWasCancelledWithRepopStrategy(operation, Strategy::Default);
        KS_ASSERT(!_tryTonightAutoInstallOperation,
                  "We should no longer have an auto install operation after cancelling it.");
        return;
    }
    // Tracked before the agreement is set, because setting it can lead to
    // autoInstallOperationDidConsent, which asserts that the operation is the tracked one.
    _setTryTonightAutoInstallOperationCancelIfNecessary(operation, true);
    if (consent) {
        operation->setAgreementStatus(SUAutoInstallOperation::kAgreementStatusAccepted);
    }
}

// Hands over the client's operation before returning, and the block may receive null. Callers
// depend on the immediate call: _showInstallAlertWithInstallOptions fills a local variable from
// the block.
void KSSoftwareUpdateController::createInstallTonightOperationWithResult(
    const std::function<void(const std::shared_ptr<SUAutoInstallOperation>&)>& result) {
    const std::shared_ptr<SUAutoInstallOperation> operation = _client->currentAutoInstallOperation(true);
    KSLogSoftwareUpdate().info("Got new auto install operation: (%p)", operation.get());
    if (result) {
        result(operation);
    }
}

// The one place that changes the tracked operation, so delegate and cancellation stay in step with
// it. Passing null just ends the tracking.
void KSSoftwareUpdateController::_setTryTonightAutoInstallOperationCancelIfNecessary(
    const std::shared_ptr<SUAutoInstallOperation>& operation, bool cancelIfNecessary) {
    // Setting the same operation again must do nothing; without this test it would be treated as
    // the old one and cancelled.
    if (operation == _tryTonightAutoInstallOperation) {
        return;
    }
    // The member is replaced before the old operation is cancelled, so code that runs as a result
    // already sees the new value.
    const std::shared_ptr<SUAutoInstallOperation> old = std::exchange(_tryTonightAutoInstallOperation, operation);
    if (old) {
        // Cleared before the cancel, so the cancellation does not come back to this controller as
        // an event and bring up an alert nobody asked for.
        old->setDelegate(nullptr);
        if (cancelIfNecessary) {
            KSLogSoftwareUpdate().info(
                "Cancelling current auto install operation (%{public}@) for new operation: %{public}@ "
                "(cancelIfNecessary: %@)",
                KSAutoInstallOperationDescription(*old),
                operation ? KSAutoInstallOperationDescription(*operation) : std::string("(null)"), "YES");
            old->cancel();
        }
    }
    if (operation) {
        operation->setDelegate(sharedFromThis<KSSoftwareUpdateController>());
        KSLogSoftwareUpdate().info("Now tracking a new install tonight operation: %{public}@",
                                   KSAutoInstallOperationDescription(*operation));
    }
}

void KSSoftwareUpdateController::_autoInstallOperationWasCancelledWithRepopStrategy(
    const std::shared_ptr<SUAutoInstallOperation>& operation, Strategy strategy) {
    _endTryTonightOperation(operation, false, strategy);
}

void KSSoftwareUpdateController::_autoInstallOperationDidExpireWithRepopStrategy(
    const std::shared_ptr<SUAutoInstallOperation>& operation, Strategy strategy) {
    _endTryTonightOperation(operation, true, strategy);
}

// The common end for a cancelled or expired night operation. It stops tracking, tells the model,
// then closes the alerts and re-alerts by the given strategy. The operation may be null, since it
// is used for the log alone.
void KSSoftwareUpdateController::_endTryTonightOperation(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                                         bool expired, Strategy strategy) {
    KSLogSoftwareUpdate().info(expired ? "Auto install operation (%p) expired." : "Auto install operation (%p) was cancelled.",
                               operation.get());
    // Comes before the model is told. If the model then reports a flow change, the handler finds
    // nothing tracked and returns without a second cancel.
    _setTryTonightAutoInstallOperationCancelIfNecessary(nullptr, true);
    // Must precede the re-alert below, which reads the model's flow to decide whether there is
    // still something to show.
    _alertModel->autoInstallOperationWasCancelledOrExpired();
    _dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
        expired ? "Auto install operation expired" : "Auto install operation cancelled", true, strategy);
}

void KSSoftwareUpdateController::autoInstallOperationWasCancelled(
    const std::shared_ptr<SUAutoInstallOperation>& operation) {
    _hearEndOfOperation(operation, false);
}

void KSSoftwareUpdateController::autoInstallOperationDidExpire(const std::shared_ptr<SUAutoInstallOperation>& operation) {
    _hearEndOfOperation(operation, true);
}

// An expired window brings the install alert back at once, a cancelled one
// after the default duration.
void KSSoftwareUpdateController::_hearEndOfOperation(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                                     bool expired) {
    // Compares with the tracked pointer, so a late event from a replaced operation does not end
    // the current one. An expired window leads to Strategy::Immediate, a cancelled one to
    // Strategy::Default.
    if (operation && operation == _tryTonightAutoInstallOperation) {
        _endTryTonightOperation(operation, expired, expired ? Strategy::Immediate : Strategy::Default);
        return;
    }
    if (operation) {
        // An operation that is no longer tracked loses its delegate, so it sends nothing more to
        // this controller.
        operation->setDelegate(nullptr);
    }
    KSLogSoftwareUpdate().info(expired ? "Auto install operation (%p) expired, but we weren't tracking it (tracking %p currently)."
                                       : "Auto install operation (%p) cancelled, but we weren't tracking it (tracking %p currently).",
                               operation.get(), _tryTonightAutoInstallOperation.get());
}

void KSSoftwareUpdateController::autoInstallOperationDidConsent(const std::shared_ptr<SUAutoInstallOperation>& operation) {
    // Nothing remains to be done: _scheduleTryTonightOperationConsent has already stored the
    // operation and set the agreement itself.
    KS_ASSERT(operation == _tryTonightAutoInstallOperation,
              "Shouldn't get operation install consent for things that we aren't tracking");
}

void KSSoftwareUpdateController::autoInstallOperationIsReadyToInstall(
    const std::shared_ptr<SUAutoInstallOperation>& operation, ReadyResponse response) {
    KSLogSoftwareUpdate().info(
        "Received event that auto install operation is ready to install (operation = %p, "
        "currentlyScheduledOperation = %p).",
        operation.get(), _tryTonightAutoInstallOperation.get());
    // An operation that was replaced may still report that it is ready. Acting on it would start
    // an install for a choice that is no longer current.
    if (!operation || operation != _tryTonightAutoInstallOperation) {
        KSLogSoftwareUpdate().info(
            "Auto install operation (%p) is ready to install, but we weren't tracking it (tracking %p currently).",
            operation.get(), _tryTonightAutoInstallOperation.get());
        return;
    }
    KS_ASSERT(_alertModel->alertFlow() == Flow::InstallTonightWithCountdown,
              "We should only be in the install tonight alert flow.");
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    _isUpdateInstallable([weakSelf, operation, response = std::move(response)](KSSoftwareUpdateNonInstallableReason reasons) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        KSSoftwareUpdateInstallOptions options;
        // This mark follows the attempt through to the end. It allows the dark install when the
        // countdown runs out, keeps a failure silent while the screen is off, and makes
        // installDidFinish tell the observers.
        options.automaticInstallAttempt = true;
        // Passes false so that a blocked attempt does not set up its own reminder. With a phone
        // call in progress, for example, the method returns false and the operation is told so
        // through the response.
        const bool shown = self->_showNextInstallAlertWithReasonsOrScheduleIfNecessaryWithInstallOptions(reasons, false,
                                                                                                        options);
        KSLogSoftwareUpdate().info("Auto install operation (%p) is ready to install, and attempting: %@",
                                   operation.get(), shown ? "YES" : "NO");
        if (response) {
            response(shown, std::nullopt);
        }
    });
}

// Has the client make the keybag and returns whether it worked. The purpose is passed along, so
// the client knows if the keybag is for tonight's install or for an immediate one.
bool KSSoftwareUpdateController::createKeybagForPasscode(const std::string& passcode, bool forInstallTonight) {
    if (!_client->createInstallationKeybag(passcode, forInstallTonight)) {
        KSLogSoftwareUpdate().info("[Install Alert] Unable to create installation keybag with passcode!");
        return false;
    }
    KSLogSoftwareUpdate().info("[Install Alert] Authenticated for passcode and terms and conditions!");
    // If a keybag were still required after a successful creation, the next install request would
    // ask for the passcode all over again.
    KS_ASSERT(!_client->isInstallationKeybagRequired(), "Installation keybag should no longer be required at this point.");
    return true;
}

// --- Re-alerts

void KSSoftwareUpdateController::repopInstallAlertWithDefaultDurationFromNowForReason(const std::string& reason) {
    if (_alertModel && _alertModel->alertFlow() != Flow::None) {
        // Told before the date is worked out, because _computeDefaultRealertDate reads the
        // remind-me-later count. If this choice brings the count from 2 to 3, the new date already
        // lies a week further on.
        _alertModel->userSelectedRemindMeLater();
    }
    _realertWithStrategyAndReason(Strategy::Default, reason);
}

// Moves the reminder a week on whatever the remind-me-later count is, while the default variant
// does so from the third choice.
void KSSoftwareUpdateController::repopInstallAlertWithWeekDurationFromNowForReason(const std::string& reason) {
    if (_alertModel && _alertModel->alertFlow() != Flow::None) {
        _alertModel->userSelectedRemindMeLater();
    }
    _realertWithStrategyAndReason(Strategy::OneWeek, reason);
}

// The point where re-alerts meet. Each call first ends any wait and drops the constraint
// observers, then sets up what the strategy needs, so the latest call wins and two strategies are
// not active together.
void KSSoftwareUpdateController::_realertWithStrategyAndReason(Strategy strategy, const std::string& reason) {
    _scheduleInstallAlertWhenAble = false;
    _unregisterForInstallationConstraintChangeNotifications();
    // Without an update there is nothing to remind about. The timer is still cleared, because an
    // earlier call may have left one running.
    if (!_updateToInstall || !_alertModel || _alertModel->alertFlow() == Flow::None) {
        _scheduleInstallAlertReminderWithDate(std::nullopt, strategy, "No more update to install.");
        KSLogSoftwareUpdate().info(
            "[Install Alert] Installation alert was halted due to not having an update to install anymore.");
        return;
    }
    KSLogSoftwareUpdate().info("[Install Alert] Repop strategy changed to: %{public}@ (Reason=%@)",
                               KSSoftwareUpdateRepopStrategyName(strategy).value_or("(null)"), reason);
    const Date now = Date::now();
    switch (strategy) {
    case Strategy::None:
        _scheduleInstallAlertReminderWithDate(std::nullopt, Strategy::None, reason);
        break;
    case Strategy::Default:
        _scheduleInstallAlertReminderWithDate(_computeDefaultRealertDate(), strategy, reason);
        break;
    // The reminder is cleared before the attempt because the attempt can schedule again itself,
    // for example with OneMinute during a temporary delay. Anything scheduled after it would
    // overwrite that result.
    case Strategy::Immediate:
        _scheduleInstallAlertReminderWithDate(std::nullopt, strategy, reason);
        _showOrScheduleNextInstallAlert();
        break;
    // No constraints are watched during these five seconds. The firing timer goes through
    // _isUpdateInstallable again, so a call that starts in between still holds the alert back.
    case Strategy::ImmediateWithSmallBuffer:
        _scheduleInstallAlertReminderWithDate(now.dateByAddingTimeInterval(kSmallBuffer), strategy, reason);
        break;
    case Strategy::OneMinute:
        _scheduleInstallAlertReminderWithDate(now.dateByAddingTimeInterval(kOneMinute), strategy, reason);
        break;
    // Asked for on a Monday at 10:00, this gives 20:00 that day and then adds seven days, so the
    // alert comes back the next Monday at 20:00.
    case Strategy::OneWeek:
        _scheduleInstallAlertReminderWithDate(
            addingDays(_computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(now), kWeekDays), strategy, reason);
        break;
    // Has no date. The wait ends when a constraint lifts or the homescreen appears, so the flag
    // and the observers must both be set; the top of this method has just cleared them.
    case Strategy::UntilAble:
        _scheduleInstallAlertReminderWithDate(std::nullopt, strategy, reason);
        _scheduleInstallAlertWhenAble = true;
        _registerForInstallationConstraintChangedNotifications();
        break;
    }
}

// With a count of 2 at 10:00 the result is 20:00 today; with a count of 3 it is 20:00 a week from
// today. Without a model the plain date is used.
Date KSSoftwareUpdateController::_computeDefaultRealertDate() const {
    const Date date = _computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(Date::now());
    return _alertModel && _alertModel->remindMeLaterCount() >= kRemindMeLaterCountForWeek ? addingDays(date, kWeekDays)
                                                                                          : date;
}

// Gives a moment after the start date. From 14:30 the fallback is 20:00 the same day; from 22:15
// it is 20:00 the next day.
Date KSSoftwareUpdateController::_computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(Date start) const {
    // The device has no usage-prediction service: there is never a predicted
    // last unlock, so the evening fallback applies.
    const std::optional<Date> predicted;
    KSLogSoftwareUpdate().info("[KSSoftwareUpdateController] Duolo predicts the next last unlock date from %{public}@ "
                               "is %{public}@",
                               start.description(), predicted ? predicted->description() : "(null)");
    std::optional<Date> date;
    if (predicted) {
        date = predicted->dateByAddingTimeInterval(-kFourHours);
    }
    // A predicted time that is already past is no use for a reminder, so it is replaced just like
    // a missing one.
    if (!date || date->timeIntervalSinceDate(start) <= 0) {
        KSLogSoftwareUpdate().info("[KSSoftwareUpdateController] Duolo prediction -4 hours (%{public}@) is before "
                                   "start date (%{public}@) or nil.  Correcting to use hardcoded 8:00 PM on or after "
                                   "the start date.",
                                   date ? date->description() : "(null)", start.description());
        const Calendar calendar = Calendar::currentCalendar();
        DateComponents evening = calendar.componentsFromDate(start);
        evening.hour = kFallbackHour;
        evening.minute = 0;
        evening.second = 0;
        // If the calendar cannot build the evening, the start itself is used. The difference below
        // is then 0, so the result becomes the same time one day later rather than a date that is
        // already due.
        Date fallback = calendar.dateFromComponents(evening).value_or(start);
        // The test includes equality: a start at exactly 20:00:00 gives a difference of 0 and
        // moves to the next evening, which prevents a reminder that would fire at once.
        if (fallback.timeIntervalSinceDate(start) <= 0) {
            fallback = addingDays(fallback, 1);
        }
        date = fallback;
    }
    KSLogSoftwareUpdate().info("[KSSoftwareUpdateController] Final date computed: %{public}@", date->description());
    return *date;
}

// Replaces the reminder. An old timer is invalidated first, so at most one is pending, and a
// missing date just clears it. The model is given the strategy and date in both cases, and
// _initializeState reads them back from the model.
void KSSoftwareUpdateController::_scheduleInstallAlertReminderWithDate(std::optional<Date> date, Strategy strategy,
                                                                       const std::string& reason) {
    if (_installTimer) {
        _installTimer->invalidate();
        _installTimer = nullptr;
    }
    if (_alertModel) {
        _alertModel->setInstallAlertRepopStrategyWithFireDate(strategy, date);
    }
    if (!date) {
        KSLogSoftwareUpdate().info("[Install Alert] Cleared software update install alert reminder date for reason: %@",
                                   reason);
        return;
    }
    KSLogSoftwareUpdate().info("[Install Alert] Scheduling new software update install alert reminder at %{public}@ "
                               "for reason: %@ (repopStrategy: %@)",
                               date->description(), reason, KSSoftwareUpdateRepopStrategyName(strategy).value_or("(null)"));
    // The controller owns the timer, so a strong pointer in the callback would form a cycle and
    // neither would be freed.
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    // Held by the power management at the wall-clock date: it never wakes the
    // device nor fires early, and a date passed asleep fires on the wake.
    _installTimer = std::make_shared<PersistentTimer>(
        *date, std::string(kInstallAlertReminderServiceIdentifier),
        PersistentTimer::Options{.wakesSystem = false, .userVisible = true, .minimumEarlyFireProportion = 1.0},
        [weakSelf](PersistentTimer&) {
            if (const auto self = weakSelf.lock()) {
                // Cleared before the alert is shown, because showing can schedule a new timer.
                // Clearing it afterwards would throw that one away.
                self->_installTimer = nullptr;
                self->_showOrScheduleNextInstallAlert();
            }
        });
    // On the main run loop, since the controller is created on the main thread and its state has
    // no locks.
    _installTimer->scheduleInRunLoop(RunLoop::main());
}

// --- Constraints

void KSSoftwareUpdateController::_registerForInstallationConstraintChangedNotifications() {
    // Registers from a clean slate, so calling this twice does not make each change arrive twice.
    _unregisterForInstallationConstraintChangeNotifications();
    _observingConstraints = true;
    const std::weak_ptr<KSSoftwareUpdateController> weakSelf = sharedFromThis<KSSoftwareUpdateController>();
    const auto center = NotificationCenter::defaultCenter();
    // Wraps each handler with the same two tests. The flag test drops a notification that still
    // arrives after unregistering has begun, and the weak pointer covers a controller that has
    // gone.
    const auto watch = [&](std::string name, std::function<void(KSSoftwareUpdateController&)> handler) {
        center->addObserver(weakSelf, std::move(name), nullptr, [weakSelf, handler](const Notification&) {
            if (const auto self = weakSelf.lock(); self && self->_observingConstraints) {
                handler(*self);
            }
        });
    };
    // Asks for the present state instead of trusting the notification's direction, so one handler
    // serves both locking and unlocking. With no authentication controller the device counts as
    // locked.
    watch(std::string(KSFUserAuthenticationStateDidChangeNotification), [](KSSoftwareUpdateController& self) {
        const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
        self._installationConstraintChanged(!(authentication && authentication->isAuthenticated()), "Passcode Locked");
    });
    watch("KSCallCountChangedNotification", [](KSSoftwareUpdateController& self) {
        const auto phone = KSShellServices::current().update().callsAndRadioIfExists();
        self._installationConstraintChanged(phone && phone->callCount() > 0, "Phone Call");
    });
    watch(std::string(KSSyncSessionBeganNotification),
          [](KSSoftwareUpdateController& self) { self._installationConstraintChanged(true, "Tunevale Sync"); });
    watch(std::string(KSSyncSessionEndedNotification),
          [](KSSoftwareUpdateController& self) { self._installationConstraintChanged(false, "Tunevale Sync"); });
    // Begin and end share one handler because it reads the restore state itself and passes on
    // whether a restore is running now.
    for (const std::string_view name : {KSSkyvaultRestoreDidBeginNotification, KSSkyvaultRestoreDidEndNotification}) {
        watch(std::string(name), [](KSSoftwareUpdateController& self) {
            const auto modeless = KSShellServices::current().update().modelessSyncControllerIfExists();
            self._installationConstraintChanged(modeless && modeless->isRestoringFromSkyvault(),
                                                _stringForInstallNotAllowableReason(KSSoftwareUpdateReasonCloudRestore));
        });
    }
    watch(std::string(KSTunevaleRestoreStateDidChangeNotification), [](KSSoftwareUpdateController& self) {
        const auto sync = KSShellServices::current().update().syncControllerIfExists();
        self._installationConstraintChanged(sync && sync->isRestoring(),
                                            _stringForInstallNotAllowableReason(KSSoftwareUpdateReasonHostRestore));
    });
    // The network reports through its own monitor rather than the notification center, and
    // networkChangedFromNetworkTypeToNetworkType tests the same flag. It must be removed
    // separately when unregistering.
    SUNetworkMonitor::sharedInstance()->addObserver(
        std::static_pointer_cast<SUNetworkMonitorObserver>(sharedFromThis<KSSoftwareUpdateController>()));
    // The homescreen is not a block, so leaving it does not take an alert down. Its appearance
    // just ends a wait, and it does so without the five-second buffer.
    watch("KSHomescreenDisplayChangedNotification", [](KSSoftwareUpdateController& self) {
        const auto& host = KSShellServices::current().workspace().shellStateHost();
        if (self._scheduleInstallAlertWhenAble && host && host->isShowingHomescreen()) {
            self._realertWithStrategyAndReason(Strategy::Immediate, "Homescreen activated");
        }
    });
}

void KSSoftwareUpdateController::_unregisterForInstallationConstraintChangeNotifications() {
    // Returns early when nothing is registered, which makes it cheap for
    // _realertWithStrategyAndReason to call every time.
    if (!_observingConstraints) {
        return;
    }
    _observingConstraints = false;
    SUNetworkMonitor::sharedInstance()->removeObserver(this);
    if (const auto center = NotificationCenter::defaultCenter()) {
        // This list must match the names registered above. A name missing here would leave its
        // observer behind, and each new registration would add one more. Removing by name leaves
        // the sleep and wake observers from start() in place.
        for (const std::string_view name :
             {KSFUserAuthenticationStateDidChangeNotification, std::string_view("KSCallCountChangedNotification"),
              KSSyncSessionBeganNotification, KSSyncSessionEndedNotification, KSSkyvaultRestoreDidBeginNotification,
              KSSkyvaultRestoreDidEndNotification, KSTunevaleRestoreStateDidChangeNotification,
              std::string_view("KSHomescreenDisplayChangedNotification")}) {
            center->removeObserver(this, name, nullptr);
        }
    }
}

// A call that begins while the alert is up removes it and starts the wait. When the call ends, an
// attempt follows five seconds later and checks all reasons again, so a sync still running sends
// it back to waiting. A lifted block changes nothing when no wait is on, which leaves a visible
// alert alone.
void KSSoftwareUpdateController::_installationConstraintChanged(bool blocked, const std::string& label) {
    if (blocked) {
        _dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(label, false, Strategy::UntilAble);
    } else if (_scheduleInstallAlertWhenAble) {
        _realertWithStrategyAndReason(Strategy::ImmediateWithSmallBuffer, label);
    }
}

// --- The settings badge and version migration

bool KSSoftwareUpdateController::_isSettingsBadgedForSoftwareUpdate() const {
    return settingsDefaults()->isBadgedForSoftwareUpdate();
}

void KSSoftwareUpdateController::_savePreferencesBadgeFlag(bool badged) {
    // Stores the flag apart from the icon's own badge. _toggleSettingsBadge compares against this
    // flag, so the two should be changed together.
    settingsDefaults()->setBadgedForSoftwareUpdate(badged);
}

// Sets or clears the update badge on the Settings icon and records it. The stored flag, not the
// icon, decides whether there is anything to do.
void KSSoftwareUpdateController::_toggleSettingsBadge(bool badged) {
    if (_isSettingsBadgedForSoftwareUpdate() == badged) {
        return;
    }
    if (badged) {
        std::shared_ptr<KSUserSessionController> sessions =
            KSShellServices::current().update().userSessionControllerIfExists();
        // Just switching the badge on is refused in such a session; clearing it is still possible.
        // The flag is not saved either, so a later call in another kind of session can set the
        // badge.
        if (sessions && sessions->sessionType() == KSUserSessionController::kEducationalSessionType) {
            KSLogCommon().log("Disallowing enabling of the SU badge in EDU Multi-User.");
            return;
        }
    }
    std::shared_ptr<KSApplication> settings = settingsApplication();
    // Leaves the flag unsaved, so a later call with the same value is not taken for a repeat and
    // tries again.
    if (!settings) {
        return;
    }
    const Value current = settings->badgeNumberOrString();
    if (badged) {
        settings->setBadge(Value(1));
    } else if (current.isNumber() && current.integerValue() <= 1) {
        // Reached for a number of 1 or less, which is what this code itself sets. A badge of 3, or
        // one holding text, is left alone because it carries something else as well.
        settings->setBadge(Value());
    }
    KSLogSoftwareUpdate().info("Saving badge to Settings icon: %{public}@",
                               settings->badgeNumberOrString().description());
    // Saved after the icon has changed, so the flag does not claim a badge that was not set.
    _savePreferencesBadgeFlag(badged);
}

// Joins version and build with a colon, so a new build of the same version counts as a change too.
// The version comes first, which lets the legacy check compare a prefix such as "5.0".
std::string KSSoftwareUpdateController::_stringForCurrentVersionPreference() {
    const std::shared_ptr<DeviceInfo> device = DeviceInfo::current();
    return device->answerForCapability("ProductVersion").stringValue("") + ":" + device->buildVersion();
}

void KSSoftwareUpdateController::_saveLastKnownVersionPreference(const std::string& version) {
    softwareUpdateDefaults()->setLastOSVersion(version);
}

// Clears update state left by another system version. A missing value, as on a first start,
// migrates; a string equal to the current version does not, and a different string does. A stored
// value that is neither null nor a string is left alone and ends the method.
void KSSoftwareUpdateController::_migrateForNewOSVersionIfNecessary() {
    const std::shared_ptr<KSSoftwareUpdateDefaults> defaults = softwareUpdateDefaults();
    const Value stored = defaults->storedLastOSVersion();
    const std::string current = _stringForCurrentVersionPreference();
    if (!stored.isNull() && (!stored.isString() || stored.stringValue() == current)) {
        return;
    }
    KSLogSoftwareUpdate().info("Migrating software update settings at startup because a new OS version was detected.");
    _saveLastKnownVersionPreference(current);
    defaults->setSoftwareUpdateState(Value());
    _toggleSettingsBadge(false);
    // Uses the value read at the top, because the stored preference already holds the new version
    // by now.
    _clearLegacyBadgeIfNecessary(stored.asString());
}

// A stored "5.0:" plus build matches, and so does any longer version text that begins with "5.0".
// A first start has no earlier version and returns at once.
void KSSoftwareUpdateController::_clearLegacyBadgeIfNecessary(const std::optional<std::string>& previousVersion) {
    if (!previousVersion || !previousVersion->starts_with(kLegacyBadgeVersionPrefix)) {
        return;
    }
    KSLogSoftwareUpdate().info("Running software update badge migration from 5.0 (clearing Settings badge)");
    softwareUpdateDefaults()->clearLegacyBadgePreference();
    _savePreferencesBadgeFlag(false);
    if (std::shared_ptr<KSApplication> settings = settingsApplication()) {
        // Clears the badge whatever it shows, while _toggleSettingsBadge would leave a number
        // above 1 in place.
        settings->setBadge(Value());
    }
}

// Keeps the badge flag in memory while the settings are wiped. It must run before the reset, and
// completeMigrationForSettingsReset after it; in the other order the flag would be read after it
// was lost.
void KSSoftwareUpdateController::prepareMigrationForSettingsReset() {
    _settingsResetPrefsBadgedFlag = _isSettingsBadgedForSoftwareUpdate();
}

void KSSoftwareUpdateController::completeMigrationForSettingsReset() {
    _savePreferencesBadgeFlag(_settingsResetPrefsBadgedFlag);
    // Without this the next start would find no stored version, take it for a new system and clear
    // the update state and the badge flag restored just above.
    _saveLastKnownVersionPreference(_stringForCurrentVersionPreference());
}
