#pragma once

#include "sillwork/SWAuditToken.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <sys/types.h>

// The processes of the device, by pid: what the system knows of each and
// callers may not claim for themselves. The simulated device fills it as its
// processes start and end; callers' identities (SWAuditToken) are answered
// from it. Safe from any thread; made on first use from any thread (an empty
// table answers that no process exists).
class SWProcessTable : public Object {
public:
    struct Process {
        // None for a process that is not an application or extension.
        std::optional<std::string> bundleIdentifier;
        std::string processName;
        std::string executablePath;
        // A dictionary from entitlement name to value.
        Value entitlements = Value::Dictionary();
    };

    static std::shared_ptr<SWProcessTable> sharedInstance();
    static std::shared_ptr<SWProcessTable> sharedInstanceIfExists();

    // Adds the process of `pid`, replacing whatever the table held for that
    // pid (the pid was reused), and answers the pid's new version, never 0.
    // A pid that is not positive is refused (logged) and answers 0;
    // entitlements that are not a dictionary are logged and taken as none.
    std::uint32_t addProcessWithPID(pid_t pid, Process process);
    // Answers whether the table held the pid.
    bool removeProcessWithPID(pid_t pid);

    std::optional<Process> processForPID(pid_t pid) const;
    std::optional<std::uint32_t> versionForPID(pid_t pid) const;
    // The process the token names: its pid, at the token's version.
    std::optional<Process> processForAuditToken(const SWAuditToken::Words& auditToken) const;

private:
    struct Entry {
        std::uint32_t version;
        Process process;
    };

    mutable std::mutex _mutex;
    std::map<pid_t, Entry> _entries;
    std::uint32_t _lastVersion = 0;
};
