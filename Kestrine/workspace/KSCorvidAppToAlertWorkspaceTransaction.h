#pragma once

#include "workspace/KSCorvidWorkspaceTransaction.h"

#include <memory>
#include <string>

class KSWorkspaceAlert;
class KSWorkspaceApplication;

// A car alert comes up over whatever the car shows; it becomes the car's
// top display. Run by the main workspace as its current transaction. Main
// thread only.
class KSCorvidAppToAlertWorkspaceTransaction final : public KSCorvidWorkspaceTransaction {
public:
    // The request's alert to activate must exist and not be the car's active alert.
    explicit KSCorvidAppToAlertWorkspaceTransaction(std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSWorkspaceAlert>& alert() const { return _activatingAlert; }
    // The car showed its launcher (or an application that cannot show on it).
    bool isFromCorvidLauncher() const { return _fromCorvidLauncher; }
    std::string debugDescription() const;

protected:
    void _begin() override;

private:
    std::shared_ptr<KSWorkspaceAlert> _activatingAlert;
    std::shared_ptr<KSWorkspaceApplication> _topApplication;
    bool _fromCorvidLauncher = false;
};
