#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>

// The simulated device's fingerprint sensor and matcher: a test or the
// control channel puts a finger on it, which matches an enrolled finger or
// not. A fingerprint attempt takes the result of the last finger once; with
// no finger since, there is no match. A registry singleton; main thread only.
class KSFSimulatedBiometricMatcher final : public Object {
public:
    static std::shared_ptr<KSFSimulatedBiometricMatcher> sharedInstance();
    static std::shared_ptr<KSFSimulatedBiometricMatcher> sharedInstanceIfExists();

    KSFSimulatedBiometricMatcher() = default;

    // A finger comes down on the sensor and is judged.
    void presentFinger(bool matchesEnrolledFinger) { _lastResult = matchesEnrolledFinger; }
    // The judgement of the last finger, once; nothing when no finger came.
    std::optional<bool> takeMatchResult() {
        const std::optional<bool> result = _lastResult;
        _lastResult.reset();
        return result;
    }

private:
    std::optional<bool> _lastResult;
};
