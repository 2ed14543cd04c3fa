#pragma once

#include <memory>
#include <vector>

class SWTransaction;

// Decides when a synchronized transaction (WKSynchronizedTransaction)
// commits. Each call names the transaction that tells it (a transaction that
// adopts WKSynchronizedTransaction); the will- and did-commit calls also list
// the transactions that commit together. Main thread only; every operation
// is optional.
class WKSynchronizedTransactionDelegate {
public:
    virtual ~WKSynchronizedTransactionDelegate() = default;

    // The transaction could commit now; it waits for performSynchronizedCommit.
    virtual void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& /*transaction*/) {
    }
    // Right before the commit, and right after it.
    virtual void synchronizedTransactionWillCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>& /*transaction*/,
        const std::vector<std::shared_ptr<SWTransaction>>& /*synchronizedTransactions*/) {}
    virtual void synchronizedTransactionDidCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>& /*transaction*/,
        const std::vector<std::shared_ptr<SWTransaction>>& /*synchronizedTransactions*/) {}
};
