/*
 * Keeps one list of blocks for each stage of a transaction and, when the transaction reports a
 * stage, hands that stage's list to the shared run helper.
 */
#include "sillwork/SWTransactionBlockObserver.h"

#include "foundation/InternalInconsistencyException.h"

void SWTransactionBlockObserver::addTransactionWillBeginBlock(Block block) {
    // Rejecting an empty block here stops the mistake at the caller; calling an empty
    // std::function in run would throw.
    KS_PARAMETER_ASSERT(block != nullptr);
    _willBeginBlocks.push_back(std::move(block));
}

void SWTransactionBlockObserver::addTransactionDidBeginBlock(Block block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    _didBeginBlocks.push_back(std::move(block));
}

void SWTransactionBlockObserver::addTransactionDidCompleteBlock(Block block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    _didCompleteBlocks.push_back(std::move(block));
}

void SWTransactionBlockObserver::transactionWillBegin(const std::shared_ptr<SWTransaction>& transaction) {
    run(_willBeginBlocks, transaction);
}

void SWTransactionBlockObserver::transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) {
    run(_didBeginBlocks, transaction);
}

void SWTransactionBlockObserver::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    run(_didCompleteBlocks, transaction);
}

void SWTransactionBlockObserver::run(const std::vector<Block>& blocks,
                                     const std::shared_ptr<SWTransaction>& transaction) {
    // A block may add more blocks; those run from the next stage on.
    const std::vector<Block> snapshot = blocks;
    // Iterating over the copy matters because a push_back on the member list during the loop could
    // move its storage and leave the iterators dangling.
    for (const auto& block : snapshot) {
        block(transaction);
    }
}
