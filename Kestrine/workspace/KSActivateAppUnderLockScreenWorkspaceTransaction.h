/*
 * Declares a to-apps transaction that shares ownership of a lock screen controller for its whole
 * life and hands it out by reference.
 */
#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>

class KSLockScreenViewControllerBase;

// Brings an application on screen beneath the lock screen, which stays.
// Main queue only.
class KSActivateAppUnderLockScreenWorkspaceTransaction : public KSToAppsWorkspaceTransaction {
public:
    KSActivateAppUnderLockScreenWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
                                                     std::shared_ptr<KSLockScreenViewControllerBase> lockScreenController);

    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenController() const { return _lockScreenController; }

protected:
    void _begin() override;

private:
    // The pointer is const, so the controller cannot be exchanged once the transaction is made.
    const std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenController;
};
