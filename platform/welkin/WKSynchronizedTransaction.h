#pragma once

#include <memory>

class WKSynchronizedTransactionDelegate;

// The milestone a transaction holds while its changes wait for a synchronized
// commit: the group and the scene-update transactions hold it from their
// making until they have committed, and the shell's transactions add it to
// their own while an outer party holds their commit back.
inline constexpr const char* WKTMilestoneSynchronizedCommit = "synchronizedCommit";

// A transaction whose commit, the moment its changes are applied, can be
// held back so that it happens together with others'. Adopted by
// SWTransaction subclasses.
//
// Once it could commit, the transaction is ready and tells its
// synchronization delegate (synchronizedTransactionReadyToCommit); the
// delegate calls performSynchronizedCommit when it wishes. Around the commit
// the delegate hears will commit and did commit. Without a delegate a
// transaction commits as soon as it is ready. Main thread only.
class WKSynchronizedTransaction {
public:
    virtual ~WKSynchronizedTransaction() = default;

    // Held weakly.
    std::shared_ptr<WKSynchronizedTransactionDelegate> synchronizationDelegate() const {
        return _synchronizationDelegate.lock();
    }
    void setSynchronizationDelegate(const std::weak_ptr<WKSynchronizedTransactionDelegate>& delegate) {
        _synchronizationDelegate = delegate;
    }

    virtual bool isReadyForSynchronizedCommit() const = 0;
    virtual void performSynchronizedCommit() = 0;

private:
    std::weak_ptr<WKSynchronizedTransactionDelegate> _synchronizationDelegate;
};
