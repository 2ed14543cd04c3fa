#include "update/KSSoftwareUpdateInstallAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSPlatformController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSUserAuthenticationController.h"
#include "update/KSAutoInstallForecastDateCache.h"
#include "update/KSAutoInstallOperationAdditions.h"
#include "update/KSSoftwareUpdateAuthenticationAlertViewController.h"
#include "update/KSSoftwareUpdateController.h"
#include "update/KSSoftwareUpdateInstallLaterAlertItem.h"
#include "update/KSSoftwareUpdateInstallOperationLifeCycleHandler.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"
#include "toolkit/TKAlertController.h"

#include <fmt/format.h>

#include <utility>

namespace {

constexpr double kCountdownTick = 1.0;
// Where internal builds send their impressions of an update.
constexpr const char* kInternalFeedbackSite = "https://feedback.orvane.internal/update";

} // namespace

KSSoftwareUpdateInstallAlertItem::KSSoftwareUpdateInstallAlertItem(
    std::shared_ptr<SUDownload> download, KSSoftwareUpdateInstallAlertStyle style,
    const std::shared_ptr<KSSoftwareUpdateController>& controller,
    std::shared_ptr<SUAutoInstallOperation> tryTonightOperation,
    std::optional<KSSoftwareUpdateInstallOptions> installOptions)
    : KSBaseSoftwareUpdateAlertItem(download ? download->descriptor() : std::string(), controller),
      _download(std::move(download)), _style(style), _installOptions(installOptions),
      _tryTonightHandler(tryTonightOperation ? std::make_shared<KSSoftwareUpdateInstallOperationLifeCycleHandler>(
                                                   std::move(tryTonightOperation))
                                             : nullptr) {}

KSSoftwareUpdateInstallAlertItem::KSSoftwareUpdateInstallAlertItem(
    std::shared_ptr<SUDownload> download, const std::shared_ptr<KSSoftwareUpdateController>& controller)
    : KSSoftwareUpdateInstallAlertItem(std::move(download), KSSoftwareUpdateInstallAlertStyle::InstallWithoutCountdown,
                                       controller, nullptr, std::nullopt) {}

KSSoftwareUpdateInstallAlertItem::~KSSoftwareUpdateInstallAlertItem() { _stopCountdown(); }

std::string KSSoftwareUpdateInstallAlertItem::_styleName() const {
    return KSSoftwareUpdateInstallModeDescription(_style).value_or("Unknown");
}

std::string KSSoftwareUpdateInstallAlertItem::description() const {
    return fmt::format("<{}:{} - {}>", className(), fmt::ptr(this), _styleName());
}

std::string KSSoftwareUpdateInstallAlertItem::alertTitle() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_TITLE");
}

std::string KSSoftwareUpdateInstallAlertItem::alertMessage() const {
    switch (_style) {
    case KSSoftwareUpdateInstallAlertStyle::AutoDownload: {
        std::string body =
            KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_DOWNLOAD_BODY"), updateName());
        const auto platform = KSShellServices::current().applications().platformControllerIfExists();
        if (platform && platform->isInternalInstall()) {
            body += "\n\n" + KSIconStringWithNames(
                                 KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_DOWNLOAD_INTERNAL_LIVABILITY"),
                                 {descriptor(), kInternalFeedbackSite});
        }
        return body;
    }
    case KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown:
        return _countdownMessage();
    case KSSoftwareUpdateInstallAlertStyle::InstallWithoutCountdown:
        break;
    }
    return KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_NON_COUNTDOWN_BODY"), updateName());
}

std::string KSSoftwareUpdateInstallAlertItem::_countdownMessage() const {
    const char* key = _secondsLeft == 1 ? "SOFTWARE_UPDATE_INSTALL_ALERT_COUNTDOWN_BODY_SINGULAR"
                                        : "SOFTWARE_UPDATE_INSTALL_ALERT_COUNTDOWN_BODY_PLURAL";
    return KSIconStringWithNames(KSIconLocalizedString(key), {updateName(), std::to_string(_secondsLeft)});
}

bool KSSoftwareUpdateInstallAlertItem::shouldShowInLockScreen() const { return _countsDown(); }

bool KSSoftwareUpdateInstallAlertItem::undimsScreen() const {
    return !(_installOptions && _installOptions->automaticInstallAttempt);
}

