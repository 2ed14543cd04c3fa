#include "update/KSSoftwareUpdateAlertModel.h"

#include "base/KSLog.h"

#include "foundation/InternalInconsistencyException.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"

#include <utility>

using Flow = KSSoftwareUpdateInstallAlertFlow;

namespace {

std::string describeDate(const std::optional<Date>& date) { return date ? date->description() : "(null)"; }

} // namespace

KSSoftwareUpdateAlertModel::KSSoftwareUpdateAlertModel() : KSSoftwareUpdateAlertModel(nullptr, nullptr) {}

KSSoftwareUpdateAlertModel::KSSoftwareUpdateAlertModel(std::shared_ptr<SUDownload> download,
                                                       std::shared_ptr<SUAutoInstallOperation> autoInstallOperation)
    : _persistence(std::make_unique<KSSoftwareUpdateStatePersistence>()), _updateToInstall(std::move(download)) {
    KSLogSoftwareUpdate().info("Software update persistence initialized: %@", _persistence->description());
    const Flow storedFlow = _persistence->alertFlow();
    if (!_updateToInstall) {
        _setInstallAlertFlow(Flow::None, "Bad persistence state detected; no SU download detected and had previous "
                                         "alert flow: \"" +
                                             KSSoftwareUpdateAlertFlowName(storedFlow) + "\" -- resetting to None.");
    } else if (storedFlow == Flow::None) {
        const Flow flow = autoInstallOperation && autoInstallOperation->isScheduled()
                              ? Flow::InstallTonightWithCountdown
                              : _initialFlowForDownload(*_updateToInstall);
        _setInstallAlertFlow(flow, "Bad persistence state detected; fixing up alert flow to: \"" +
                                       KSSoftwareUpdateAlertFlowName(flow) + "\" based on update to install.");
    }
}

KSSoftwareUpdateInstallAlertFlow KSSoftwareUpdateAlertModel::_initialFlowForDownload(const SUDownload& download) const {
    KSLogCommon().log("download metadata: %@", download.description());
    if (download.metadata().isAutoDownload || _persistence->downloadWasQueuedRemotely()) {
        return Flow::AutoDownloadNotify;
    }
    return Flow::ManualUserDownload;
}

void KSSoftwareUpdateAlertModel::_setInstallAlertFlow(Flow flow, const std::string& reason) {
    const Flow oldFlow = _persistence->alertFlow();
    if (flow == oldFlow) {
        return;
    }
    KSLogSoftwareUpdate().info("[Persistence] Install alert flow changed to: %{public}@ for reason: %@",
                               KSSoftwareUpdateAlertFlowName(flow), reason);
    _persistence->setAlertFlow(flow);
    _persistence->save();
    if (std::shared_ptr<KSSoftwareUpdateAlertModelDelegate> delegate = _delegate.lock()) {
        delegate->alertModelAlertFlowDidChangeFromTo(*this, oldFlow, flow);
    }
}

void KSSoftwareUpdateAlertModel::reset() {
    _updateToInstall.reset();
    setDownloadWasQueuedRemotely(false);
    _setInstallAlertFlow(Flow::None, "Reset model");
    setInstallAlertRepopStrategyWithFireDate(KSSoftwareUpdateRepopStrategy::None, std::nullopt);
    _setRemindMeLaterCount(0);
}

void KSSoftwareUpdateAlertModel::userSelectedRemindMeLater() {
    _setRemindMeLaterCount(_persistence->remindMeLaterCount() + 1);
    const Flow flow = _persistence->alertFlow();
    KS_ASSERT(flow != Flow::None, "We should never have a 'None' flow when setting an install alert scheduled date.");
    if (flow == Flow::ManualUserDownload || flow == Flow::InstallTonightWithCountdown) {
        _setInstallAlertFlow(Flow::InstallWithoutCountdown, "User selected 'Remind me later'");
    }
}

void KSSoftwareUpdateAlertModel::autoInstallOperationWasCancelledOrExpired() {
    const Flow flow = _persistence->alertFlow();
    KS_ASSERT(flow == Flow::AutoDownloadNotify || flow == Flow::InstallTonightWithCountdown,
              "We should never have a '" + KSSoftwareUpdateAlertFlowName(flow) +
                  "' flow with an outstanding auto install operation.");
    _setInstallAlertFlow(Flow::InstallWithoutCountdown, "Auto install operation was cancelled or expired.");
}

void KSSoftwareUpdateAlertModel::setDownloadWasQueuedRemotely(bool queued) {
    if (_persistence->downloadWasQueuedRemotely() == queued) {
        return;
    }
    KSLogSoftwareUpdate().info("[Persistence] Setting download was queued remotely: %@", queued ? "YES" : "NO");
    _persistence->setDownloadWasQueuedRemotely(queued);
    _persistence->save();
}

void KSSoftwareUpdateAlertModel::_setRemindMeLaterCount(std::int64_t count) {
    if (_persistence->remindMeLaterCount() == count) {
        return;
    }
    KSLogSoftwareUpdate().info("[Persistence] Setting remind me later count: %ld", count);
    _persistence->setRemindMeLaterCount(count);
    _persistence->save();
}

void KSSoftwareUpdateAlertModel::didDownloadUpdate(const std::shared_ptr<SUDownload>& download) {
    _updateToInstall = download;
    if (download) {
        _setInstallAlertFlow(_initialFlowForDownload(*download), "Download completed");
    }
}

void KSSoftwareUpdateAlertModel::willInstallWithType(KSSoftwareUpdateInstallType type) {
    switch (type) {
    case KSSoftwareUpdateInstallType::Tonight:
        _setInstallAlertFlow(Flow::InstallTonightWithCountdown, "Install tonight chosen");
        break;
    case KSSoftwareUpdateInstallType::Now:
        _setInstallAlertFlow(Flow::InstallWithoutCountdown, "Install now chosen");
        break;
    }
}

void KSSoftwareUpdateAlertModel::setInstallAlertRepopStrategyWithFireDate(KSSoftwareUpdateRepopStrategy strategy,
                                                              std::optional<Date> fireDate) {
    if (_persistence->nextAlertDate() == fireDate && _persistence->nextAlertRepopStrategy() == strategy) {
        return;
    }
    KSLogSoftwareUpdate().info("[Persistence] Next install alert date changed to: %{public}@ from repop strategy: "
                               "%{public}@",
                               describeDate(fireDate), KSSoftwareUpdateRepopStrategyName(strategy).value_or("(null)"));
    _persistence->setNextAlertRepopStrategyWithNextAlertDate(strategy, fireDate);
    _persistence->save();
}

std::string KSSoftwareUpdateAlertModel::description() const {
    return "<KSSoftwareUpdateAlertModel persistence=" + _persistence->description() +
           " updateToInstall=" + (_updateToInstall ? _updateToInstall->description() : "(null)") + ">";
}
