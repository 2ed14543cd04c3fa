#pragma once

#include "toolkit/TKViewControllerTransitioning.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class SWUIAnimationFactory;

// The shell's transition protocols. The context judges an animator by what
// it is: reversible when it derives from the reversible protocol, restartable
// when it is reversible and answers supportsRestarting with true, interactive
// when it derives from the interactive protocol.

// The toolkit's animator with the shell's optional timing answers.
class KSViewControllerAnimatedTransitioning : public TKViewControllerAnimatedTransitioning {
public:
    // nullptr: the animator does not answer, the context makes a factory of its duration.
    virtual std::shared_ptr<SWUIAnimationFactory>
    transitionAnimationFactory(const std::shared_ptr<TKViewControllerContextTransitioning>& /*context*/) {
        return nullptr;
    }
    // nullopt: the animator does not answer (options 0).
    virtual std::optional<std::uint64_t>
    transitionAnimationOptions(const std::shared_ptr<TKViewControllerContextTransitioning>& /*context*/) {
        return std::nullopt;
    }
    // nullopt: the animator does not answer (it cannot restart).
    virtual std::optional<bool> supportsRestarting() const { return std::nullopt; }
};

// An animator that can run its animation back to the start.
class KSViewControllerReversibleAnimatedTransitioning : public virtual KSViewControllerAnimatedTransitioning {
public:
    virtual void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) = 0;
};

// An animator whose progress an interactor sets.
class KSViewControllerInteractiveAnimatedTransitioning
    : public KSViewControllerReversibleAnimatedTransitioning {
public:
    virtual void
    updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                        double percentComplete) = 0;
    virtual void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) = 0;
    virtual double percentComplete() const = 0;
};

// What drives an interactive phase of a transition.
class KSViewControllerInteractiveTransitioning {
public:
    virtual ~KSViewControllerInteractiveTransitioning() = default;

    virtual void
    startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) = 0;
    // nullopt: not answered (speed 1, curve 0, not restartable).
    virtual std::optional<double> completionSpeed() const { return std::nullopt; }
    virtual std::optional<std::int64_t> completionCurve() const { return std::nullopt; }
    virtual std::optional<bool> supportsRestarting() const { return std::nullopt; }
};

// The shell's context protocol: the toolkit's with reversal and restarting.
class KSViewControllerContextTransitioning : public TKViewControllerContextTransitioning {
public:
    virtual bool isTransitioning() const = 0;
    virtual bool supportsCancelling() const = 0;
    virtual bool supportsRestarting() const = 0;
    virtual void cancelTransition() = 0;
    virtual void restartTransition() = 0;
    virtual bool initiallyInteractive() const = 0;
    virtual bool wasPreviousPhaseInteractive() const = 0;
    virtual double percentComplete() const = 0;
    virtual bool transitionWasRestarted() const = 0;
};
