#pragma once

#include "kestrineuiservices/KSUIBiometricMatchingAssertion.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// Where passcode views ask for fingerprint matching while they are on
// screen: the requests go to the factory the lock manager installs (none
// without one). A registry singleton; main thread only.
class KSUIPasscodeBiometricResource final : public Object {
public:
    // The mode a passcode view matches in.
    static constexpr std::uint64_t kPasscodeMatchMode = 0;

    static std::shared_ptr<KSUIPasscodeBiometricResource> sharedInstance();

    // Held weakly.
    void setMatchingAssertionFactory(
        const std::shared_ptr<KSUIPasscodeBiometricMatchingAssertionFactory>& factory) {
        _factory = factory;
    }
    std::shared_ptr<KSUIBiometricMatchingAssertion>
    acquireMatchingAssertionWithModeReason(std::uint64_t matchMode, const std::string& reason);

private:
    std::weak_ptr<KSUIPasscodeBiometricMatchingAssertionFactory> _factory;
};
