#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

// Reasons for which alert items are held back during start-up.
inline constexpr std::string_view KSForceAlertItemsToPendForBootReason = "KSForceAlertItemsToPendForBoot";
inline constexpr std::string_view KSStartupTransitionPendReason = "StartupTransition";

// The queue of the shell's modal alert items. Alert items pend (are queued
// but not shown) while any pend reason is held; the controller is made holding
// the boot reason, which the start-up sequence lifts once boot is complete.
// Main thread only.
class KSAlertItemsController final : public Object {
public:
    static std::shared_ptr<KSAlertItemsController> sharedInstance();
    static std::shared_ptr<KSAlertItemsController> sharedInstanceIfExists();

    // Use sharedInstance.
    KSAlertItemsController();

    // Adds or removes `reason`; an empty reason is a programming error.
    void setForceAlertsToPendForReason(bool forcePending, const std::string& reason);
    bool forceAlertsToPend() const { return !_forceAlertsToPendReasons.empty(); }
    const std::set<std::string>& forceAlertsToPendReasons() const { return _forceAlertsToPendReasons; }

private:
    std::set<std::string> _forceAlertsToPendReasons;
};
