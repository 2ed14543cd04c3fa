/*
 * Keeps a list of weak layer references and turns it into a single timer. addLayer() only records
 * a layer; setNeedsUpdate() drops finished layers, finds the earliest event and arms the timer for
 * it. _fire() passes the time to the layers and then calls setNeedsUpdate() again, which keeps the
 * cycle going until no event is left.
 */
#include "toolkit/TKLayerAnimationScheduler.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::shared_ptr<TKLayerAnimationScheduler> TKLayerAnimationScheduler::sharedInstance() {
    return SharedInstance<TKLayerAnimationScheduler>::get(
        [] { return std::make_shared<TKLayerAnimationScheduler>(); });
}

std::shared_ptr<TKLayerAnimationScheduler> TKLayerAnimationScheduler::sharedInstanceIfExists() {
    return SharedInstance<TKLayerAnimationScheduler>::ifExists();
}

TKLayerAnimationScheduler::~TKLayerAnimationScheduler() {
    if (_timer) {
        _timer->invalidate();
    }
}

void TKLayerAnimationScheduler::addLayer(const std::shared_ptr<TKLayer>& layer) {
    KS_ASSERT_MAIN_THREAD();
    // A second entry for the same layer would have _fire() call it twice for one event.
    const bool watched =
        std::any_of(_layers.begin(), _layers.end(), [&](const auto& entry) { return entry.lock() == layer; });
    if (!watched) {
        _layers.push_back(layer);
    }
}

void TKLayerAnimationScheduler::setNeedsUpdate() {
    const TimeInterval now = Clock::current().mediaTime();
    TimeInterval next = std::numeric_limits<TimeInterval>::infinity();
    // A layer dropped here is not watched again until addLayer() is called, so a layer needs its
    // animations before this runs.
    std::erase_if(_layers, [&](const std::weak_ptr<TKLayer>& entry) {
        std::shared_ptr<TKLayer> layer = entry.lock();
        if (!layer || !layer->_hasAnimations()) {
            return true;
        }
        next = std::min(next, layer->_nextAnimationEventTime(now));
        return false;
    });
    // _fireTime means something only while _timer is set, so both are tested.
    if (_timer && _fireTime == next) {
        return;
    }
    if (_timer) {
        _timer->invalidate();
        _timer.reset();
    }
    if (std::isinf(next)) {
        return;
    }
    // Stored as absolute media time for the comparison above, while the timer takes a delay: with
    // now 12.0, a next of 12.5 waits 0.5, and 11.9 waits 0.
    _fireTime = next;
    // The timer lives no longer than this scheduler (the destructor
    // invalidates it), so it may call back through `this`.
    _timer =
        RunLoopTimer::withTimeInterval(std::max(next - now, 0.0), false, [this](RunLoopTimer&) { _fire(); });
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
}

bool TKLayerAnimationScheduler::hasAnimationsInFlight() const {
    return std::any_of(_layers.begin(), _layers.end(), [](const std::weak_ptr<TKLayer>& entry) {
        std::shared_ptr<TKLayer> layer = entry.lock();
        return layer && layer->_hasAnimationsInFlight();
    });
}

void TKLayerAnimationScheduler::_fire() {
    // Cleared first, or a setNeedsUpdate() that finds the same _fireTime would return early and
    // leave no timer armed.
    _timer.reset();
    const TimeInterval now = Clock::current().mediaTime();
    // Walks a copy, because a call to addLayer() or setNeedsUpdate() during the loop would change
    // _layers and invalidate its iterators.
    for (const auto& entry : std::vector<std::weak_ptr<TKLayer>>(_layers)) {
        if (std::shared_ptr<TKLayer> layer = entry.lock()) {
            layer->_fireDueAnimationEvents(now);
        }
    }
    setNeedsUpdate();
}
