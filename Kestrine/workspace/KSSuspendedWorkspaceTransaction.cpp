/*
 * Updates the scenes of a request's applications as one group that commits together. _begin fills
 * the group and starts it as a child. When the group reports itself ready it is committed, and its
 * commit, or its completion, then lets the slave transactions commit once.
 */
#include "workspace/KSSuspendedWorkspaceTransaction.h"

#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKSynchronizedTransactionGroup.h"

KSSuspendedWorkspaceTransaction::KSSuspendedWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)),
      _synchronizedGroup(std::make_shared<WKSynchronizedTransactionGroup>()) {}

void KSSuspendedWorkspaceTransaction::_begin() {
    // Set before the group becomes a child, so its readiness can't be reported with nobody
    // listening.
    _synchronizedGroup->setSynchronizationDelegate(
        std::static_pointer_cast<WKSynchronizedTransactionDelegate>(
            sharedFromThis<KSSuspendedWorkspaceTransaction>()));
    const auto& request = KSWorkspaceTransaction::transitionRequest();
    // Without a context the group stays empty but is still added.
    if (const auto& context = request->applicationContext()) {
        for (const auto& application : context->applications()) {
            auto update = std::make_shared<KSApplicationSceneUpdateTransaction>(application, request);
            update->setShouldSendActivationResult(true);
            _synchronizedGroup->addSynchronizedTransaction(update);
        }
    }
    // Added ahead of the group, so it is already there to remove should the group be ready at
    // once.
    addMilestone(WKTMilestoneSynchronizedCommit);
    addChildTransaction(_synchronizedGroup);
    KSMainWorkspaceTransaction::_begin();
}

void KSSuspendedWorkspaceTransaction::addSlaveTransaction(
    const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    // Slaves of other kinds are still added, but get no delegate and no commit call.
    if (auto* synchronized = dynamic_cast<WKSynchronizedTransaction*>(transaction.get())) {
        synchronized->setSynchronizationDelegate(std::static_pointer_cast<WKSynchronizedTransactionDelegate>(
            sharedFromThis<KSSuspendedWorkspaceTransaction>()));
    }
    KSMainWorkspaceTransaction::addSlaveTransaction(transaction);
}

void KSSuspendedWorkspaceTransaction::synchronizedTransactionReadyToCommit(
    const std::shared_ptr<SWTransaction>& transaction) {
    // Slaves report here too, having the same delegate; without this check one of them could
    // commit the group early.
    if (transaction != _synchronizedGroup) {
        return;
    }
    _synchronizedGroup->performSynchronizedCommit();
    removeMilestone(WKTMilestoneSynchronizedCommit);
}

void KSSuspendedWorkspaceTransaction::synchronizedTransactionDidCommitSynchronizedTransactions(
    const std::shared_ptr<SWTransaction>& transaction, const std::vector<std::shared_ptr<SWTransaction>>&) {
    if (transaction == _synchronizedGroup) {
        _notifySlavesIfNecessary();
    }
}

void KSSuspendedWorkspaceTransaction::_childTransactionDidComplete(
    const std::shared_ptr<SWTransaction>& child) {
    if (child == _synchronizedGroup) {
        // Covers a group that ends without having become ready, which would otherwise leave the
        // milestone standing and the slaves uncommitted.
        removeMilestone(WKTMilestoneSynchronizedCommit);
        _notifySlavesIfNecessary();
    }
    KSMainWorkspaceTransaction::_childTransactionDidComplete(child);
}

void KSSuspendedWorkspaceTransaction::_notifySlavesIfNecessary() {
    if (_notifiedSlaves) {
        return;
    }
    // Both the commit and the completion of the group lead here. The flag is set before the loop,
    // so a callback arriving during a slave's commit can't start a second round.
    _notifiedSlaves = true;
    for (const auto& slave : slaveTransactions()) {
        if (auto* synchronized = dynamic_cast<WKSynchronizedTransaction*>(slave.get())) {
            synchronized->performSynchronizedCommit();
        }
    }
}
