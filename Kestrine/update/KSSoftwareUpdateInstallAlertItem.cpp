#include "update/KSSoftwareUpdateInstallAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSLog.h"
#include "statusbar/KSPlatformController.h"
#include "update/KSSoftwareUpdateController.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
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
    std::optional<KSSoftwareUpdateInstallOptions> installOptions)
    : KSBaseSoftwareUpdateAlertItem(download ? download->descriptor() : std::string(), controller),
      _download(std::move(download)), _style(style), _installOptions(installOptions) {}

KSSoftwareUpdateInstallAlertItem::KSSoftwareUpdateInstallAlertItem(
    std::shared_ptr<SUDownload> download, const std::shared_ptr<KSSoftwareUpdateController>& controller)
    : KSSoftwareUpdateInstallAlertItem(std::move(download), KSSoftwareUpdateInstallAlertStyle::InstallWithoutCountdown,
                                       controller, std::nullopt) {}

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
        const auto platform = KSPlatformController::sharedInstanceIfExists();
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
    _addButton<KSSoftwareUpdateInstallAlertItem>(
        "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER", TKAlertActionStyle::Default,
        [](KSSoftwareUpdateInstallAlertItem& item) {
            KSLogSoftwareUpdate().info("[%@] Remind me later action taken", item.className());
            item._deferFromButton("Later");
        });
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

void KSSoftwareUpdateInstallAlertItem::_deferFromButton(const std::string& button) {
    _scheduleInstallAlertRepopOnDismissWithReason("\"" + button + "\" from " + className() + " of style: " +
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

void KSSoftwareUpdateInstallAlertItem::_scheduleInstallAlertRepopOnDismissWithReason(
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
