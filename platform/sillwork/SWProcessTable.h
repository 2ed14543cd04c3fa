#pragma once

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWPeerCredentials.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// The processes of the device, by pid: what the system knows of each and
// callers may not claim for themselves. The simulated device fills it as its
// processes start and end; callers' identities (SWAuditToken) are answered
// from it. Safe from any thread; made on first use from any thread (an empty
// table answers that no process exists).
//
// Real processes of the machine (a tool beside the shell, a test) are kept
// apart from the device's own: their pids may be anything, small ones
// included, so a real pid never names a simulated process. A real process is
// known only once admitted, by its credentials (pid and start time), under a
// pid the table gives it from kFirstAdmittedPID up, which no simulated
// process has.
class SWProcessTable : public Object {
public:
    struct Process {
        // None for a process that is not an application or extension.
        std::optional<std::string> bundleIdentifier;
        std::string processName;
        std::string executablePath;
        // A dictionary from entitlement name to value.
        Value entitlements = Value::Dictionary();
        // Set by the table for an admitted real process: it holds its
        // entitlements and nothing more, being neither an application of the
        // device nor one of its system processes.
        bool isAdmittedPeer = false;
    };

    // One past the largest pid the kernel gives.
    static constexpr pid_t kFirstAdmittedPID = 1 << 22;

    static std::shared_ptr<SWProcessTable> sharedInstance();
    static std::shared_ptr<SWProcessTable> sharedInstanceIfExists();

    // Adds the simulated process of `pid`, replacing whatever the table held
    // for that pid (the pid was reused), and answers the pid's new version,
    // never 0. A pid that is not positive, or of the admitted range, is
    // refused (logged) and answers 0; entitlements that are not a dictionary
    // are logged and taken as none.
    std::uint32_t addProcessWithPID(pid_t pid, Process process);
    // Admits the real process `credentials` names, as `process`, and answers
    // the pid it is known by here, until that pid is removed. Each admission
    // stands alone: the process is known by its latest one still held.
    pid_t admitPeer(const SWPeerCredentials& credentials, Process process);
    // The pid of the latest admission of the real process `credentials`
    // names; none for a process not admitted (one whose pid matches an
    // admitted process's but that started at another time among them).
    std::optional<pid_t> pidForPeer(const SWPeerCredentials& credentials) const;
    // Answers whether the table held the pid (an admission is withdrawn).
    bool removeProcessWithPID(pid_t pid);

    std::optional<Process> processForPID(pid_t pid) const;
    // Every pid the table holds, in ascending order.
    std::vector<pid_t> allPIDs() const;
    std::optional<std::uint32_t> versionForPID(pid_t pid) const;

    // The kernel's list of every process, read as a kernel gives it: its size
    // first, then the list for that many entries (pid and short command name,
    // ascending by pid). Either read can fail: the simulated device refuses
    // the read set with setRefusedProcessListRead (none by default).
    enum class ProcessListRead { Size, List };
    struct ProcessListEntry {
        pid_t pid;
        std::string shortCommandName;
    };
    std::optional<std::size_t> processListSize() const;
    // At most `capacity` entries: a list grown since its size was read is cut.
    std::optional<std::vector<ProcessListEntry>> processList(std::size_t capacity) const;
    void setRefusedProcessListRead(std::optional<ProcessListRead> read);
    // The process the token names: its pid, at the token's version.
    std::optional<Process> processForAuditToken(const SWAuditToken::Words& auditToken) const;

private:
    struct Entry {
        std::uint32_t version;
        Process process;
    };

    std::uint32_t _nextVersion();

    mutable std::mutex _mutex;
    std::map<pid_t, Entry> _entries;
    // The admitted real processes, by the pid each was given.
    std::map<pid_t, SWPeerCredentials> _admissions;
    std::uint32_t _lastVersion = 0;
    pid_t _nextAdmittedPID = kFirstAdmittedPID;
    std::optional<ProcessListRead> _refusedProcessListRead;
};
