#pragma once

#include "car/KSCorvidAlertToAppWorkspaceTransaction.h"

#include <memory>
#include <string>

class KSWorkspaceAlert;

// From an ordinary car alert to an application another car alert stands in
// for: the old alert goes, then the impersonating alert comes up and is the
// car's top display. Main thread only.
class KSCorvidAlertToImpersonatedAppWorkspaceTransaction final
    : public KSCorvidAlertToAppWorkspaceTransaction {
public:
    // The request needs an application in the car's primary role and an
    // impersonating alert to activate.
    explicit KSCorvidAlertToImpersonatedAppWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    std::string debugDescription() const;

protected:
    std::shared_ptr<KSWorkspaceEntity> _effectiveTopEntity() const override;
    void _alertDidDeactivate() override;

private:
    std::shared_ptr<KSWorkspaceAlert> _toAlert;
};
