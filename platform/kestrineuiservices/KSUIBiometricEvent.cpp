#include "kestrineuiservices/KSUIBiometricEvent.h"

#include <array>

bool KSUIBiometricEventRequiresPasscode(KSUIBiometricEvent event) {
    return (event >= KSUIBiometricEventPasscodeRequiredAfterTimeout &&
            event <= KSUIBiometricEventPasscodeRequiredAfterLockout) ||
           event == KSUIBiometricEventPasscodeRequiredRemotely;
}

bool KSUIBiometricEventIsMatchFailure(KSUIBiometricEvent event) {
    return event == KSUIBiometricEventMatchFailed || event == KSUIBiometricEventMatchFailedRepeatedly;
}

std::string KSUIBiometricEventDescription(KSUIBiometricEvent event) {
    static constexpr std::array<const char*, 12> names = {
        "FingerOff",
        "FingerOn",
        "FingerDetectStart",
        "FingerDetectEnd",
        "Match",
        "PasscodeRequiredAfterTimeout",
        "PasscodeRequiredAfterReboot",
        "PasscodeRequiredByPolicy",
        "PasscodeRequiredAfterLockout",
        "MatchFailed",
        "MatchFailedRepeatedly",
        "PasscodeRequiredRemotely",
    };
    if (event < names.size()) {
        return names[event];
    }
    return "Unknown(" + std::to_string(event) + ")";
}
