/*
 * Turns the observer's virtual calls into lists of callbacks, so a caller can follow a transaction
 * without writing a subclass. Blocks are added by stage, and each callback runs the list of its
 * own stage.
 */
#pragma once

#include "sillwork/SWTransactionObserver.h"

#include <functional>
#include <memory>
#include <vector>

// An observer made of blocks (SWTransaction::registerBlockObserver): each
// stage's blocks run in the order they were added.
class SWTransactionBlockObserver : public SWTransactionObserver {
public:
    using Block = std::function<void(const std::shared_ptr<SWTransaction>&)>;

    void addTransactionWillBeginBlock(Block block);
    void addTransactionDidBeginBlock(Block block);
    void addTransactionDidCompleteBlock(Block block);

    void transactionWillBegin(const std::shared_ptr<SWTransaction>& transaction) override;
    void transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) override;
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;

private:
    static void run(const std::vector<Block>& blocks, const std::shared_ptr<SWTransaction>& transaction);

    // Blocks stay in these lists after they run, so whatever they capture lives as long as this
    // observer or longer.
    std::vector<Block> _willBeginBlocks;
    std::vector<Block> _didBeginBlocks;
    std::vector<Block> _didCompleteBlocks;
};