void KSSoftwareUpdateInstallAlertItem::performUnlockAction() {
    if (_countsDown()) {
        deactivate();
    }
}

std::string KSSoftwareUpdateInstallAlertItem::lockLabel() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_LOCK_LABEL");
}

std::string KSSoftwareUpdateInstallAlertItem::shortLockLabel() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_LOCK_LABEL_SHORT");
}

void KSSoftwareUpdateInstallAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSBaseSoftwareUpdateAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    _addButton<KSSoftwareUpdateInstallAlertItem>("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW",
                                                 TKAlertActionStyle::Default,
                                                 [](KSSoftwareUpdateInstallAlertItem& item) {
                                                     item._installUpdateNowFromTimer(false);
                                                 });
    const auto operation = tryTonightOperation();
    if (operation && !locked &&
        KSAutoInstallOperationForecastDateCache(*operation)->scheduleType() != KSAutoInstallForecastScheduleType::Unknown) {
        _addButton<KSSoftwareUpdateInstallAlertItem>(
            "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER", TKAlertActionStyle::Default,
            [](KSSoftwareUpdateInstallAlertItem& item) { item._attemptInstallTonight(); });
    } else {
        _addButton<KSSoftwareUpdateInstallAlertItem>(
            "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER", TKAlertActionStyle::Default,
            [](KSSoftwareUpdateInstallAlertItem& item) {
                KSLogSoftwareUpdate().info("[%@] Remind me later action taken", item.className());
                item._deferFromButton("Later");
            });
    }
    if (_style == KSSoftwareUpdateInstallAlertStyle::AutoDownload) {
        _addButton<KSSoftwareUpdateInstallAlertItem>(
            "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_DETAILS", TKAlertActionStyle::Default,
            [](KSSoftwareUpdateInstallAlertItem& item) {
                KSLogSoftwareUpdate().info("[%{public}@] Route to settings action taken", item.className());
                item.activateSoftwareUpdateSettingsDisplay();
                item._deferFromButton("Details");
            });
    }
}

std::shared_ptr<SUAutoInstallOperation> KSSoftwareUpdateInstallAlertItem::tryTonightOperation() const {
    return _tryTonightHandler ? _tryTonightHandler->tryTonightOperation() : nullptr;
}

void KSSoftwareUpdateInstallAlertItem::_attemptInstallTonight() {
    KSLogSoftwareUpdate().info("[%{public}@] Attempting to showing install tonight alert.", className());
    const auto operation = tryTonightOperation();
    if (operation && KSAutoInstallOperationIsValidForScheduling(*operation)) {
        _showInstallTonight();
        return;
    }
    KSLogSoftwareUpdate().info("[%{public}@] Try tonight operation (%p) is no longer valid.  Refreshing it.",
                               className(), operation.get());
    std::shared_ptr<SUAutoInstallOperation> fresh;
    if (const auto controller = softwareUpdateController()) {
        controller->createInstallTonightOperationWithResult(
            [&fresh](const std::shared_ptr<SUAutoInstallOperation>& result) { fresh = result; });
    }
    if (fresh && fresh != operation && KSAutoInstallOperationIsValidForScheduling(*fresh)) {
        _tryTonightHandler = std::make_shared<KSSoftwareUpdateInstallOperationLifeCycleHandler>(fresh);
        _showInstallTonight();
        return;
    }
    scheduleInstallAlertRepopOnDismissWithReason("Try tonight operation refreshed but still expired.");
    deactivateForButton();
}

void KSSoftwareUpdateInstallAlertItem::_showInstallTonight() {
    KSLogSoftwareUpdate().info("[%{public}@] Showing install tonight alert.", className());
    _choseInstallTonight = true;
    _stopCountdown();
    const auto controller = softwareUpdateController();
    // The wrapper goes with the choice: this item no longer cancels it.
    const auto handler = std::exchange(_tryTonightHandler, nullptr);
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto& authentication = host ? host->authenticationController() : nullptr;
    if (authentication && authentication->hasPasscodeSet()) {
        auto alert = std::make_shared<KSSoftwareUpdateAuthenticationAlertViewController>(
            _download, KSSoftwareUpdateInstallType::Tonight, handler->tryTonightOperation());
        alert->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
        const std::weak_ptr<KSSoftwareUpdateController> weakController = controller;
        alert->setCompletion([weakController, handler](bool success, const std::optional<std::string>& passcode) {
            const auto owner = weakController.lock();
            if (!owner) {
                return;
            }
            if (!success) {
                owner->repopInstallAlertWithDefaultDurationFromNowForReason(
                    "Authentication failed from install tonight passcode authentication alert with incorrect passcode");
            } else if (owner->createKeybagForPasscode(passcode.value_or(std::string()), true)) {
                handler->setUsed(true);
                owner->installTonightWithOperation(handler->tryTonightOperation());
            } else {
                owner->repopInstallAlertWithDefaultDurationFromNowForReason(
                    "Creating keybag failed from install tonight passcode authentication alert with correct passcode");
            }
        });
        KSWorkspaceActivateAlert(alert);
    } else if (const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        items->activateAlertItem(
            std::make_shared<KSSoftwareUpdateInstallLaterAlertItem>(descriptor(), controller, handler));
    }
    deactivateForButton();
}

