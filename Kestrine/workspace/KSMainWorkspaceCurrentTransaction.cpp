// The main workspace's single current transaction: installing it under the
// queue lock "CurrentTransaction", watching it on internal installs, and
// clearing it when it completes.
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSPlatformController.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceLog.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWIsBeingDebugged.h"
#include "sillwork/SWWatchdog.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view kHomeEventLabel = "ActivateKestrine";

// A root transaction's outcome, by the workspace's logging rule for transactions.
void logRootTransaction(std::string_view format, const SWTransaction& transaction) {
    if (KSLogWorkspaceTransactionVerbose().isEnabled(LogLevel::Debug)) {
        KSLogWorkspaceTransactionVerbose().debug(format, transaction.description());
    } else {
        KSLogWorkspaceTransaction().log(format, transaction._descriptionProem());
    }
}

bool isReturnToHomeScreen(const KSWorkspaceTransaction& transaction) {
    const auto& request = transaction.transitionRequest();
    return request && request->eventLabel() == kHomeEventLabel;
}

} // namespace

void KSMainWorkspace::setCurrentTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    KS_ASSERT_MAIN_THREAD();
    if (transaction == _currentTransaction) {
        return;
    }
    const auto previousLock = std::move(_currentTransactionLock);
    _currentTransactionLock = nullptr;
    if (const auto watchdog = std::exchange(_transactionWatchdog, nullptr)) {
        watchdog->invalidate();
    }
    if (const auto previous = std::exchange(_currentTransaction, nullptr)) {
        previous->removeObserver(this);
    }
    _displayLayoutTransition->endTransition();
    _displayLayoutTransition->setTransitionReason({});

    if (transaction) {
        _currentTransaction = transaction;
        transaction->addObserver(sharedFromThis<KSMainWorkspace>());
        const auto& request = transaction->transitionRequest();
        KSWorkspaceLogTransactionMessage("Running %{public}@ for transition request:\n%{public}@",
                                         SWDescriptionBuilder::descriptionForObject(transaction), *request);
        _currentTransactionLock = _eventQueue->acquireLockForReason(kCurrentTransactionLockReason);
        if (request->isMainWorkspaceTransitionRequest()) {
            const auto& mainRequest = static_cast<const KSMainWorkspaceTransitionRequest&>(*request);
            const auto reason = KSDisplayLayoutTransitionReasonForActivationSource(
                static_cast<std::int64_t>(mainRequest.source()));
            _displayLayoutTransition->setTransitionReason(reason ? std::string(*reason) : std::string());
        }
        _displayLayoutTransition->beginTransition();
        transaction->begin();
        // Only a transaction that is still current after its begin is watched:
        // one that completed inside begin may already have been replaced.
        if (_currentTransaction == transaction && !transaction->isComplete() &&
            KSShellServices::current().applications().platformController()->isInternalInstall()) {
            _transactionWatchdog = std::make_shared<SWWatchdog>(transaction, transaction->queue());
            _transactionWatchdog->setDelegate(sharedFromThis<KSMainWorkspace>());
            _transactionWatchdog->start();
        }
    }
    if (previousLock) {
        previousLock->relinquish();
    }
}

void KSMainWorkspace::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    KS_ASSERT(transaction == _currentTransaction,
              fmt::format("Not the same transaction: _currentTransaction = {} vs transaction = {}",
                          static_cast<const void*>(_currentTransaction.get()),
                          static_cast<const void*>(transaction.get())));
    const auto current = _currentTransaction;
    _noteRootTransactionCompletion(current);
    if (current->clearsCompletionAsynchronously()) {
        std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
        std::weak_ptr<KSWorkspaceTransaction> weakTransaction = current;
        DispatchQueue::main()->async([weakSelf, weakTransaction] {
            if (const auto workspace = weakSelf.lock()) {
                workspace->_clearCurrentTransactionIfStill(weakTransaction.lock());
            }
        });
        return;
    }
    KSLogWorkspaceTransaction().info("Running next transaction event synchronously.");
    setCurrentTransaction(nullptr);
}

void KSMainWorkspace::_clearCurrentTransactionIfStill(
    const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    // A transaction installed since the completion is not the one to clear.
    if (transaction && transaction == _currentTransaction) {
        setCurrentTransaction(nullptr);
    }
}

void KSMainWorkspace::_noteRootTransactionCompletion(
    const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    if (!transaction->isFailed()) {
        _failedHomeFallbacks = 0;
        logRootTransaction("Root transaction complete: %{public}@", *transaction);
        return;
    }
    // A return home that fails again and again would otherwise queue the next
    // return for ever.
    _failedHomeFallbacks = isReturnToHomeScreen(*transaction) ? _failedHomeFallbacks + 1 : 0;
    if (_failedHomeFallbacks >= kMaximumFailedHomeFallbacks) {
        KSLogWorkspaceTransaction().error("Root transaction failed: %{public}@. Returning to KS failed %d "
                                          "times in a row; not trying again.",
                                          transaction->_descriptionProem(), _failedHomeFallbacks);
        return;
    }
    logRootTransaction("Root transaction failed: %{public}@. Attempting to force us back to KS...",
                       *transaction);
    KSWorkspaceRequestKestrineActivation(false, false, true, nullptr, nullptr, nullptr);
}

void KSMainWorkspace::watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) {
    (void)watchdog;
    if (SWIsBeingDebugged()) {
        KSLogWorkspaceTransaction().info("Ignoring transaction watchdog while Welkin is being debugged.");
        return;
    }
    if (!_currentTransaction || _currentTransaction->isComplete()) {
        KSLogWorkspaceTransaction().info(
            "Ignoring transaction watchdog because the transaction is complete.");
        return;
    }
    std::string reason;
    if (_currentTransaction->shouldWatchdog(&reason)) {
        KSLogWorkspaceTransaction().fault("Transaction watchdog fired. Asking for state capture info.");
    } else {
        KSLogWorkspaceTransaction().info("Ignoring transaction watchdog for reason: %@", reason);
    }
}
