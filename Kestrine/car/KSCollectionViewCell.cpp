/*
 * Keeps one highlight state and at most one waiting change to it. Immediate and delayed requests
 * pass through the same method, and a timer that fires comes back to it with no delay.
 */
#include "car/KSCollectionViewCell.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"

KSCollectionViewCell::~KSCollectionViewCell() { _cancelDelayedHighlight(); }

void KSCollectionViewCell::setHighlightedAfterDelay(bool highlighted, double delay) {
    if (!highlighted && delay <= 0 && _protectDelayedUnhighlights) {
        return;
    }
    // Cancelling comes before the comparison: when a waiting highlight is followed by an
    // unhighlight, the state is still false, yet the timer must not fire later.
    _cancelDelayedHighlight();
    if (highlighted == _highlighted) {
        return;
    }
    if (delay > 0) {
        _performSetHighlightedValue = highlighted;
        const std::weak_ptr<KSCollectionViewCell> weakSelf = sharedFromThis<KSCollectionViewCell>();
        _delayedHighlight = RunLoopTimer::withTimeInterval(delay, false, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_performSetHighlighted();
            }
        });
        RunLoop::main().addTimerForMode(_delayedHighlight, RunLoopMode::Common);
        return;
    }
    _highlighted = highlighted;
    _didSetHighlighted(highlighted);
}

void KSCollectionViewCell::_performSetHighlighted() {
    _delayedHighlight = nullptr;
    // Protection has to go first, or the call below would ignore an unhighlight as an immediate
    // one.
    _protectDelayedUnhighlights = false;
    setHighlightedAfterDelay(_performSetHighlightedValue, 0);
}

void KSCollectionViewCell::_cancelDelayedHighlight() {
    if (_delayedHighlight) {
        _delayedHighlight->invalidate();
        _delayedHighlight = nullptr;
    }
}

void KSCollectionViewCell::prepareForReuse() {
    _protectDelayedUnhighlights = false;
    setHighlighted(false);
}
