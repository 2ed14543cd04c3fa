#pragma once

#include "sillwork/SWTransaction.h"

#include <functional>
#include <string>

// A transaction whose own work is one block. At _begin the block is called
// with a completion; the block's work is done when the completion is called,
// at once or later. YES lets the transaction complete (once its children
// have); NO fails it with kSWBlockTransactionFailureReason, which fails its
// parents like any failure (so the children that wait for its work, such as
// serial ones, never begin).
//
// The completion counts once: later calls are ignored (logged), and so are
// calls after the transaction has completed (interrupted meanwhile). It holds the transaction
// weakly, so a block that outlives the transaction may still call it. The
// block is released as soon as it has been called.
class SWBlockTransaction : public SWTransaction {
public:
    using Completion = std::function<void(bool succeeded)>;
    using Block = std::function<void(Completion completion)>;

    static constexpr const char* kSWBlockTransactionFailureReason = "Block reported failure";

    // `block` must not be empty; the debug name (may be empty) shows in the description.
    explicit SWBlockTransaction(Block block, std::string debugName = {});

    const std::string& debugName() const { return _debugName; }

    // "debugName" when there is one.
    Value::Dictionary _customizedDescriptionProperties() const override;

protected:
    void _begin() override;

private:
    void _blockDidComplete(bool succeeded);

    Block _block;
    std::string _debugName;
};
