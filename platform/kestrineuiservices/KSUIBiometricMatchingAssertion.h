#pragma once

#include "sillwork/SWSimpleAssertion.h"

#include <cstdint>
#include <memory>
#include <string>

// A passcode view's wish that the sensor match in a mode while the view is
// on screen; it lasts until invalidated.
class KSUIBiometricMatchingAssertion final : public SWSimpleAssertion {
public:
    KSUIBiometricMatchingAssertion(std::uint64_t matchMode, std::string reason,
                                   InvalidationBlock invalidationBlock);

    std::uint64_t matchMode() const { return _matchMode; }

private:
    std::uint64_t _matchMode;
};

// Makes the passcode views' matching assertions (the fingerprint coordinator).
class KSUIPasscodeBiometricMatchingAssertionFactory {
public:
    virtual ~KSUIPasscodeBiometricMatchingAssertionFactory() = default;
    virtual std::shared_ptr<KSUIBiometricMatchingAssertion>
    acquireMatchingAssertionWithModeReason(std::uint64_t matchMode, const std::string& reason) = 0;
};
