/*
 * Carries out one change of an alert manager's stack as a transaction that waits on milestones.
 * _begin registers the transaction as an observer, adds the milestones it expects and then asks
 * the manager for the change; the manager's reports return through the four observer methods,
 * which satisfy those milestones. A delegate can hold the transaction open after a did-report
 * through one more milestone. Foreground scenes learn the lock state in _begin, except that an
 * activation without a from-alert under lock leaves this to _didComplete.
 */
#include "alerts/KSAlertChangeTransaction.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

std::shared_ptr<KSAlertChangeTransaction>
KSAlertChangeTransaction::withAlertManagerToAlert(std::shared_ptr<KSAlertManager> manager,
                                                  std::shared_ptr<KSAlert> toAlert,
                                                  std::shared_ptr<KSAlert> fromAlert) {
    KS_PARAMETER_ASSERT(toAlert != nullptr);
    return std::make_shared<KSAlertChangeTransaction>(std::move(manager), std::move(toAlert),
                                                      std::move(fromAlert), false);
}

std::shared_ptr<KSAlertChangeTransaction> KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
    std::shared_ptr<KSAlertManager> manager, std::shared_ptr<KSAlert> fromAlert, bool deactivateAll) {
    // The from-alert is required even when all alerts go, because its reports are the ones the
    // transaction waits for.
    KS_PARAMETER_ASSERT(fromAlert != nullptr);
    return std::make_shared<KSAlertChangeTransaction>(std::move(manager), nullptr, std::move(fromAlert),
                                                      deactivateAll);
}

// The initialiser of _deactivateAll has to read the member _toAlert, since the parameter has been
// moved from by then; this relies on _toAlert being declared before _deactivateAll. With a
// to-alert the flag is dropped.
KSAlertChangeTransaction::KSAlertChangeTransaction(std::shared_ptr<KSAlertManager> manager,
                                                   std::shared_ptr<KSAlert> toAlert,
                                                   std::shared_ptr<KSAlert> fromAlert, bool deactivateAll)
    : _alertManager(std::move(manager)), _toAlert(std::move(toAlert)), _fromAlert(std::move(fromAlert)),
      _deactivateAll(deactivateAll && !_toAlert) {
    KS_PARAMETER_ASSERT(_alertManager != nullptr);
}

KSAlertChangeTransaction::~KSAlertChangeTransaction() {
    // A raw pointer is passed because sharedFromThis cannot yield an owner once destruction has
    // begun.
    _alertManager->removeObserver(this);
}

void KSAlertChangeTransaction::_begin() {
    WKSceneManager::synchronizeChanges([this] {
        // Registered before the manager is asked for anything, so that reports made during the
        // call are heard.
        _alertManager->addObserver(sharedFromThis<KSAlertChangeTransaction>());
        if (_fromAlert) {
            // Only a held alert is reported: the top one in a switch, any held one otherwise.
            const bool reported = _toAlert ? _fromAlert == _alertManager->activeAlert()
                                           : _alertManager->containsAlert(_fromAlert);
            // An alert that is not held adds no milestones, so the transaction does not wait for a
            // report about it.
            if (reported) {
                addMilestones({kAlertWillDeactivateMilestone, kAlertDidDeactivateMilestone});
            }
        } else {
            // Reached only without a from-alert, where the factories guarantee a to-alert.
            // Occlusion stays off during the activation; the flag makes _didComplete turn it on,
            // whatever its value was before.
            _toAlert->setOccluding(false);
            _suppressingActivationOcclusion = true;
        }
        if (_toAlert) {
            addMilestones({kAlertWillActivateMilestone, kAlertDidActivateMilestone});
            // Has to be checked before activate is called: afterwards _toAlert may be the active
            // alert because of this very change, and its milestones would be dropped by mistake.
            if (_toAlert == _alertManager->activeAlert()) {
                // Refused by the manager without a report: nothing is left to wait for.
                removeAllMilestones();
            }
            _alertManager->activate(_toAlert);
        } else if (_deactivateAll) {
            _alertManager->deactivateAll();
        } else {
            _alertManager->deactivate(_fromAlert);
        }
        const bool locked = KSWorkspaceLockScreen().isUILocked();
        // Locked with only a to-alert: skipped here, and the scenes are marked on completion.
        // Locked with a from-alert: they are marked at once. Unlocked: the mark is removed in
        // either case.
        if (!(locked && _suppressingActivationOcclusion)) {
            _updateForegroundScenesUnderLock(locked);
        }
    });
    KSTransaction::_begin();
}

