#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class KSValueConvergenceAnimator;
class TKDisplayLink;

// The one display link that steps the running animators made with it, which
// it holds while they run. Its owner makes it once (the icon controller for
// the home screen's animators); its animators stop stepping when it goes.
// Main thread only.
class KSValueConvergenceAnimatorEngine {
public:
    KSValueConvergenceAnimatorEngine() = default;
    ~KSValueConvergenceAnimatorEngine();
    KSValueConvergenceAnimatorEngine(const KSValueConvergenceAnimatorEngine&) = delete;
    KSValueConvergenceAnimatorEngine& operator=(const KSValueConvergenceAnimatorEngine&) = delete;

    void startAnimator(KSValueConvergenceAnimator& animator);
    void updateAnimator(KSValueConvergenceAnimator& animator);
    void stopAnimator(KSValueConvergenceAnimator& animator);
    bool isRunningAnimator(const KSValueConvergenceAnimator& animator) const;

private:
    using Animators = std::set<std::shared_ptr<KSValueConvergenceAnimator>>;

    Animators::const_iterator _find(const KSValueConvergenceAnimator& animator) const;
    void _updateDisplayLink();
    void _onDisplayLink();

    Animators _animators;
    Animators _finishedAnimators;
    std::shared_ptr<TKDisplayLink> _displayLink;
};

// Moves one number toward a target a little on every display frame and hands
// each new value to an applier. The target may change at any time, so the
// animation is a chase rather than a timed curve. The running animators of
// one engine share its display link on the main run loop (common modes),
// which fires at the greatest common divisor of their frame intervals; an
// animator whose engine is gone does not run.
//
// Appliers run while the running animators are being stepped and must not
// start or stop animators; completions run after the step and may. Each
// completion runs at most once: on convergence (true), on stop (false), or at a
// start that is already converged (true). Main thread only.
class KSValueConvergenceAnimator : public Object {
public:
    using ConvergenceFunction = std::function<double(double current, double target)>;
    using Applier = std::function<void(double current, double target)>;
    using Completion = std::function<void(bool finished)>;

    // Within this distance the value snaps to its target.
    static constexpr double kConvergenceTolerance = 0.001;
    static constexpr TimeInterval kFrameTime = 1.0 / 60;

    // The built-in convergence functions.
    enum class Function : std::int64_t {
        None = 0,       // jump to the target on the next step
        LowPass = 1,    // low-pass filter, factor 0.7
        SlowLowPass = 2, // low-pass filter, factor 0.85
        Spring = 4,     // damped spring, stiffness 150
        StiffSpring = 5, // damped spring, stiffness 600
    };

    explicit KSValueConvergenceAnimator(std::weak_ptr<KSValueConvergenceAnimatorEngine> engine)
        : _engine(std::move(engine)) {}

    void start();
    void stop();
    bool isRunning() const;

    double currentValue() const { return _currentValue; }
    void setCurrentValue(double value) { _currentValue = value; }
    double targetValue() const { return _targetValue; }
    void setTargetValue(double value) { _targetValue = value; }
    bool finishesOnValueConvergence() const { return _finishesOnValueConvergence; }
    void setFinishesOnValueConvergence(bool finishes) { _finishesOnValueConvergence = finishes; }
    void setConvergenceFunction(ConvergenceFunction function) { _convergenceFunction = std::move(function); }
    // Picks a built-in function; 0 clears it, values outside 0 to 5 change nothing.
    void setConvergenceFunctionWithConstant(std::int64_t constant);
    void setApplier(Applier applier) { _applier = std::move(applier); }
    void setCompletion(Completion completion) { _completion = std::move(completion); }
    // Steps every n-th display frame; n below 1 raises std::invalid_argument.
    std::int64_t frameInterval() const { return _frameInterval; }
    void setFrameInterval(std::int64_t interval);

    // Media times of the start and of the last step.
    TimeInterval startTime() const { return _startTime; }
    void setStartTime(TimeInterval time) { _startTime = time; }
    TimeInterval lastFireTime() const { return _lastFireTime; }
    void setLastFireTime(TimeInterval time) { _lastFireTime = time; }
    TimeInterval elapsedTime() const { return _lastFireTime - _startTime; }

private:
    friend class KSValueConvergenceAnimatorEngine;

    void _convergeValue();
    void _apply() const;
    bool _isConverged() const;
    void _invokeCompletionWithFinished(bool finished);
    double _springStep(double current, double target, double stiffness);

    std::weak_ptr<KSValueConvergenceAnimatorEngine> _engine;
    double _currentValue = 0;
    double _targetValue = 0;
    bool _finishesOnValueConvergence = false;
    ConvergenceFunction _convergenceFunction;
    Applier _applier;
    Completion _completion;
    std::int64_t _frameInterval = 1;
    TimeInterval _startTime = 0;
    TimeInterval _lastFireTime = 0;
    // The last spring-only prediction; 0 means none yet.
    double _previousForce = 0;
};
