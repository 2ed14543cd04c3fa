#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>
#include <sys/types.h>

class DispatchQueue;
class KSDaemonRequest;
class ProcessExitSource;

// The requests one process keeps on the shell, and the watch on that
// process's exit. Lives on the daemon queue (KSDaemonHandler): every call is
// made there. Its cancellation (the process exited, or its last request went)
// runs the disablers still filed and tells the handler to forget it.
class KSDaemonContext final : public Object {
public:
    // nullptr, logged, for process 0 or when the process cannot be watched.
    static std::shared_ptr<KSDaemonContext> withPidQueue(pid_t pid,
                                                         const std::shared_ptr<DispatchQueue>& queue);

    explicit KSDaemonContext(pid_t pid) : _pid(pid) {}
    ~KSDaemonContext() override;

    pid_t pid() const { return _pid; }
    // A key already filed keeps its request: the new one is dropped unrun.
    void addRequestForKey(const std::shared_ptr<KSDaemonRequest>& request, const std::string& key);
    void removeRequestForKey(const std::string& key);
    // "KSDaemonContext[<pid>]: <key> <key>"
    std::string description() const override;

private:
    void _cancel();

    const pid_t _pid;
    std::map<std::string, std::shared_ptr<KSDaemonRequest>> _daemonRequests;
    std::shared_ptr<ProcessExitSource> _dispatchSource;
};
