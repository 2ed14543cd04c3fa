#pragma once

#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKSynchronizedTransactionDelegate.h"

#include "sillwork/SWTransaction.h"

#include <memory>
#include <vector>

// Commits synchronized transactions together. Its members are its children
// (they begin when it begins) and it is their synchronization delegate; it is
// a synchronized transaction itself:
//
// 1. Once every member that has not completed is ready, the group is ready
//    and tells its own synchronization delegate (once, until a member is
//    added); without a delegate it commits at once.
// 2. performSynchronizedCommit, called by that delegate when it wishes:
//    will commit, then every such member performs its commit inside one
//    WKSceneManager::synchronizeChanges block (so all their scene changes
//    commit in one batch), then did commit, and WKTMilestoneSynchronizedCommit
//    is satisfied. Called before the group is ready, the commit waits until
//    it is.
//
// A failing member fails the group unless the delegate, when it is a
// WKSynchronizedTransactionGroupDelegate, answers NO; the group then goes on
// without it. The group completes once it has committed and every member has
// completed. Main thread only.
class WKSynchronizedTransactionGroup final : public SWTransaction,
                                             public WKSynchronizedTransaction,
                                             public WKSynchronizedTransactionDelegate {
public:
    WKSynchronizedTransactionGroup();

    // `transaction` must adopt WKSynchronizedTransaction. Refused (logged)
    // once the group has committed or completed.
    void addSynchronizedTransaction(const std::shared_ptr<SWTransaction>& transaction);
    // In the order they were added, completed ones included.
    const std::vector<std::shared_ptr<SWTransaction>>& synchronizedTransactions() const {
        return _synchronizedTransactions;
    }

    // Every member that has not completed is ready.
    bool isReadyForSynchronizedCommit() const override;
    void performSynchronizedCommit() override;

    // As its members' delegate.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override;

    // "synchronizedTransactions" (their number), "committed".
    Value::Dictionary _customizedDescriptionProperties() const override;

protected:
    void _begin() override;
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

private:
    // The members that have not completed: those the commit is for.
    std::vector<std::shared_ptr<SWTransaction>> _pendingTransactions() const;
    void _evaluateReadiness();
    void _commitNow();

    std::vector<std::shared_ptr<SWTransaction>> _synchronizedTransactions;
    bool _notifiedReady = false;
    bool _commitRequested = false;
    bool _committed = false;
    // The failed member the delegate said should fail the group, asked once
    // when it completed (the base asks right after); compared, never followed.
    const SWTransaction* _memberFailingGroup = nullptr;
};
