#pragma once

#include "sillwork/SWAuditToken.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// What the system says about a process, from the process table
// (SWProcessTable) at the time of the question, never from the process itself.
// A pid the table does not hold exists not, and has no name, path, bundle
// identifier or entitlement; an audit token names its pid only at the token's
// version (see SWAuditToken).

// True only for an entitlement whose value is the boolean YES.
bool SWAuditTokenTaskHasEntitlement(const SWAuditToken::Words& auditToken, std::string_view entitlement);
std::optional<std::string> SWBundleIDForAuditToken(const SWAuditToken::Words& auditToken);
std::optional<std::string> SWProcessNameForPID(pid_t pid);
// "<process name>:<pid>" ("Clock:212"), "(unknown):<pid>" for a process the table does not hold.
std::string SWProcessDescriptionForPID(pid_t pid);
// The same for the process the token names.
std::string SWProcessDescriptionForAuditToken(const SWAuditToken::Words& auditToken);
bool SWPIDExists(pid_t pid);
std::optional<std::string> SWExecutablePathForPID(pid_t pid);
