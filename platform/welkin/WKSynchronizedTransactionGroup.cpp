/*
 * Gathers transactions so that they commit in one batch. Members report readiness or complete, and
 * both paths lead to _evaluateReadiness, which does nothing, tells the outer delegate, or goes to
 * _commitNow. An outer request that comes too early is remembered and honoured by a later
 * evaluation. Once _committed is set it is never cleared, so a group commits at most once and
 * takes no more members.
 */
#include "welkin/WKSynchronizedTransactionGroup.h"

#include "welkin/WKSceneManager.h"
#include "welkin/WKSynchronizedTransactionGroupDelegate.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <iterator>

namespace {

// SWTransaction does not derive from WKSynchronizedTransaction, so this casts across to the other
// base. The reference form throws std::bad_cast on a mismatch; addSynchronizedTransaction checks
// the type before a member is stored.
WKSynchronizedTransaction& synchronizedTransactionOf(const std::shared_ptr<SWTransaction>& transaction) {
    return dynamic_cast<WKSynchronizedTransaction&>(*transaction);
}

} // namespace

WKSynchronizedTransactionGroup::WKSynchronizedTransactionGroup() {
    addMilestone(WKTMilestoneSynchronizedCommit);
}

void WKSynchronizedTransactionGroup::addSynchronizedTransaction(
    const std::shared_ptr<SWTransaction>& transaction) {
    KS_ASSERT_MAIN_THREAD();
    // Null fails this check too, since dynamic_cast of a null pointer gives null.
    KS_PARAMETER_ASSERT(dynamic_cast<WKSynchronizedTransaction*>(transaction.get()) != nullptr);
    if (_committed || isComplete()) {
        WKLogSceneManager().error("Refusing to add %{public}@ to %{public}@: the group has %{public}s",
                                  transaction->_descriptionProem(), _descriptionProem(),
                                  isComplete() ? "completed" : "committed");
        return;
    }
    // Adding a member twice changes nothing; in particular it does not make the group tell its
    // delegate again.
    if (std::find(_synchronizedTransactions.begin(), _synchronizedTransactions.end(), transaction) !=
        _synchronizedTransactions.end()) {
        return;
    }
    _synchronizedTransactions.push_back(transaction);
    // The new member may not be ready, so the delegate is to be told afresh. _commitRequested
    // stays as it is: a commit asked for earlier still happens, once the new member is ready as
    // well.
    _notifiedReady = false;
    // Set before the member becomes a child. Without a delegate, a member that was ready on
    // beginning would commit by itself instead of reporting here.
    synchronizedTransactionOf(transaction)
        .setSynchronizationDelegate(sharedFromThis<WKSynchronizedTransactionGroup>());
    addChildTransaction(transaction);
}

bool WKSynchronizedTransactionGroup::isReadyForSynchronizedCommit() const {
    const std::vector<std::shared_ptr<SWTransaction>> pending = _pendingTransactions();
    // True for an empty list, so a group with no members, or with completed ones only, is ready.
    // With three members, one completed and two ready, the answer is also true.
    return std::all_of(pending.begin(), pending.end(), [](const std::shared_ptr<SWTransaction>& transaction) {
        return synchronizedTransactionOf(transaction).isReadyForSynchronizedCommit();
    });
}

void WKSynchronizedTransactionGroup::performSynchronizedCommit() {
    KS_ASSERT_MAIN_THREAD();
    if (_committed || isComplete()) {
        WKLogSceneManager().error("Ignoring a synchronized commit of %{public}@: it has %{public}s",
                                  _descriptionProem(), isComplete() ? "completed" : "committed");
        return;
    }
    if (!isRunning() || !isReadyForSynchronizedCommit()) {
        // Kept for _evaluateReadiness, which then commits without telling the delegate that the
        // group is ready.
        _commitRequested = true;
        return;
    }
    _commitNow();
}

void WKSynchronizedTransactionGroup::synchronizedTransactionReadyToCommit(
    const std::shared_ptr<SWTransaction>& transaction) {
    (void)transaction;
    // Which member reported does not matter, as all pending ones are looked at again. With A and
    // B, A's report changes nothing while B is not ready; B's report then lets the group go ahead.
    _evaluateReadiness();
}

Value::Dictionary WKSynchronizedTransactionGroup::_customizedDescriptionProperties() const {
    Value::Dictionary properties = SWTransaction::_customizedDescriptionProperties();
    properties["synchronizedTransactions"] = static_cast<int>(_synchronizedTransactions.size());
    properties["committed"] = _committed;
    return properties;
}

