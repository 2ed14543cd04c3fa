#include "update/KSSoftwareUpdateInstallLaterAlertItem.h"

#include "base/KSLog.h"
#include "update/KSAutoInstallForecastDateCache.h"
#include "update/KSAutoInstallOperationAdditions.h"
#include "update/KSSoftwareUpdateController.h"
#include "update/KSSoftwareUpdateInstallOperationLifeCycleHandler.h"

#include "foundation/InternalInconsistencyException.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "toolkit/TKAlertController.h"

namespace {

// The button that installs in the window, by how far away the window is.
const char* installButtonKey(KSAutoInstallForecastScheduleType type) {
    switch (type) {
    case KSAutoInstallForecastScheduleType::Tonight:
        return "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TONIGHT";
    case KSAutoInstallForecastScheduleType::TomorrowNight:
        return "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TOMORROW_NIGHT";
    case KSAutoInstallForecastScheduleType::Later:
        return "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_LATER";
    case KSAutoInstallForecastScheduleType::Unknown:
        break;
    }
    RaiseInternalInconsistency("Install operation schedule type was unknown.");
}

} // namespace

KSSoftwareUpdateInstallLaterAlertItem::KSSoftwareUpdateInstallLaterAlertItem(
    std::string descriptor, const std::shared_ptr<KSSoftwareUpdateController>& controller,
    std::shared_ptr<KSSoftwareUpdateInstallOperationLifeCycleHandler> handler)
    : KSBaseSoftwareUpdateAlertItem(std::move(descriptor), controller), _handler(std::move(handler)) {
    KS_ASSERT(_handler, "Must have a KSSoftwareUpdateInstallOperationLifeCycleHandler for the tryTonight operation");
}

std::string KSSoftwareUpdateInstallLaterAlertItem::alertTitle() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_TITLE");
}

std::string KSSoftwareUpdateInstallLaterAlertItem::alertMessage() const {
    const auto& operation = _handler ? _handler->tryTonightOperation() : nullptr;
    if (operation) {
        const auto cache = KSAutoInstallOperationForecastDateCache(*operation);
        const std::string start = cache->roundedStartTimeString();
        const std::string end = cache->roundedEndTimeString();
        if (!start.empty() && !end.empty()) {
            const std::string key = "SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_INSTALL_BODY_" +
                                    cache->formatCardinalityForStartTime() + "_TO_" +
                                    cache->formatCardinalityForEndTime();
            return KSIconStringWithNames(KSIconLocalizedString(key), {updateName(), start, end});
        }
    }
    return KSIconStringWithName(KSIconLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_INSTALL_BODY_FALLBACK"),
                                updateName());
}

void KSSoftwareUpdateInstallLaterAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                              bool requirePasscodeForActions) {
    KSBaseSoftwareUpdateAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const auto& operation = _handler ? _handler->tryTonightOperation() : nullptr;
    const auto type = operation ? KSAutoInstallOperationForecastDateCache(*operation)->scheduleType()
                                : KSAutoInstallForecastScheduleType::Unknown;
    if (type != KSAutoInstallForecastScheduleType::Unknown && !locked) {
        _addButton<KSSoftwareUpdateInstallLaterAlertItem>(
            installButtonKey(type), TKAlertActionStyle::Default, [](KSSoftwareUpdateInstallLaterAlertItem& item) {
                KSLogSoftwareUpdate().info("[%{public}@] Install tonight action taken", item.className());
                item._choseInstallTonight = true;
                item._handler->setUsed(true);
                if (const auto controller = item.softwareUpdateController()) {
                    controller->installTonightWithOperation(item._handler->tryTonightOperation());
                }
            });
    }
    _addButton<KSSoftwareUpdateInstallLaterAlertItem>(
        "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER", TKAlertActionStyle::Default,
        [](KSSoftwareUpdateInstallLaterAlertItem& item) {
            KSLogSoftwareUpdate().info("[%{public}@] Remind me later action taken", item.className());
            item.scheduleInstallAlertRepopOnDismissWithReason("\"Later\" from install tonight alert");
            item.deactivateForButton();
        });
}

void KSSoftwareUpdateInstallLaterAlertItem::scheduleInstallAlertRepopOnDismissWithReason(const std::string& reason) {
    _repopOnDismiss = true;
    _repopReason = reason.empty() ? className() : reason;
}

void KSSoftwareUpdateInstallLaterAlertItem::willDeactivateForReason(KSAlertItemDeactivateReason reason) {
    if (reason == KSAlertItemDeactivateReason::Lock && !_choseInstallTonight) {
        scheduleInstallAlertRepopOnDismissWithReason("Locked over install tonight alert.");
    }
    if (_repopOnDismiss) {
        if (const auto controller = softwareUpdateController()) {
            controller->repopInstallAlertWithDefaultDurationFromNowForReason(_repopReason);
        }
    }
    if (_handler) {
        bool cancel = !_choseInstallTonight;
        if (reason == KSAlertItemDeactivateReason::Pended) {
            cancel = false;
        } else if (reason == KSAlertItemDeactivateReason::Lock) {
            cancel = !_choseInstallTonight && dismissOnLock() && !reappearsAfterLock();
        }
        if (cancel) {
            _handler->cancel();
            _handler = nullptr;
        }
    }
    KSBaseSoftwareUpdateAlertItem::willDeactivateForReason(reason);
}
