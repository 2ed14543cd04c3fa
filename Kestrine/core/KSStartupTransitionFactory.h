#pragma once

#include "core/KSStartupTransitionDestination.h"

#include "foundation/Object.h"

#include <memory>

class KSBaseStartupTransition;
class KSInitialRestartState;
class KSStartupTransitionContext;

// Decides where the shell starts from the device's state at boot and the
// context the last run left, and builds that destination's transition.
class KSStartupTransitionFactory final : public Object {
public:
    // `initialRestartState` (with its boot defaults) is required.
    explicit KSStartupTransitionFactory(std::shared_ptr<const KSInitialRestartState> initialRestartState);

    // The destination for `context` (required).
    //
    // The lock screen can be skipped only by a device that is authenticated,
    // not lost, not blocked and not booting dark, or by the never-lock
    // switches (the application object's and "dontLockAfterCrash"), which
    // count only on an internal install without a passcode and never on a
    // lost or blocked device. A restart taken while locked never reopens an
    // application past the lock screen.
    KSStartupTransitionDestination destinationForContext(const KSStartupTransitionContext& context) const;
    // Writes the destination through `outDestination` (may be null) and
    // returns its transition, not yet begun.
    std::shared_ptr<KSBaseStartupTransition>
    transitionForContextOutDestination(const std::shared_ptr<const KSStartupTransitionContext>& context,
                                       KSStartupTransitionDestination* outDestination) const;

    const std::shared_ptr<const KSInitialRestartState>& initialRestartState() const {
        return _initialRestartState;
    }

private:
    std::shared_ptr<KSBaseStartupTransition>
    _transactionForDestinationContext(KSStartupTransitionDestination destination,
                                      const std::shared_ptr<const KSStartupTransitionContext>& context) const;

    std::shared_ptr<const KSInitialRestartState> _initialRestartState;
};
