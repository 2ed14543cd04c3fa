#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include "welkin/WKSynchronizedTransactionDelegate.h"

#include <memory>

class WKSynchronizedTransactionGroup;

// Launches the applications of a background request, suspended, beside
// whatever transaction is current: it is never the current transaction and
// holds no lock of the workspace event queue. All its scene updates commit
// together as soon as all are ready; its slaves (other displays) commit
// right after them, or when the group ends without committing. Main queue only.
class KSSuspendedWorkspaceTransaction final : public KSMainWorkspaceTransaction,
                                              public WKSynchronizedTransactionDelegate {
public:
    explicit KSSuspendedWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    const std::shared_ptr<WKSynchronizedTransactionGroup>& synchronizedGroup() const {
        return _synchronizedGroup;
    }

    // A slave that commits in step gets this transaction as its synchronization delegate.
    void addSlaveTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction) override;

    // Only the group's readiness and commit count; a slave's readiness is ignored.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override;
    void synchronizedTransactionDidCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>& transaction,
        const std::vector<std::shared_ptr<SWTransaction>>& synchronizedTransactions) override;

protected:
    void _begin() override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

private:
    // Once per transaction.
    void _notifySlavesIfNecessary();

    const std::shared_ptr<WKSynchronizedTransactionGroup> _synchronizedGroup;
    bool _notifiedSlaves = false;
};
