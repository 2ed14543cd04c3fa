#pragma once

#include "car/KSCorvidAppToAppWorkspaceTransaction.h"

// The car display after an application exited: it is laid out without the
// application and shows the launcher. A null car animation runs from the
// start, and the car's top display goes alongside it. Main thread only.
class KSCorvidAppExitedWorkspaceTransaction final : public KSCorvidAppToAppWorkspaceTransaction {
public:
    // The application must not be one that relaunches after exiting.
    KSCorvidAppExitedWorkspaceTransaction(std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request,
                                          const std::shared_ptr<KSWorkspaceApplication>& exitedApp);

protected:
    void _begin() override;
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override;
};
