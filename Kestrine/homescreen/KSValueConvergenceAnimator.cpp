/*
 * Steps a set of running animators from one display link and tells each one's completion how it
 * ended. Starting an animator puts it in the engine's set and creates the link if needed; each
 * firing moves the due animators, applies their values, then retires the converged ones. The link
 * exists only while the set has members, so every change to the set is followed by
 * _updateDisplayLink. An animator reaches its engine through a weak pointer, which makes start and
 * stop do nothing once the engine is gone.
 */
#include "homescreen/KSValueConvergenceAnimator.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKLowPassFilter.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kLowPassFactor = 0.7;
constexpr double kSlowLowPassFactor = 0.85;
constexpr double kSpringStiffness = 150;
constexpr double kStiffSpringStiffness = 600;
constexpr double kSpringDampingRate = 22;

TimeInterval mediaNow() { return Clock::current().mediaTime(); }

// Counts down from the smaller number to the first common divisor: 4 and 6 try 4, 3, then 2.
// Intervals are at least 1, as setFrameInterval enforces.
std::int64_t greatestCommonDivisor(std::int64_t a, std::int64_t b) {
    for (auto divisor = std::min(a, b); divisor > 1; --divisor) {
        if (a % divisor == 0 && b % divisor == 0) {
            return divisor;
        }
    }
    return 1;
}

} // namespace

KSValueConvergenceAnimatorEngine::~KSValueConvergenceAnimatorEngine() {
    if (_displayLink) {
        _displayLink->invalidate();
    }
}

void KSValueConvergenceAnimatorEngine::startAnimator(KSValueConvergenceAnimator& animator) {
    // An animator already at its target never enters the set: it applies once and completes inside
    // start. Without the finishing flag it runs on, ready to chase a later target.
    if (animator._finishesOnValueConvergence &&
        SWFloatEqualToFloat(animator._currentValue, animator._targetValue)) {
        animator._currentValue = animator._targetValue;
        animator._apply();
        animator._invokeCompletionWithFinished(true);
        return;
    }
    const auto now = mediaNow();
    animator._previousForce = 0;
    animator._startTime = now;
    animator._lastFireTime = now;
    _animators.insert(animator.sharedFromThis<KSValueConvergenceAnimator>());
    _updateDisplayLink();
}

void KSValueConvergenceAnimatorEngine::updateAnimator(KSValueConvergenceAnimator& animator) {
    if (isRunningAnimator(animator)) {
        _updateDisplayLink();
    }
}

void KSValueConvergenceAnimatorEngine::stopAnimator(KSValueConvergenceAnimator& animator) {
    const auto found = _find(animator);
    if (found == _animators.end()) {
        return;
    }
    // Keeps the animator alive through its completion.
    const auto running = *found;
    _animators.erase(found);
    // The animator has left the set by now, so its completion may start it again; the link is
    // updated afterwards to take such a restart into account.
    running->_invokeCompletionWithFinished(false);
    _updateDisplayLink();
}

bool KSValueConvergenceAnimatorEngine::isRunningAnimator(const KSValueConvergenceAnimator& animator) const {
    return _find(animator) != _animators.end();
}

KSValueConvergenceAnimatorEngine::Animators::const_iterator
KSValueConvergenceAnimatorEngine::_find(const KSValueConvergenceAnimator& animator) const {
    return std::find_if(_animators.begin(), _animators.end(),
                        [&](const auto& running) { return running.get() == &animator; });
}

void KSValueConvergenceAnimatorEngine::_updateDisplayLink() {
    if (_animators.empty()) {
        if (_displayLink) {
            _displayLink->invalidate();
            _displayLink = nullptr;
        }
        return;
    }
    // With intervals 4 and 6 the link fires every 2 frames; with 2 and 3 it fires every frame, and
    // the due check in _onDisplayLink leaves out the firings in between.
    auto interval = (*_animators.begin())->_frameInterval;
    for (const auto& animator : _animators) {
        interval = greatestCommonDivisor(interval, animator->_frameInterval);
    }
    if (!_displayLink) {
        // The callback holds a bare this, which is why the destructor must invalidate the link.
        _displayLink = TKDisplayLink::displayLinkWithTarget([this](TKDisplayLink&) { _onDisplayLink(); });
        _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
    }
    _displayLink->setFrameInterval(static_cast<long>(interval));
}

