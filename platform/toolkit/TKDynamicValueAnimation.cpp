#include "toolkit/TKDynamicValueAnimation.h"

#include "dispatch/DispatchQueue.h"

#include <cmath>

TKDynamicValueAnimation::TKDynamicValueAnimation(double startValue, double targetValue, double initialVelocity,
                                                 double boundaryPull, double friction, double decelerationFactor)
    : _startValue(startValue), _targetValue(targetValue), _initialVelocity(initialVelocity),
      _boundaryPull(boundaryPull), _friction(friction), _decelerationFactor(decelerationFactor) {}

void TKDynamicValueAnimation::runWithValueApplierCompletion(ValueApplier applier, Completion completion) {
    if (_running) {
        return;
    }
    _running = true;
    _applier = std::move(applier);
    _completion = std::move(completion);
    _value = _startValue;
    _velocity = _initialVelocity;
    _frames = 0;
    if (_applier) {
        _applier(_value);
    }
    // The animation keeps itself alive until it ends, which it always does.
    DispatchQueue::main()->after(kFrameInterval, [self = sharedFromThis<TKDynamicValueAnimation>()] { self->_step(); });
}

void TKDynamicValueAnimation::_step() {
    if (!_running) {
        return;
    }
    ++_frames;
    _value += _velocity * kFrameInterval;
    // Momentum that carries the value past its target, or away from it, is
    // pulled back as the value is: otherwise it keeps the value off its
    // target for as long as it takes to decelerate, seconds for a fling.
    if ((_targetValue - _value) * _velocity < 0) {
        _velocity *= 1 - _boundaryPull;
    }
    _value += (_targetValue - _value) * _boundaryPull;
    _velocity *= _decelerationFactor * (1 - _friction);
    const bool atBoundary = (_upperBoundary && _value >= *_upperBoundary) || (_lowerBoundary && _value <= *_lowerBoundary);
    if (atBoundary) {
        _value = _upperBoundary && _value >= *_upperBoundary ? *_upperBoundary : *_lowerBoundary;
        if (_applier) {
            _applier(_value);
        }
        _finish(true);
        return;
    }
    const bool settled = std::fabs(_targetValue - _value) < kSettledDistance &&
                         std::fabs(_velocity * kFrameInterval) < kSettledDistance;
    if (settled || _frames >= kMaximumFrames || !std::isfinite(_value)) {
        _value = _targetValue;
        if (_applier) {
            _applier(_value);
        }
        _finish(true);
        return;
    }
    if (_applier) {
        _applier(_value);
    }
    DispatchQueue::main()->after(kFrameInterval, [self = sharedFromThis<TKDynamicValueAnimation>()] { self->_step(); });
}

void TKDynamicValueAnimation::invalidate() {
    if (_running) {
        _finish(false);
    }
}

void TKDynamicValueAnimation::_finish(bool finished) {
    _running = false;
    auto completion = std::move(_completion);
    _applier = nullptr;
    _completion = nullptr;
    if (completion) {
        completion(finished);
    }
}
