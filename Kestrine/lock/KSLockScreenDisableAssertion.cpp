/*
 * Ties an entry in the lock manager's list to an authentication assertion of the same name: the
 * constructor sets up both, and invalidate, which the destructor calls as well, ends both.
 */
#include "lock/KSLockScreenDisableAssertion.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"

#include "kestrinefoundation/KSFAuthenticationAssertion.h"

KSLockScreenDisableAssertion::KSLockScreenDisableAssertion(std::string identifier)
    : _identifier(std::move(identifier)) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    _disableLockAssertion = std::make_shared<KSFAuthenticationAssertion>(
        _identifier, KSFAuthenticationAssertion::SustainAuthentication, manager->_userAuthController());
    manager->addLockScreenDisableAssertion(this);
}

KSLockScreenDisableAssertion::~KSLockScreenDisableAssertion() {
    invalidate();
}

void KSLockScreenDisableAssertion::invalidate() {
    // Asks for the manager only if there is one, so a late release does not create it again.
    if (const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        manager->removeLockScreenDisableAssertion(this);
    }
    _disableLockAssertion->invalidate();
}

std::string KSLockScreenDisableAssertion::description() const {
    return "<" + className() + ": reason " + _identifier + ">";
}