void WKSynchronizedTransactionGroup::_begin() {
    SWTransaction::_begin();
    // The members begin after this returns; a group without any is ready now.
    _evaluateReadiness();
}

bool WKSynchronizedTransactionGroup::_shouldFailForChildTransaction(
    const std::shared_ptr<SWTransaction>& child) const {
    return child.get() == _memberFailingGroup;
}

void WKSynchronizedTransactionGroup::_childTransactionDidComplete(
    const std::shared_ptr<SWTransaction>& child) {
    SWTransaction::_childTransactionDidComplete(child);
    // A group that is failing or being interrupted ends its members: it neither asks nor commits.
    if (isFailed() || isInterrupted()) {
        return;
    }
    if (child->isFailed()) {
        auto delegate =
            std::dynamic_pointer_cast<WKSynchronizedTransactionGroupDelegate>(synchronizationDelegate());
        const bool failsGroup =
            !delegate || delegate->synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
                             sharedFromThis<WKSynchronizedTransactionGroup>(), child);
        // Stored for _shouldFailForChildTransaction, which compares the address. A NO stores null,
        // so that child does not match there.
        _memberFailingGroup = failsGroup ? child.get() : nullptr;
        if (failsGroup) {
            // Leaves before readiness is evaluated: if A failed and B is ready, evaluating now
            // could commit B although the group is about to fail.
            return;
        }
    }
    // The members left may all be ready now.
    _evaluateReadiness();
}

std::vector<std::shared_ptr<SWTransaction>> WKSynchronizedTransactionGroup::_pendingTransactions() const {
    std::vector<std::shared_ptr<SWTransaction>> pending;
    std::copy_if(
        _synchronizedTransactions.begin(), _synchronizedTransactions.end(), std::back_inserter(pending),
        [](const std::shared_ptr<SWTransaction>& transaction) { return !transaction->isComplete(); });
    return pending;
}

void WKSynchronizedTransactionGroup::_evaluateReadiness() {
    // The _committed test also stops members that complete during the commit from starting a
    // second one.
    if (!isRunning() || _committed || !isReadyForSynchronizedCommit()) {
        return;
    }
    std::shared_ptr<WKSynchronizedTransactionDelegate> delegate = synchronizationDelegate();
    if (_commitRequested || !delegate) {
        _commitNow();
        return;
    }
    if (_notifiedReady) {
        return;
    }
    // Set before the call, because the delegate may add a member from inside it. That clears the
    // flag, and setting it afterwards would lose the second notice.
    _notifiedReady = true;
    delegate->synchronizedTransactionReadyToCommit(sharedFromThis<WKSynchronizedTransactionGroup>());
}

void WKSynchronizedTransactionGroup::_commitNow() {
    // Set first, since the delegate and the members can call back into the group during the
    // commit; from here on further commits and additions are refused.
    _committed = true;
    const std::shared_ptr<WKSynchronizedTransactionGroup> self =
        sharedFromThis<WKSynchronizedTransactionGroup>();
    // A snapshot: members that complete along the way stay in it, so will commit and did commit
    // list the same transactions.
    const std::vector<std::shared_ptr<SWTransaction>> committing = _pendingTransactions();
    _addAuditHistoryItem("Committing " + std::to_string(committing.size()) + " synchronized transactions");
    if (std::shared_ptr<WKSynchronizedTransactionDelegate> delegate = synchronizationDelegate()) {
        delegate->synchronizedTransactionWillCommitSynchronizedTransactions(self, committing);
    }
    WKSceneManager::synchronizeChanges([&] {
        for (const std::shared_ptr<SWTransaction>& transaction : committing) {
            // A member that fails may fail the group, which interrupts the rest.
            if (!transaction->isComplete()) {
                synchronizedTransactionOf(transaction).performSynchronizedCommit();
            }
        }
    });
    // Looked up again because it is held weakly and may have gone away during the commit.
    if (std::shared_ptr<WKSynchronizedTransactionDelegate> delegate = synchronizationDelegate()) {
        delegate->synchronizedTransactionDidCommitSynchronizedTransactions(self, committing);
    }
    // Satisfied last, so the milestone added in the constructor is still held while the delegate
    // hears did commit.
    satisfyMilestone(WKTMilestoneSynchronizedCommit);
}
