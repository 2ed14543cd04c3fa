#pragma once

#include <memory>

class SWTransaction;

// Told of a transaction's begin and completion (SWTransaction::addObserver).
// A transaction holds its observers weakly and tells them in the order they
// were added. Every operation is optional.
class SWTransactionObserver {
public:
    virtual ~SWTransactionObserver() = default;

    // The transaction is about to begin: before its _willBegin.
    virtual void transactionWillBegin(const std::shared_ptr<SWTransaction>& /*transaction*/) {}
    // The transaction has begun: after its _willBegin, before its _begin.
    virtual void transactionDidBegin(const std::shared_ptr<SWTransaction>& /*transaction*/) {}
    // The transaction has completed (isComplete is YES): after its
    // _willComplete, before its completion block and its _didComplete.
    virtual void transactionDidComplete(const std::shared_ptr<SWTransaction>& /*transaction*/) {}
};
