#include "core/KSStartupTransitionContextPersistence.h"

#include "core/KSStartupTransitionContext.h"

#include "kestrinefoundation/KSBootDefaults.h"

#include "foundation/InternalInconsistencyException.h"

KSStartupTransitionContextPersistence::KSStartupTransitionContextPersistence(
    std::shared_ptr<KSBootDefaults> bootDefaults, bool userIsLoginUser)
    : _bootDefaults(std::move(bootDefaults)), _userIsLoginUser(userIsLoginUser) {
    KS_PARAMETER_ASSERT(_bootDefaults && "bootDefaults");
}

void KSStartupTransitionContextPersistence::saveContext(
    const std::shared_ptr<const KSStartupTransitionContext>& context) const {
    _bootDefaults->setBootTransitionContext(context ? context->representation() : Value());
    // Saved just before the process ends, so it goes to disk now.
    _bootDefaults->synchronizeDefaults();
}

std::shared_ptr<KSStartupTransitionContext>
KSStartupTransitionContextPersistence::readTransitionContext() const {
    return KSStartupTransitionContext::withRepresentation(_bootDefaults->bootTransitionContext(),
                                                          _userIsLoginUser);
}
