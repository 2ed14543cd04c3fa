#pragma once

#include "kestrineui/KSUILockScreenDisableAssertion.h"

#include <memory>
#include <string>

class KSFAuthenticationAssertion;

// Keeps the lock screen out of the way while held: with the lock screen up,
// every unlock of the interface skips it. It keeps the user authenticated
// for as long as it lives. It ends with `invalidate` or when released,
// whichever comes first; both together are harmless. Main thread.
class KSLockScreenDisableAssertion final : public KSUILockScreenDisableAssertion {
public:
    explicit KSLockScreenDisableAssertion(std::string identifier);
    ~KSLockScreenDisableAssertion() override;

    const std::string& identifier() const { return _identifier; }
    void invalidate() override;

    // "<KSLockScreenDisableAssertion: reason car>"
    std::string description() const override;

private:
    const std::string _identifier;
    std::shared_ptr<KSFAuthenticationAssertion> _disableLockAssertion;
};
