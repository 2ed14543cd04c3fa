#pragma once

#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcess.h"

#include <memory>
#include <string>

// The text of a termination reason for logs ("thermal"); "unknown (12)" for a
// value without a name.
std::string WKSApplicationTerminationReasonDescription(WKSApplicationTerminationReason reason);
// True for the orderly ends a caller asks for (user quit, termination
// assertion, thermal, system, shutdown, logout); a crash (no reason), the
// watchdog, tests and view security are not graceful, nor is an unknown value.
bool WKSApplicationTerminationReasonIsGraceful(WKSApplicationTerminationReason reason);

// A short name of a process for logs: "<bundle identifier or name>:<pid>"
// ("com.orvane.mail:104"); "(null)" for no process.
std::string WKSProcessPrettyDescription(const WKProcess* process);
inline std::string WKSProcessPrettyDescription(const std::shared_ptr<const WKProcess>& process) {
    return WKSProcessPrettyDescription(process.get());
}

// "application", "system application", "extension"; "unknown" otherwise.
std::string WKSProcessTypeDescription(WKProcessType type);
