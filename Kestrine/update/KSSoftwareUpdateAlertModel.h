#pragma once

#include "update/KSSoftwareUpdateStatePersistence.h"
#include "update/KSSoftwareUpdateTypes.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSSoftwareUpdateAlertModel;
class SUAutoInstallOperation;
class SUDownload;

class KSSoftwareUpdateAlertModelDelegate {
public:
    virtual ~KSSoftwareUpdateAlertModelDelegate() = default;
    virtual void alertModelAlertFlowDidChangeFromTo(KSSoftwareUpdateAlertModel& model,
                                              KSSoftwareUpdateInstallAlertFlow from,
                                              KSSoftwareUpdateInstallAlertFlow to) = 0;
};

// Where the install alerts of one downloaded update stand: which flow
// applies, when the next alert is due and how often the user deferred it.
// Every change is saved at once, so the alerts resume after a reboot.
// Main thread only.
class KSSoftwareUpdateAlertModel final : public Object {
public:
    // No download and no operation.
    KSSoftwareUpdateAlertModel();
    // Loads the stored state and repairs a flow that does not fit `download`.
    KSSoftwareUpdateAlertModel(std::shared_ptr<SUDownload> download,
                               std::shared_ptr<SUAutoInstallOperation> autoInstallOperation);

    std::shared_ptr<KSSoftwareUpdateAlertModelDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSSoftwareUpdateAlertModelDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<SUDownload>& updateToInstall() const { return _updateToInstall; }

    KSSoftwareUpdateInstallAlertFlow alertFlow() const { return _persistence->alertFlow(); }
    std::optional<Date> nextAlertDate() const { return _persistence->nextAlertDate(); }
    KSSoftwareUpdateRepopStrategy nextAlertRepopStrategy() const { return _persistence->nextAlertRepopStrategy(); }
    std::int64_t remindMeLaterCount() const { return _persistence->remindMeLaterCount(); }
    bool downloadWasQueuedRemotely() const { return _persistence->downloadWasQueuedRemotely(); }

    void reset();
    void userSelectedRemindMeLater();
    void autoInstallOperationWasCancelledOrExpired();
    void setDownloadWasQueuedRemotely(bool queued);
    void didDownloadUpdate(const std::shared_ptr<SUDownload>& download);
    void willInstallWithType(KSSoftwareUpdateInstallType type);
    void setInstallAlertRepopStrategyWithFireDate(KSSoftwareUpdateRepopStrategy strategy, std::optional<Date> fireDate);

    std::string description() const override;

private:
    KSSoftwareUpdateInstallAlertFlow _initialFlowForDownload(const SUDownload& download) const;
    void _setInstallAlertFlow(KSSoftwareUpdateInstallAlertFlow flow, const std::string& reason);
    void _setRemindMeLaterCount(std::int64_t count);

    std::weak_ptr<KSSoftwareUpdateAlertModelDelegate> _delegate;
    std::unique_ptr<KSSoftwareUpdateStatePersistence> _persistence;
    std::shared_ptr<SUDownload> _updateToInstall;
};
