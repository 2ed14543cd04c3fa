#pragma once

#include "update/KSSoftwareUpdateTypes.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <optional>

// The install-alert state that must survive a reboot, kept as one dictionary
// in the software-update group of the local defaults. Loads on creation;
// setters only change the fields, save() writes them. Main thread only.
class KSSoftwareUpdateStatePersistence final : public Object {
public:
    KSSoftwareUpdateStatePersistence();

    KSSoftwareUpdateInstallAlertFlow alertFlow() const { return _alertFlow; }
    void setAlertFlow(KSSoftwareUpdateInstallAlertFlow flow) { _alertFlow = flow; }
    const std::optional<Date>& nextAlertDate() const { return _nextAlertScheduledDate; }
    KSSoftwareUpdateRepopStrategy nextAlertRepopStrategy() const { return _nextAlertRepopStrategy; }
    void setNextAlertRepopStrategyWithNextAlertDate(KSSoftwareUpdateRepopStrategy strategy, std::optional<Date> nextAlertDate);
    bool downloadWasQueuedRemotely() const { return _downloadWasQueuedRemotely; }
    void setDownloadWasQueuedRemotely(bool queued) { _downloadWasQueuedRemotely = queued; }
    std::int64_t remindMeLaterCount() const { return _remindMeLaterCount; }
    void setRemindMeLaterCount(std::int64_t count) { _remindMeLaterCount = count; }

    void save();

    std::string description() const override;

private:
    void _load();

    KSSoftwareUpdateInstallAlertFlow _alertFlow = KSSoftwareUpdateInstallAlertFlow::None;
    std::optional<Date> _nextAlertScheduledDate;
    KSSoftwareUpdateRepopStrategy _nextAlertRepopStrategy = KSSoftwareUpdateRepopStrategy::None;
    bool _downloadWasQueuedRemotely = false;
    std::int64_t _remindMeLaterCount = 0;
};
