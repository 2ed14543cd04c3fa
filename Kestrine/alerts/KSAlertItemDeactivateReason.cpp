/*
 * Names take-down reasons for log lines and singles out the one the user causes.
 */
#include "alerts/KSAlertItemDeactivateReason.h"

#include <fmt/format.h>

std::string KSStringFromAlertItemDeactivateReason(KSAlertItemDeactivateReason reason) {
    switch (reason) {
    case KSAlertItemDeactivateReason::Lock:
        return "Lock";
    case KSAlertItemDeactivateReason::Pended:
        return "Pended";
    case KSAlertItemDeactivateReason::MenuButton:
        return "MenuButton";
    case KSAlertItemDeactivateReason::Replaced:
        return "Replaced";
    case KSAlertItemDeactivateReason::Normal:
        return "Normal";
    case KSAlertItemDeactivateReason::Unlock:
        return "Unlock";
    }
    // Only a value without an enumerator gets here; the switch has no default, which lets
    // compilers warn about an unnamed new reason.
    return fmt::format("Unknown ({})", static_cast<int>(reason));
}

bool KSAlertItemIsUserDeactivate(KSAlertItemDeactivateReason reason) {
    // Lock and Unlock do not count as the user's doing.
    return reason == KSAlertItemDeactivateReason::MenuButton;
}
