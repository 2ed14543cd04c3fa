#include "legacylock/KSLockScreenSlideUpToAppWorkspaceTransaction.h"

#include "applications/KSApplication.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKSynchronizedTransaction.h"

KSLockScreenSlideUpToAppWorkspaceTransaction::KSLockScreenSlideUpToAppWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {
    const auto& context = transitionRequest()->applicationContext();
    for (const auto& entity :
         context ? context->entities() : std::vector<std::shared_ptr<KSWorkspaceEntity>>{}) {
        const auto workspaceApplication = std::dynamic_pointer_cast<KSWorkspaceApplication>(entity);
        if (const auto application = workspaceApplication ? workspaceApplication->application() : nullptr) {
            application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromPellis);
            application->setFlagForActivationSetting(SWSettingFlagYes,
                                                     kKSAppActivationSettingFromLockScreenBottomCorner);
        }
    }
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::_assertDidBegin() const {
    KS_ASSERT(_didBegin, "how can we get here if we didn't begin the transaction? -> " + description());
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::_begin() {
    addMilestone(kGestureCompletedMilestone);
    _didBegin = true;
    if (const auto& layout = layoutController()) {
        layout->beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
    }
    KSMainWorkspaceTransaction::_begin();
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::addSlaveTransaction(
    const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    if (const auto synchronized = std::dynamic_pointer_cast<WKSynchronizedTransaction>(transaction)) {
        synchronized->setSynchronizationDelegate(std::static_pointer_cast<WKSynchronizedTransactionDelegate>(
            sharedFromThis<KSLockScreenSlideUpToAppWorkspaceTransaction>()));
    }
    KSMainWorkspaceTransaction::addSlaveTransaction(transaction);
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::_notifySlavesOnce() {
    if (_notifiedSlaves) {
        return;
    }
    _notifiedSlaves = true;
    for (const auto& slave : slaveTransactions()) {
        if (const auto synchronized = std::dynamic_pointer_cast<WKSynchronizedTransaction>(slave)) {
            synchronized->performSynchronizedCommit();
        }
    }
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::launchAppUnderLockScreenWithTransaction(
    const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    _launchedApp = true;
    _assertDidBegin();
    if (const auto& layout = layoutController()) {
        layout->endLayoutStateTransitionForContext(transitionRequest()->applicationContext());
    }
    _earlyLaunchTransaction = transaction;
    addChildTransaction(transaction);
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::noteGestureCompletedSuccessfullyCleanupTransaction(
    bool successfully, const std::shared_ptr<KSWorkspaceTransaction>& cleanupTransaction) {
    _assertDidBegin();
    KS_ASSERT(!_gestureCompleted, "noteGestureCompletedSuccessfully was already called");
    _gestureCompleted = true;
    const auto& layout = layoutController();
    const auto& context = transitionRequest()->applicationContext();
    if (successfully) {
        if (!_launchedApp && layout) {
            layout->endLayoutStateTransitionForContext(context);
        }
        _launchedApp = true;
        if (cleanupTransaction) {
            addMilestone(kLaunchCompletedMilestone);
            if (_earlyLaunchTransaction) {
                _deferredFinalLaunchTransaction = cleanupTransaction;
            } else {
                addChildTransaction(cleanupTransaction);
                satisfyMilestone(kLaunchCompletedMilestone);
            }
        }
    } else if (!_launchedApp && layout) {
        layout->endLayoutStateTransitionForFailedTransactionWithContext(context);
    }
    _notifySlavesOnce();
    satisfyMilestone(kGestureCompletedMilestone);
}

void KSLockScreenSlideUpToAppWorkspaceTransaction::_childTransactionDidComplete(
    const std::shared_ptr<SWTransaction>& child) {
    if (_earlyLaunchTransaction && child == _earlyLaunchTransaction) {
        _earlyLaunchTransaction.reset();
        if (_deferredFinalLaunchTransaction) {
            addChildTransaction(_deferredFinalLaunchTransaction);
        }
    } else if (_deferredFinalLaunchTransaction && child == _deferredFinalLaunchTransaction) {
        _deferredFinalLaunchTransaction.reset();
        satisfyMilestone(kLaunchCompletedMilestone);
    }
    KSMainWorkspaceTransaction::_childTransactionDidComplete(child);
}
