/*
 * Runs a block once as the transaction's own work and turns its answer into success or failure. A
 * milestone stands for that work from before the block is called until its completion reports, on
 * the main thread.
 */
#include "sillwork/SWBlockTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <memory>
#include <utility>

namespace {

// The block's work, as a milestone: so "own work done" (which serial children
// wait for) is the moment the block reports success.
constexpr const char* kBlockMilestone = "SWBlockTransactionBlock";

} // namespace

SWBlockTransaction::SWBlockTransaction(Block block, std::string debugName)
    : _block(std::move(block)), _debugName(std::move(debugName)) {
    KS_PARAMETER_ASSERT(_block != nullptr);
}

void SWBlockTransaction::_begin() {
    SWTransaction::_begin();
    // Added before the block runs, since the block may call its completion at once and the
    // milestone must be there to satisfy.
    addMilestone(kBlockMilestone);
    // Emptying the member leaves the block to this local, so its captures are released when
    // _begin() returns.
    const Block block = std::exchange(_block, nullptr);
    std::weak_ptr<SWBlockTransaction> weakSelf = sharedFromThis<SWBlockTransaction>();
    // Shared, because a std::function can be copied and all copies must count as one completion.
    auto called = std::make_shared<bool>(false);
    block([weakSelf, called](bool succeeded) {
        KS_ASSERT_MAIN_THREAD();
        if (std::exchange(*called, true)) {
            Logger::forSubsystemCategory("com.orvane.sillwork", "Transaction")
                .log("Ignoring a second call of a block transaction's completion");
            return;
        }
        if (const auto self = weakSelf.lock()) {
            self->_blockDidComplete(succeeded);
        }
    });
}

void SWBlockTransaction::_blockDidComplete(bool succeeded) {
    // The transaction may have ended while the block was working; a late answer must not change
    // its outcome.
    if (isComplete()) {
        return;
    }
    if (succeeded) {
        satisfyMilestone(kBlockMilestone);
    } else {
        failWithReason(kSWBlockTransactionFailureReason);
    }
}

Value::Dictionary SWBlockTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = SWTransaction::_customizedDescriptionProperties();
    if (!_debugName.empty()) {
        properties["debugName"] = _debugName;
    }
    return properties;
}
