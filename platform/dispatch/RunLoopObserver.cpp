/*
 * Calls a block at the loop activities in its mask until it is invalidated, guarding the block and
 * the validity with a mutex that is released before the call.
 */
#include "dispatch/RunLoopObserver.h"

#include "foundation/InternalInconsistencyException.h"

RunLoopObserver::RunLoopObserver(RunLoopActivities activities, bool repeats, long order, Block block)
    : _activities(activities), _repeats(repeats), _order(order), _block(std::move(block)) {
    KS_PARAMETER_ASSERT(_block != nullptr);
    KS_PARAMETER_ASSERT((activities & ~RunLoopActivity::AllActivities) == 0);
}

bool RunLoopObserver::isValid() const {
    std::lock_guard lock(_mutex);
    return _valid;
}

void RunLoopObserver::invalidate() {
    // Declared before the lock, so it is destroyed after the unlock and the block's captures are
    // released outside the mutex.
    Block released;
    std::lock_guard lock(_mutex);
    _valid = false;
    released = std::move(_block);
}

void RunLoopObserver::observe(RunLoopActivities activity) {
    Block block;
    {
        std::lock_guard lock(_mutex);
        if (!_valid || (_activities & activity) == 0) {
            return;
        }
        if (_repeats) {
            block = _block;
        } else {
            // Cleared before the call, so a nested turn cannot call it twice.
            _valid = false;
            block = std::move(_block);
        }
    }
    block(*this, activity);
}
