/*
 * Answers questions about a process given its pid or audit token. Pid queries, and the description
 * for a token, go through the shared process table; entitlement and bundle identifier come from a
 * token object built from the raw words for that one call.
 */
#include "sillwork/SWProcessInfo.h"

#include "sillwork/SWProcessTable.h"

namespace {

std::string descriptionOf(const std::optional<SWProcessTable::Process>& process, pid_t pid) {
    // A missing process and one with an empty name look the same: pid 412 gives "(unknown):412".
    bool named = process && !process->processName.empty();
    return (named ? process->processName : std::string("(unknown)")) + ":" + std::to_string(pid);
}

} // namespace

bool SWAuditTokenTaskHasEntitlement(const SWAuditToken::Words& auditToken, std::string_view entitlement) {
    return SWAuditToken(auditToken).hasEntitlement(entitlement);
}

std::optional<std::string> SWBundleIDForAuditToken(const SWAuditToken::Words& auditToken) {
    return SWAuditToken(auditToken).bundleID();
}

std::optional<std::string> SWProcessNameForPID(pid_t pid) {
    std::optional<SWProcessTable::Process> process = SWProcessTable::sharedInstance()->processForPID(pid);
    if (!process || process->processName.empty()) {
        return std::nullopt;
    }
    return process->processName;
}

std::string SWProcessDescriptionForPID(pid_t pid) {
    return descriptionOf(SWProcessTable::sharedInstance()->processForPID(pid), pid);
}

std::string SWProcessDescriptionForAuditToken(const SWAuditToken::Words& auditToken) {
    // The pid comes from the token itself, so it is printed even when the table finds no process.
    return descriptionOf(SWProcessTable::sharedInstance()->processForAuditToken(auditToken),
                         SWAuditToken(auditToken).pid());
}

bool SWPIDExists(pid_t pid) {
    return SWProcessTable::sharedInstance()->processForPID(pid).has_value();
}

std::optional<std::string> SWExecutablePathForPID(pid_t pid) {
    std::optional<SWProcessTable::Process> process = SWProcessTable::sharedInstance()->processForPID(pid);
    // An empty path counts as no path, so a returned value is never empty.
    if (!process || process->executablePath.empty()) {
        return std::nullopt;
    }
    return process->executablePath;
}
