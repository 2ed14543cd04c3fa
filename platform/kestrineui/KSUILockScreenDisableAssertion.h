#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

// Keeps the lock screen out of the way while held; `identifier` names the
// holder's reason. Code loaded into the shell takes one through
// assertionWithIdentifier, which makes it of the class the shell registered.
// Main thread.
class KSUILockScreenDisableAssertion : public Object {
public:
    using Factory = std::function<std::shared_ptr<KSUILockScreenDisableAssertion>(const std::string& identifier)>;

    // Assertions made from now on are of class `T` (made with the identifier).
    template <class T> static void setLockScreenDisableAssertionClass() {
        _setFactory([](const std::string& identifier) { return std::make_shared<T>(identifier); });
    }
    // An assertion of the registered class; none, logged, before a class is registered.
    static std::shared_ptr<KSUILockScreenDisableAssertion> assertionWithIdentifier(const std::string& identifier);

    // Ends it before its release would.
    virtual void invalidate() = 0;

private:
    static void _setFactory(Factory factory);
};
