#include "core/KSStartupTransitionFactory.h"

#include "core/KSBaseStartupTransition.h"
#include "core/KSInitialRestartState.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionToApp.h"
#include "core/KSStartupTransitionToHome.h"
#include "core/KSStartupTransitionToLockOut.h"
#include "core/KSStartupTransitionToLoginWindow.h"
#include "core/KSStartupTransitionToSetup.h"

#include "kestrinefoundation/KSBootDefaults.h"
#include "sillwork/SWPlatform.h"

#include "foundation/InternalInconsistencyException.h"

KSStartupTransitionFactory::KSStartupTransitionFactory(
    std::shared_ptr<const KSInitialRestartState> initialRestartState)
    : _initialRestartState(std::move(initialRestartState)) {
    KS_PARAMETER_ASSERT(_initialRestartState && "initialRestartState");
    KS_PARAMETER_ASSERT(_initialRestartState->bootDefaults() && "bootDefaults");
}

KSStartupTransitionDestination
KSStartupTransitionFactory::destinationForContext(const KSStartupTransitionContext& context) const {
    using Destination = KSStartupTransitionDestination;
    const KSInitialRestartState& state = *_initialRestartState;
    const KSBootDefaults& bootDefaults = *state.bootDefaults();

    const bool mustLock =
        state.isInLostMode() || state.isBlocked() || !state.isAuthenticated() || context.isDark();
    // The never-lock switches are debugging aids: a lost or blocked device,
    // or one a passcode protects, is never opened by them.
    const bool switchesHonoured = SWPlatform::sharedInstance()->isInternalInstall() &&
                                  !state.hasPasscodeSet() && !state.isInLostMode() && !state.isBlocked();
    const bool neverLock = switchesHonoured && state.shouldNeverLock();
    const bool dontLockAfterCrash = switchesHonoured && bootDefaults.dontLockAfterCrash();

    if (state.isCurrentUserLoginUser()) {
        return Destination::LoginWindow;
    }
    if (context.isLogin()) {
        if (neverLock || !mustLock) {
            return state.requiresSetup() ? Destination::Setup : Destination::Home;
        }
        return Destination::LockOut;
    }
    if (state.requiresSetup()) {
        return Destination::Setup;
    }
    if (mustLock && !neverLock) {
        return Destination::LockOut;
    }
    if (context.applicationLaunchURL()) {
        return context.fromLocked() ? Destination::LockOut : Destination::Application;
    }
    if (neverLock || dontLockAfterCrash || state.isForSimulator()) {
        return Destination::Home;
    }
    if (!state.hasPasscodeSet() && bootDefaults.comingFromUserPowerDown()) {
        return Destination::Home;
    }
    return Destination::LockOut;
}

std::shared_ptr<KSBaseStartupTransition> KSStartupTransitionFactory::transitionForContextOutDestination(
    const std::shared_ptr<const KSStartupTransitionContext>& context,
    KSStartupTransitionDestination* outDestination) const {
    KS_PARAMETER_ASSERT(context && "context");
    const auto destination = destinationForContext(*context);
    if (outDestination) {
        *outDestination = destination;
    }
    return _transactionForDestinationContext(destination, context);
}

std::shared_ptr<KSBaseStartupTransition> KSStartupTransitionFactory::_transactionForDestinationContext(
    KSStartupTransitionDestination destination,
    const std::shared_ptr<const KSStartupTransitionContext>& context) const {
    switch (destination) {
    case KSStartupTransitionDestination::LockOut:
        return std::make_shared<KSStartupTransitionToLockOut>(context);
    case KSStartupTransitionDestination::Home:
        return std::make_shared<KSStartupTransitionToHome>(context);
    case KSStartupTransitionDestination::Application:
        return std::make_shared<KSStartupTransitionToApp>(context);
    case KSStartupTransitionDestination::Setup:
        return std::make_shared<KSStartupTransitionToSetup>(context, _initialRestartState);
    case KSStartupTransitionDestination::LoginWindow:
        return std::make_shared<KSStartupTransitionToLoginWindow>(context);
    }
    return std::make_shared<KSBaseStartupTransition>(destination, context);
}
