#include "sillwork/SWProcessTable.h"

#include "dispatch/ProcessExitSource.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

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

std::uint32_t SWProcessTable::addProcessWithPID(pid_t pid, Process process) {
    if (pid <= 0) {
        SWLogProcessTable().error("Refusing process %{public}@ with pid %d", process.processName, pid);
        return 0;
    }
    if (!process.entitlements.isDictionary()) {
        SWLogProcessTable().error("Ignoring entitlements of process %{public}@ (%d): not a dictionary",
                                  process.processName, pid);
        process.entitlements = Value::Dictionary();
    }
    std::lock_guard lock(_mutex);
    if (++_lastVersion == 0) {
        ++_lastVersion;
    }
    _entries.insert_or_assign(pid, Entry{_lastVersion, std::move(process)});
    return _lastVersion;
}

bool SWProcessTable::removeProcessWithPID(pid_t pid) {
    bool removed = false;
    {
        std::lock_guard lock(_mutex);
        removed = _entries.erase(pid) > 0;
    }
    // The process is gone: whoever watches it for its exit hears of it.
    if (removed) {
        ProcessExitSource::noteProcessExited(pid);
    }
    return removed;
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
