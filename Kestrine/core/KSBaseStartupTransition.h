#pragma once

#include "core/KSStartupTransition.h"

#include "workspace/KSTransaction.h"

#include <functional>
#include <memory>

// The transaction that brings up the first screen for one destination. It
// stays open until performTransitionWithCompletionBlock has called its block,
// so its observers learn exactly when the first screen is in place. Every
// destination runs this base form until it has a screen of its own to bring up.
class KSBaseStartupTransition : public KSTransaction, public KSStartupTransition {
public:
    KSBaseStartupTransition(KSStartupTransitionDestination destination,
                            std::shared_ptr<const KSStartupTransitionContext> context);

    const std::shared_ptr<const KSStartupTransitionContext>& context() const override { return _context; }
    KSStartupTransitionDestination destination() const override { return _destination; }

    // The destination's work; it calls `completionBlock` exactly once when
    // its screen and animation are done. The base calls it at once.
    virtual void performTransitionWithCompletionBlock(std::function<void()> completionBlock);

protected:
    void _begin() override;

private:
    const KSStartupTransitionDestination _destination;
    const std::shared_ptr<const KSStartupTransitionContext> _context;
};
