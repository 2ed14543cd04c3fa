/*
 * Holds simulated and admitted processes in one map by pid, with a second map that ties each
 * admitted pid to its peer's credentials. Adding and admitting stamp every entry with a fresh
 * version, and the audit token lookup compares that version, so a token made for an earlier holder
 * of a pid finds nothing. Lookups hand out copies, which stay usable after the lock is released.
 * One mutex guards both maps, the counters and the refused read; exits are reported after it is
 * released.
 */
#include "sillwork/SWProcessTable.h"

#include "dispatch/ProcessExitSource.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

Logger& SWLogProcessTable() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "ProcessTable");
    return logger;
}

} // namespace

std::shared_ptr<SWProcessTable> SWProcessTable::sharedInstance() {
    return SharedInstance<SWProcessTable>::get([] { return std::make_shared<SWProcessTable>(); });
}

std::shared_ptr<SWProcessTable> SWProcessTable::sharedInstanceIfExists() {
    return SharedInstance<SWProcessTable>::ifExists();
}

// Called with _mutex held. The counter is unsigned, so after 4294967295 it wraps to 0, which is
// skipped: 0 stays free as the refusal answer of addProcessWithPID.
std::uint32_t SWProcessTable::_nextVersion() {
    if (++_lastVersion == 0) {
        ++_lastVersion;
    }
    return _lastVersion;
}

std::uint32_t SWProcessTable::addProcessWithPID(pid_t pid, Process process) {
    // Accepts 1 to 4194303; 4194304 (1 << 22) is the first pid refused, since admitPeer hands out
    // pids from there.
    if (pid <= 0 || pid >= kFirstAdmittedPID) {
        SWLogProcessTable().error("Refusing process %{public}@ with pid %d", process.processName, pid);
        return 0;
    }
    if (!process.entitlements.isDictionary()) {
        SWLogProcessTable().error("Ignoring entitlements of process %{public}@ (%d): not a dictionary",
                                  process.processName, pid);
        process.entitlements = Value::Dictionary();
    }
    // The caller fills the struct and may have set this flag; overwriting it leaves admitPeer as
    // the one way to store a marked process.
    process.isAdmittedPeer = false;
    std::lock_guard lock(_mutex);
    const std::uint32_t version = _nextVersion();
    // A reused pid gets a higher version: if pid 212 was stored at version 5 and is added again at
    // 9, tokens that carry 5 stop matching.
    _entries.insert_or_assign(pid, Entry{version, std::move(process)});
    return version;
}

// The credentials are not looked up first, so admitting the same peer twice stores two entries
// under two pids.
pid_t SWProcessTable::admitPeer(const SWPeerCredentials& credentials, Process process) {
    if (!process.entitlements.isDictionary()) {
        SWLogProcessTable().error("Ignoring entitlements of admitted process %{public}@ (%d): not a dictionary",
                                  process.processName, credentials.pid);
        process.entitlements = Value::Dictionary();
    }
    process.isAdmittedPeer = true;
    std::lock_guard lock(_mutex);
    // The counter only rises and removal gives nothing back, so a larger admitted pid means a
    // later admission; pidForPeer relies on this.
    const pid_t pid = _nextAdmittedPID++;
    _entries.insert_or_assign(pid, Entry{_nextVersion(), std::move(process)});
    _admissions.insert_or_assign(pid, credentials);
    return pid;
}

std::optional<pid_t> SWProcessTable::pidForPeer(const SWPeerCredentials& credentials) const {
    std::lock_guard lock(_mutex);
    // Walks from the highest pid down, so the latest admission wins. For a peer admitted as
    // 4194304 and then 4194305 the answer is 4194305, and 4194304 again once the later one is
    // removed.
    for (auto admission = _admissions.rbegin(); admission != _admissions.rend(); ++admission) {
        if (admission->second.namesSameProcess(credentials)) {
            return admission->first;
        }
    }
    return std::nullopt;
}

bool SWProcessTable::removeProcessWithPID(pid_t pid) {
    bool removed = false;
    {
        std::lock_guard lock(_mutex);
        removed = _entries.erase(pid) > 0;
        // Does nothing for a simulated pid. Erasing from both maps under one lock keeps pidForPeer
        // from answering a pid that has no entry.
        _admissions.erase(pid);
    }
    // The process is gone: whoever watches it for its exit hears of it.
    if (removed) {
        // Runs outside the locked block above: std::mutex is not recursive, so code reached from
        // here that asked this table again would otherwise lock it twice.
        ProcessExitSource::noteProcessExited(pid);
    }
    return removed;
}

std::vector<pid_t> SWProcessTable::allPIDs() const {
    std::lock_guard lock(_mutex);
    std::vector<pid_t> pids;
    pids.reserve(_entries.size());
    for (const auto& [pid, entry] : _entries) {
        pids.push_back(pid);
    }
    return pids;
}

// The lock is not kept between this read and processList, so the table may grow or shrink in
// between.
std::optional<std::size_t> SWProcessTable::processListSize() const {
    std::lock_guard lock(_mutex);
    if (_refusedProcessListRead == ProcessListRead::Size) {
        return std::nullopt;
    }
    return _entries.size();
}

std::optional<std::vector<SWProcessTable::ProcessListEntry>> SWProcessTable::processList(std::size_t capacity) const {
    std::lock_guard lock(_mutex);
    if (_refusedProcessListRead == ProcessListRead::List) {
        return std::nullopt;
    }
    std::vector<ProcessListEntry> list;
    // A capacity far above the table's size reserves no more than the entries there are.
    list.reserve(std::min(capacity, _entries.size()));
    for (const auto& [pid, entry] : _entries) {
        if (list.size() == capacity) {
            break;
        }
        list.push_back({pid, entry.process.processName});
    }
    return list;
}

void SWProcessTable::setRefusedProcessListRead(std::optional<ProcessListRead> read) {
    std::lock_guard lock(_mutex);
    _refusedProcessListRead = read;
}

std::optional<SWProcessTable::Process> SWProcessTable::processForPID(pid_t pid) const {
    std::lock_guard lock(_mutex);
    auto found = _entries.find(pid);
    if (found == _entries.end()) {
        return std::nullopt;
    }
    return found->second.process;
}

std::optional<std::uint32_t> SWProcessTable::versionForPID(pid_t pid) const {
    std::lock_guard lock(_mutex);
    auto found = _entries.find(pid);
    if (found == _entries.end()) {
        return std::nullopt;
    }
    return found->second.version;
}

std::optional<SWProcessTable::Process>
SWProcessTable::processForAuditToken(const SWAuditToken::Words& auditToken) const {
    pid_t pid = static_cast<pid_t>(auditToken[SWAuditToken::kProcessIDWord]);
    std::lock_guard lock(_mutex);
    auto found = _entries.find(pid);
    if (found == _entries.end() || found->second.version != auditToken[SWAuditToken::kProcessIDVersionWord]) {
        return std::nullopt;
    }
    return found->second.process;
}
