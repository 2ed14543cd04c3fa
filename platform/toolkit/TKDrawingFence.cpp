/*
 * Keeps the current system animation fence in a shared slot and empties the slot when that fence
 * is invalidated, by its holder or by the commit handler registered when it was made.
 * Synchronizing with a fence commits the windows' drawing and then records the commit count on it.
 */
#include "toolkit/TKDrawingFence.h"

#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKWindow.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

// The turn's system animation fence, while there is one.
struct SystemAnimationFence {
    std::shared_ptr<TKDrawingFence> fence;

    static std::shared_ptr<SystemAnimationFence> shared() {
        return SharedInstance<SystemAnimationFence>::get([] { return std::make_shared<SystemAnimationFence>(); });
    }
};

} // namespace

std::shared_ptr<TKDrawingFence> TKDrawingFence::systemAnimationFenceCreatingIfNecessary(bool create) {
    KS_ASSERT_MAIN_THREAD();
    const auto slot = SystemAnimationFence::shared();
    if (slot->fence || !create) {
        return slot->fence;
    }
    auto fence = std::make_shared<TKDrawingFence>();
    slot->fence = fence;
    // The turn's drawing has gone out with its commit: the next turn has a fence of its own.
    TKLayerTransaction::addCommitHandler([weakFence = std::weak_ptr<TKDrawingFence>(fence)] {
        // The handler holds the fence weakly, so waiting for the commit does not prolong its life.
        if (const auto committed = weakFence.lock()) {
            committed->invalidate();
        }
    });
    return fence;
}

std::shared_ptr<TKDrawingFence> TKDrawingFence::synchronizedDrawingFence() {
    TKWindow::synchronizeDrawing();
    return systemAnimationFenceCreatingIfNecessary(true);
}

void TKDrawingFence::invalidate() {
    _valid = false;
    const auto slot = SystemAnimationFence::shared();
    // Only the fence in the slot may empty it; invalidating an older one must leave the current
    // one in place.
    if (slot->fence.get() == this) {
        slot->fence.reset();
    }
}

std::string TKDrawingFence::description() const {
    std::string text = Object::description();
    // Inserted before the last character, so the closing bracket stays at the end.
    text.insert(text.size() - 1, _valid ? "; valid = YES" : "; valid = NO");
    return text;
}

void TKWindowSynchronizeDrawingWithFence(const std::shared_ptr<TKDrawingFence>& fence) {
    if (!fence) {
        return;
    }
    TKWindow::synchronizeDrawing();
    // Read after the synchronizing call, so that the count includes its commit.
    fence->_synchronizedCommitCount = TKLayerTransaction::commitCount();
}