void KSSoftwareUpdateInstallAlertItem::_deferFromButton(const std::string& button) {
    scheduleInstallAlertRepopOnDismissWithReason("\"" + button + "\" from " + className() + " of style: " +
                                                  _styleName());
    deactivateForButton();
}

void KSSoftwareUpdateInstallAlertItem::_installUpdateNowFromTimer(bool fromTimer) {
    KSLogSoftwareUpdate().info("[%{public}@] %{public}@ action taken%@", className(),
                               KSSoftwareUpdateInstallOptionTitle(KSSoftwareUpdateInstallType::Now).value_or(""),
                               fromTimer ? " from timer" : "");
    _stopCountdown();
    if (const auto controller = softwareUpdateController()) {
        controller->installNowFromSourceOptions(
            fromTimer ? KSSoftwareUpdateInstallSource::CountdownTimer : KSSoftwareUpdateInstallSource::User,
            _installOptions);
    }
}

void KSSoftwareUpdateInstallAlertItem::scheduleInstallAlertRepopOnDismissWithReason(
    const std::optional<std::string>& reason) {
    _repopOnDismiss = true;
    _repopReason = reason.value_or(className());
}

void KSSoftwareUpdateInstallAlertItem::willDeactivateForReason(KSAlertItemDeactivateReason reason) {
    if (_repopOnDismiss) {
        if (const auto controller = softwareUpdateController()) {
            controller->repopInstallAlertWithDefaultDurationFromNowForReason(_repopReason);
        }
    }
    if (_countsDown()) {
        _stopCountdown();
    }
    KSBaseSoftwareUpdateAlertItem::willDeactivateForReason(reason);
}

void KSSoftwareUpdateInstallAlertItem::_setOccluded(bool occluded) {
    KSBaseSoftwareUpdateAlertItem::_setOccluded(occluded);
    if (!_countsDown()) {
        return;
    }
    if (occluded) {
        _stopCountdown();
    } else {
        _startCountdown();
    }
}

void KSSoftwareUpdateInstallAlertItem::_startCountdown() {
    _stopCountdown();
    _secondsLeft = kCountdownSeconds;
    const std::weak_ptr<KSSoftwareUpdateInstallAlertItem> weakSelf = sharedFromThis<KSSoftwareUpdateInstallAlertItem>();
    _countdownTimer = RunLoopTimer::withTimeInterval(kCountdownTick, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_countdownTimerFired();
        }
    });
    RunLoop::main().addTimerForMode(_countdownTimer, RunLoopMode::Common);
    _updateCountdownMessage();
}

void KSSoftwareUpdateInstallAlertItem::_stopCountdown() {
    if (_countdownTimer) {
        _countdownTimer->invalidate();
        _countdownTimer = nullptr;
    }
}

void KSSoftwareUpdateInstallAlertItem::_updateCountdownMessage() {
    KS_ASSERT(_countsDown(), "Should not countdown if we're not in the countdown install alert flow.");
    if (const auto controller = alertController()) {
        controller->setMessage(_countdownMessage());
    }
}

void KSSoftwareUpdateInstallAlertItem::_countdownTimerFired() {
    KS_ASSERT(_countsDown(), "Cannot have the timer fire if we're not in the countdown install alert flow.");
    KSLogSoftwareUpdate().info("Countdown timer hit.  Firing");
    if (_secondsLeft-- == 1) {
        _stopCountdown();
        _installUpdateNowFromTimer(true);
        return;
    }
    _updateCountdownMessage();
}
