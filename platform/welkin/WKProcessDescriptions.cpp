/*
 * Turns termination reasons, process types and processes into short log text, and sorts
 * termination reasons into graceful and not graceful. Each function works from its argument alone
 * and keeps no state. The enum switches have no default label; a value that matches no case falls
 * through to the return after the switch.
 */
#include "welkin/WKProcessDescriptions.h"

std::string WKSApplicationTerminationReasonDescription(WKSApplicationTerminationReason reason) {
    switch (reason) {
    case WKSApplicationTerminationReason::None:
        return "none";
    case WKSApplicationTerminationReason::UserQuit:
        return "user quit or failed launch";
    case WKSApplicationTerminationReason::TerminationAssertion:
        return "termination assertion";
    case WKSApplicationTerminationReason::Watchdog:
        return "watchdog";
    case WKSApplicationTerminationReason::Thermal:
        return "thermal";
    case WKSApplicationTerminationReason::System:
        return "system";
    case WKSApplicationTerminationReason::Shutdown:
        return "shutdown";
    case WKSApplicationTerminationReason::Testing:
        return "testing";
    case WKSApplicationTerminationReason::ViewSecurity:
        return "view security";
    case WKSApplicationTerminationReason::Logout:
        return "logout";
    }
    // Every case above returns, so only a number cast to the enum without a matching enumerator
    // gets here; keeping the number lets the log still tell such values apart.
    return "unknown (" + std::to_string(static_cast<int>(reason)) + ")";
}

bool WKSApplicationTerminationReasonIsGraceful(WKSApplicationTerminationReason reason) {
    switch (reason) {
    case WKSApplicationTerminationReason::UserQuit:
    case WKSApplicationTerminationReason::TerminationAssertion:
    case WKSApplicationTerminationReason::Thermal:
    case WKSApplicationTerminationReason::System:
    case WKSApplicationTerminationReason::Shutdown:
    case WKSApplicationTerminationReason::Logout:
        return true;
    case WKSApplicationTerminationReason::None:
    case WKSApplicationTerminationReason::Watchdog:
    case WKSApplicationTerminationReason::Testing:
    case WKSApplicationTerminationReason::ViewSecurity:
        return false;
    }
    // Reached only by a value outside the listed reasons, which therefore counts as not graceful.
    return false;
}

std::string WKSProcessPrettyDescription(const WKProcess* process) {
    if (process == nullptr) {
        return "(null)";
    }
    // The bundle identifier wins and name() steps in only when it is empty. The shell's process,
    // for example, reads "com.orvane.kestrine:50".
    const std::string& name =
        process->bundleIdentifier().empty() ? process->name() : process->bundleIdentifier();
    return name + ":" + std::to_string(process->pid());
}

std::string WKSProcessTypeDescription(WKProcessType type) {
    switch (type) {
    case WKProcessType::Application:
        return "application";
    case WKProcessType::SystemApplication:
        return "system application";
    case WKProcessType::Extension:
        return "extension";
    case WKProcessType::Unknown:
        // Breaks rather than returns, so that Unknown and a number outside the enum share the one
        // return below.
        break;
    }
    return "unknown";
}
