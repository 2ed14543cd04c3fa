#pragma once

#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <functional>
#include <memory>

class KSDisableActiveInterfaceOrientationChangeAssertion;
class KSLockScreenViewControllerBase;

// Lays out applications, or the home screen, on the main display while the
// lock screen stays on top of them. The lock screen is made the active alert
// first when it is not among the alerts yet; that alert change stays open
// until the layout transition beneath it has ended, or until this
// transaction goes, whichever comes first. The active interface orientation
// is held still while the applications are laid out. Animation is off
// unless a subclass turns it back on, and the to-app clean-up is not done.
// Main queue only.
class KSActivateAppUnderLockScreenWorkspaceTransaction : public KSToAppsWorkspaceTransaction,
                                                         public KSAlertChangeTransactionDelegate {
public:
    // A lock-screen controller is required.
    KSActivateAppUnderLockScreenWorkspaceTransaction(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
        std::shared_ptr<KSLockScreenViewControllerBase> lockScreenController);
    ~KSActivateAppUnderLockScreenWorkspaceTransaction() override;

    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenController() const {
        return _lockScreenController;
    }
    // The alert change that brought the lock screen up, when one was needed.
    const std::shared_ptr<KSAlertChangeTransaction>& toLockscreenAlertTransaction() const {
        return _toLockscreenAlertTransaction;
    }

    // The lock screen is active: the applications are laid out beneath it.
    bool wantsAlertDidActivateWithCompletion() const override { return true; }
    void alertDidActivateWithCompletion(const std::shared_ptr<KSAlert>& alert,
                                        KSAlertChangeTransactionDelegate::Completion completion) override;

protected:
    void _begin() override;
    void _didComplete() override;
    bool shouldPerformToAppStateCleanupOnCompletion() const override { return false; }
    // false for a launch from the lock screen's bottom corner.
    bool _shouldUpdateUnderLockStateForForegroundScenes() const override;
    void _endTransition() override;

private:
    void _kickoffAlertActivation();
    void _alertDidActivate();
    void _callAndClearAlertActivationCompletionIfNecessary();
    void _invalidateOrientationAssertion();

    const std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenController;
    std::shared_ptr<KSDisableActiveInterfaceOrientationChangeAssertion>
        _disableActiveOrientationChangeAssertion;
    std::shared_ptr<KSAlertChangeTransaction> _toLockscreenAlertTransaction;
    KSAlertChangeTransactionDelegate::Completion _alertActivationCompletion;
};