void KSAlertChangeTransaction::_didComplete() {
    if (_suppressingActivationOcclusion) {
        WKSceneManager::synchronizeChanges([this] {
            // The lock state is read afresh, as it may have changed since _begin. Marking the
            // scenes and restoring occlusion share one synchronised change.
            if (KSWorkspaceLockScreen().isUILocked()) {
                _updateForegroundScenesUnderLock(true);
            }
            _toAlert->setOccluding(true);
        });
    }
    KSTransaction::_didComplete();
}

void KSAlertChangeTransaction::_evaluate(const char* milestone, const Alert& reported,
                                         const std::shared_ptr<KSAlert>& expected) {
    // A missing expected alert yields false, so in a plain activation a will-deactivate report
    // does not satisfy anything.
    evaluateMilestoneWithEvaluator(milestone, [&] { return expected && reported == expected; });
}

void KSAlertChangeTransaction::alertManagerWillActivateAlertOverAlerts(const Manager& /*manager*/,
                                                                       const Alert& alert,
                                                                       const Alerts& /*overAlerts*/) {
    _evaluate(kAlertWillActivateMilestone, alert, _toAlert);
}

void KSAlertChangeTransaction::alertManagerDidActivateAlertOverAlerts(const Manager& /*manager*/,
                                                                      const Alert& alert,
                                                                      const Alerts& /*overAlerts*/) {
    _satisfyDidMilestone(
        kAlertDidActivateMilestone, alert, _toAlert,
        [](KSAlertChangeTransactionDelegate& delegate) {
            return delegate.wantsAlertDidActivateWithCompletion();
        },
        &KSAlertChangeTransactionDelegate::alertDidActivateWithCompletion);
}

void KSAlertChangeTransaction::alertManagerWillDeactivateAlertTop(const Manager& /*manager*/,
                                                                  const Alert& alert, bool /*top*/) {
    _evaluate(kAlertWillDeactivateMilestone, alert, _fromAlert);
}

void KSAlertChangeTransaction::alertManagerDidDeactivateAlertTop(const Manager& /*manager*/,
                                                                 const Alert& alert, bool /*top*/) {
    _satisfyDidMilestone(
        kAlertDidDeactivateMilestone, alert, _fromAlert,
        [](KSAlertChangeTransactionDelegate& delegate) {
            return delegate.wantsAlertDidDeactivateWithCompletion();
        },
        &KSAlertChangeTransactionDelegate::alertDidDeactivateWithCompletion);
}

void KSAlertChangeTransaction::_satisfyDidMilestone(const char* milestone, const Alert& reported,
                                                    const std::shared_ptr<KSAlert>& expected,
                                                    const Wants& wants, DelegateCall call) {
    // Reports about other alerts end here, as do those whose milestone is not being waited for, so
    // the delegate is not called for them.
    if (!expected || reported != expected || !isWaitingForMilestone(milestone)) {
        return;
    }
    const auto delegate = _delegate.lock();
    const bool waitsForDelegate = delegate && wants(*delegate);
    if (waitsForDelegate) {
        // Added before the did-milestone is satisfied; otherwise that could be the last one open,
        // and the transaction could complete before the delegate was asked.
        addMilestone(kWaitingForDelegateMilestone);
    }
    satisfyMilestone(milestone);
    if (waitsForDelegate) {
        // The completion holds the transaction weakly, so a delegate that keeps it does not
        // prolong the transaction's life, and a late call does nothing.
        const std::weak_ptr<KSAlertChangeTransaction> weakSelf = sharedFromThis<KSAlertChangeTransaction>();
        ((*delegate).*call)(expected, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->satisfyMilestone(kWaitingForDelegateMilestone);
            }
        });
    }
}

void KSAlertChangeTransaction::_updateForegroundScenesUnderLock(bool underLock) {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    if (!sceneManager) {
        return;
    }
    for (const auto& scene : *sceneManager->externalForegroundApplicationScenes()) {
        // Scenes that already have the right value are skipped, so an unchanged lock state causes
        // no settings update.
        if (scene->settings()->underLock() != underLock) {
            scene->updateSettingsWithBlock(
                [underLock](WKSMutableSceneSettings& settings) { settings.setUnderLock(underLock); });
        }
    }
}
