/*
 * Makes lock screen disable assertions through a factory kept in one process-wide slot.
 * Registering a class fills the slot, and each request calls whatever factory is there at that
 * moment, so registration has to come first. A later registration changes only the assertions made
 * after it.
 */
#include "kestrineui/KSUILockScreenDisableAssertion.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

namespace {

struct RegisteredAssertionClass {
    KSUILockScreenDisableAssertion::Factory factory;
};

std::shared_ptr<RegisteredAssertionClass> registeredAssertionClass() {
    return SharedInstance<RegisteredAssertionClass>::get([] { return std::make_shared<RegisteredAssertionClass>(); });
}

} // namespace

void KSUILockScreenDisableAssertion::_setFactory(Factory factory) {
    registeredAssertionClass()->factory = std::move(factory);
}

std::shared_ptr<KSUILockScreenDisableAssertion>
KSUILockScreenDisableAssertion::assertionWithIdentifier(const std::string& identifier) {
    const auto& factory = registeredAssertionClass()->factory;
    // Calling an empty std::function would throw, so a request before registration is logged and
    // answered with null, which callers must expect.
    if (!factory) {
        Logger::forSubsystemCategory("com.orvane.kestrineui", "LockScreen").error(
            "No lock screen disable assertion class to make %{public}@ with", identifier);
        return nullptr;
    }
    return factory(identifier);
}
