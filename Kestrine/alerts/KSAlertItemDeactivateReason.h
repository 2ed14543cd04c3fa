#pragma once

#include <string>

// Why an alert item is taken down; handed to the item, its presenter and the
// controller's observers.
enum class KSAlertItemDeactivateReason : int {
    // The device locked while the unlocked presenter showed the item.
    Lock = 0,
    // Taken down to wait again; only the alert-item controller uses it.
    Pended = 1,
    // Home button or system gesture.
    MenuButton = 2,
    // Replaced or withdrawn by its owner.
    Replaced = 4,
    // Ordinary deactivation.
    Normal = 5,
    // The device unlocked while the item was shown.
    Unlock = 6,
};

// The name of `reason` for log lines ("Pended", "Unknown (3)" for a value outside the set).
std::string KSStringFromAlertItemDeactivateReason(KSAlertItemDeactivateReason reason);
// Whether the user caused a deactivation for `reason`.
bool KSAlertItemIsUserDeactivate(KSAlertItemDeactivateReason reason);
