#pragma once

#include <memory>

class KSViewControllerTransitionContext;

// Told of the phases of a transition context, in this order: will begin, did
// begin, (will reverse, did reverse) for each cancel or restart, will finish,
// did finish. Every operation is optional.
class KSViewControllerTransitionContextDelegate {
public:
    virtual ~KSViewControllerTransitionContextDelegate() = default;

    virtual void transitionWillBegin(const std::shared_ptr<KSViewControllerTransitionContext>& /*context*/) {}
    virtual void transitionDidBegin(const std::shared_ptr<KSViewControllerTransitionContext>& /*context*/) {}
    virtual void
    transitionWillReverse(const std::shared_ptr<KSViewControllerTransitionContext>& /*context*/) {}
    virtual void transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>& /*context*/) {
    }
    virtual void transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>& /*context*/) {
    }
    virtual void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& /*context*/) {}
};