void KSValueConvergenceAnimatorEngine::_onDisplayLink() {
    const auto now = mediaNow();
    // Walks a copy, so the loop does not depend on the live set and the animators stay alive
    // through the step.
    const auto running = _animators;
    for (const auto& animator : running) {
        // Frame times are multiples of 1/60 s: compare within the float tolerance.
        const bool due = animator->_frameInterval == 1 ||
                         SWFloatGreaterThanOrEqualToFloat(now - animator->_lastFireTime,
                                                          static_cast<double>(animator->_frameInterval) *
                                                              KSValueConvergenceAnimator::kFrameTime);
        if (!due) {
            continue;
        }
        // Must come before _lastFireTime is renewed, since the spring measures its time step from
        // the previous firing.
        animator->_convergeValue();
        animator->_apply();
        animator->_lastFireTime = now;
        if (animator->_finishesOnValueConvergence && animator->_isConverged()) {
            animator->_currentValue = animator->_targetValue;
            _finishedAnimators.insert(animator);
        }
    }
    if (_finishedAnimators.empty()) {
        return;
    }
    // Emptied first, and all finished animators leave the set before any completion runs, so a
    // completion sees them stopped and can restart one without it being erased afterwards.
    const auto finished = std::exchange(_finishedAnimators, {});
    for (const auto& animator : finished) {
        _animators.erase(animator);
    }
    for (const auto& animator : finished) {
        animator->_invokeCompletionWithFinished(true);
    }
    _updateDisplayLink();
}

void KSValueConvergenceAnimator::start() {
    if (const auto engine = _engine.lock()) {
        engine->startAnimator(*this);
    }
}

void KSValueConvergenceAnimator::stop() {
    if (const auto engine = _engine.lock()) {
        engine->stopAnimator(*this);
    }
}

bool KSValueConvergenceAnimator::isRunning() const {
    const auto engine = _engine.lock();
    return engine && engine->isRunningAnimator(*this);
}

void KSValueConvergenceAnimator::setFrameInterval(std::int64_t interval) {
    if (interval < 1) {
        throw std::invalid_argument("KSValueConvergenceAnimator cannot have a frame interval less than 1");
    }
    if (interval == _frameInterval) {
        return;
    }
    _frameInterval = interval;
    if (const auto engine = _engine.lock()) {
        engine->updateAnimator(*this);
    }
}

void KSValueConvergenceAnimator::setConvergenceFunctionWithConstant(std::int64_t constant) {
    const auto lowPass = [](double factor) {
        return [factor](double current, double target) { return TKLowPassFilterValue(current, target, factor); };
    };
    const auto spring = [this](double stiffness) {
        return [this, stiffness](double current, double target) { return _springStep(current, target, stiffness); };
    };
    switch (static_cast<Function>(constant)) {
    case Function::None:
        _convergenceFunction = nullptr;
        break;
    case Function::LowPass:
        _convergenceFunction = lowPass(kLowPassFactor);
        break;
    case Function::SlowLowPass:
        _convergenceFunction = lowPass(kSlowLowPassFactor);
        break;
    case Function::Spring:
        _convergenceFunction = spring(kSpringStiffness);
        break;
    case Function::StiffSpring:
        _convergenceFunction = spring(kStiffSpringStiffness);
        break;
    // Unlisted numbers, 3 among them, keep the function already set.
    default:
        break;
    }
}

// Adds the spring's pull to the position, then carries over part of the change between successive
// predictions. From 0 toward 100 with stiffness 150 and steps of 1/60 s, the first prediction is
// 4.17 but 0 is returned, as there is nothing to compare with. The second step returns 4.17; the
// third predicts 8.16 and adds 0.633 * 3.99, giving about 10.69.
double KSValueConvergenceAnimator::_springStep(double current, double target, double stiffness) {
    const double dt = mediaNow() - _lastFireTime;
    const double predicted = current - stiffness * (current - target) * dt * dt;
    const double previous = std::exchange(_previousForce, predicted);
    if (previous == 0) {
        return current;
    }
    // The floor of 0 matters for steps longer than 1/22 s, where the damping factor would turn
    // negative and reverse the carried motion.
    return predicted + dt * std::max(1 - kSpringDampingRate * dt, 0.0) * (predicted - previous) / kFrameTime;
}

bool KSValueConvergenceAnimator::_isConverged() const {
    return std::fabs(_currentValue - _targetValue) < kConvergenceTolerance;
}

// Snaps within the tolerance before asking the function, so a filter that only creeps closer still
// lands exactly; with no function the value jumps.
void KSValueConvergenceAnimator::_convergeValue() {
    if (_isConverged()) {
        _currentValue = _targetValue;
    } else if (_convergenceFunction) {
        _currentValue = _convergenceFunction(_currentValue, _targetValue);
    } else {
        _currentValue = _targetValue;
    }
}

void KSValueConvergenceAnimator::_apply() const {
    if (_applier) {
        _applier(_currentValue, _targetValue);
    }
}

void KSValueConvergenceAnimator::_invokeCompletionWithFinished(bool finished) {
    // Cleared before the call, so it cannot run twice and the callback may install a new
    // completion.
    if (auto completion = std::exchange(_completion, nullptr)) {
        completion(finished);
    }
}
