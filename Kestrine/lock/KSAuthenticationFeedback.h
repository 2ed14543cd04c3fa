#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

// How to acknowledge one unlock attempt: success or failure, and whether to
// bring up the passcode, vibrate and shake the lock. Immutable.
class KSAuthenticationFeedback final : public Object {
public:
    enum Result : std::uint64_t { Success = 0, Failure = 1 };

    // The failure settings of one consecutive fingerprint failure.
    struct FailureSettings {
        bool showPasscode = false;
        bool vibrate = false;
        bool jiggleLock = false;
        bool waitUntilButtonUp = false;
    };

    // Success: vibrates, shows no passcode, does not shake.
    static std::shared_ptr<const KSAuthenticationFeedback> forSuccess();
    // Failure: vibrates and shakes; shows the passcode as asked.
    static std::shared_ptr<const KSAuthenticationFeedback> forFailureShowingPasscode(bool showPasscode);
    static std::shared_ptr<const KSAuthenticationFeedback> forFailureWithFailureSettings(
        const FailureSettings& settings);

    KSAuthenticationFeedback(std::uint64_t result, bool vibrate, bool showPasscode, bool jiggleLock);

    std::uint64_t result() const { return _result; }
    bool showPasscode() const { return _showPasscode; }
    bool vibrate() const { return _vibrate; }
    bool jiggleLock() const { return _jiggleLock; }
    // A failure that shows no passcode: the lock screen shows its failure hint instead.
    bool hintFailureText() const { return _result == Failure && !_showPasscode; }

    // "<KSAuthenticationFeedback: 0x...; result = Failure; showPasscode = NO; hintFailureText = YES; vibrates = YES; jiggleLock = YES>"
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    // showPasscode 0x1, jiggleLock 0x4, vibrate 0x8, and 0x20 for success or 0x10 for failure.
    std::size_t hash() const override;

private:
    const std::uint64_t _result;
    const bool _vibrate;
    const bool _showPasscode;
    const bool _jiggleLock;
};
