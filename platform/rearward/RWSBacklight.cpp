/*
 * Models the backlight as a single ramp evaluated on demand: no timer steps it, and reading the
 * factor interpolates between the ramp's ends at the current media time. Both setters validate a
 * change and bring it to _takeEffect, the asynchronous one through a queue drained on the main
 * queue. There the change either replaces the ramp or, while an overlay locks the backlight, is
 * held until _backlightLockDidEnd.
 */
#include "rearward/RWSBacklight.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRenderOverlayRegistry.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The virtual clock lands on a ramp's end to within this.
constexpr TimeInterval kTimeTolerance = 1e-9;

TimeInterval now() {
    return Clock::current().mediaTime();
}

} // namespace

std::shared_ptr<RWSBacklight> RWSBacklight::sharedInstance() {
    return SharedInstance<RWSBacklight>::get([] { return std::make_shared<RWSBacklight>(); });
}

std::shared_ptr<RWSBacklight> RWSBacklight::sharedInstanceIfExists() {
    return SharedInstance<RWSBacklight>::ifExists();
}

RWSBacklight::RWSBacklight() {
    // The default ramp has a duration of 0 and so is already over: the factor is its target, 1,
    // from the start.
    _ramp.startTime = now();
}

// A ramp from 1 to 0 over 2 s that started at 10 gives 0.75 at 10.5 (progress 0.25) and 0 from 12
// on.
double RWSBacklight::_factorOfRampAtTime(const Ramp& ramp, TimeInterval time) {
    const TimeInterval elapsed = time - ramp.startTime;
    // Testing the duration first also keeps a ramp of 0 s out of the division below.
    if (ramp.duration <= 0 || elapsed >= ramp.duration - kTimeTolerance) {
        return ramp.targetFactor;
    }
    const double progress = std::max(0.0, elapsed / ramp.duration);
    return ramp.startFactor + (ramp.targetFactor - ramp.startFactor) * progress;
}

float RWSBacklight::factor() const {
    KS_ASSERT_MAIN_THREAD();
    return static_cast<float>(_factorOfRampAtTime(_ramp, now()));
}

float RWSBacklight::targetFactor() const {
    KS_ASSERT_MAIN_THREAD();
    return static_cast<float>(_ramp.targetFactor);
}

bool RWSBacklight::isRamping() const {
    KS_ASSERT_MAIN_THREAD();
    // Uses the same tolerance as _factorOfRampAtTime, so a ramp stops counting as running when the
    // factor settles on its target.
    return _ramp.duration > 0 && now() < _ramp.startTime + _ramp.duration - kTimeTolerance;
}

namespace {

// The change as it can take effect, or none for one that is refused.
std::optional<RWSBacklight::Change> validatedChange(RWSBacklight::Change change) {
    // Has to come before the clamp, which returns a NaN unchanged because its comparisons with one
    // are all false.
    if (std::isnan(change.factor)) {
        RWLogBacklight().error("Refusing a backlight factor that is not a number");
        return std::nullopt;
    }
    change.factor = std::clamp(change.factor, 0.0f, 1.0f);
    // Written as a negated comparison so that a NaN duration becomes 0 as well; "duration <= 0"
    // would let it through.
    if (!(change.duration > 0)) {
        change.duration = 0;
    }
    return change;
}

} // namespace

void RWSBacklight::setFactor(const Change& change) {
    KS_ASSERT_MAIN_THREAD();
    const std::optional<Change> valid = validatedChange(change);
    if (!valid) {
        return;
    }
    // Drains earlier asynchronous changes first, so that they can't override this later one. After
    // an asynchronous 0 and then a synchronous 1, the target ends at 1, and the block still
    // waiting on the main queue finds nothing to do.
    _applyQueuedAsyncChanges();
    _takeEffect(*valid);
}

void RWSBacklight::setFactorAsync(const Change& change) {
    KS_ASSERT_MAIN_THREAD();
    const std::optional<Change> valid = validatedChange(change);
    if (!valid) {
        return;
    }
    _queuedAsyncChanges.push_back(*valid);
    // Each change queues a block, but the first to run applies everything waiting, and the others
    // find the queue empty.
    DispatchQueue::main()->async([weakSelf = std::weak_ptr<RWSBacklight>(sharedFromThis<RWSBacklight>())] {
        if (std::shared_ptr<RWSBacklight> self = weakSelf.lock()) {
            self->_applyQueuedAsyncChanges();
        }
    });
}

void RWSBacklight::_applyQueuedAsyncChanges() {
    while (!_queuedAsyncChanges.empty()) {
        const Change change = _queuedAsyncChanges.front();
        // Removed before it takes effect, so that a nested call to setFactor during the
        // notification can't apply the same change twice.
        _queuedAsyncChanges.pop_front();
        _takeEffect(change);
    }
}

void RWSBacklight::_takeEffect(const Change& change) {
    if (RWSRenderOverlayRegistry::sharedInstance()->locksBacklight()) {
        RWLogBacklight().info("Holding backlight factor %f until no overlay locks the backlight",
                              change.factor);
        // Overwrites a change held earlier, so only the last one survives the lock. The current
        // ramp is left alone and runs on to its own target.
        _heldChange = change;
        return;
    }
    const TimeInterval time = now();
    // The old ramp is read at the same instant the new one starts, so the factor doesn't jump: a
    // fade from 1 to 0 over 2 s, replaced after 0.5 s, continues from 0.75.
    _ramp = Ramp{.startFactor = _factorOfRampAtTime(_ramp, time),
                 .targetFactor = change.factor,
                 .startTime = time,
                 .duration = change.duration,
                 .permanently = change.permanently,
                 .silently = change.silently};
    RWLogBacklight().info("Backlight factor ramping from %f to %f over %f s", _ramp.startFactor,
                          _ramp.targetFactor, _ramp.duration);
    if (!change.silently) {
        SystemNotificationCenter::sharedInstance()->post(kRWSBacklightFactorChangedNotification);
    }
}

void RWSBacklight::_backlightLockDidEnd() {
    KS_ASSERT_MAIN_THREAD();
    // Emptied before the change is applied, because _takeEffect may hold it again if the backlight
    // is locked once more. The fade starts now, so it keeps its full duration however long it was
    // held.
    if (std::optional<Change> held = std::exchange(_heldChange, std::nullopt)) {
        _takeEffect(*held);
    }
}

void RWSBacklight::setPendingFactor(float factor) {
    KS_ASSERT_MAIN_THREAD();
    if (std::isnan(factor)) {
        RWLogBacklight().error("Refusing a pending backlight factor that is not a number");
        return;
    }
    // Only recorded for readers: it starts no ramp, and it stays until another value replaces it,
    // even after a change has taken effect.
    _pendingFactor = std::clamp(factor, 0.0f, 1.0f);
}

Value RWSBacklight::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    Value form{{"factor", factor()},
               {"targetFactor", _ramp.targetFactor},
               {"ramping", isRamping()},
               {"rampStartFactor", _ramp.startFactor},
               {"rampStartTime", _ramp.startTime},
               {"rampDuration", _ramp.duration},
               {"permanently", _ramp.permanently},
               {"silently", _ramp.silently},
               {"lockedByOverlay", RWSRenderOverlayRegistry::sharedInstance()->locksBacklight()}};
    // The optional keys are left out when there is no value, so a reader can tell an unset factor
    // from 0.
    if (_pendingFactor) {
        form.set("pendingFactor", *_pendingFactor);
    }
    if (_heldChange) {
        form.set("heldFactor", _heldChange->factor);
    }
    return form;
}
