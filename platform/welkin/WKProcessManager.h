#pragma once

#include "welkin/WKLockedObserverList.h"
#include "welkin/WKProcessManagerObserver.h"

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

class DispatchQueue;
class Logger;
class WKApplicationProcess;
class WKExtensionInfo;
class WKExtensionProcess;
class WKProcess;
class WKProcessExecutionContext;

// The host's log of processes.
Logger& WKLogProcess();

// The processes the host runs: the shell's own (the system application, from
// the start, with a fixed pid) and the simulated device's applications, made
// here and launched by whoever made them.
//
// Everything the host reports about processes, here and on each process,
// arrives on one serial queue, the process-event queue, never the main queue;
// reports about one process arrive in the order they happened. The lists may
// be read from any thread. Made on first use on the main thread.
class WKProcessManager : public Object {
public:
    static constexpr std::string_view kEventQueueLabel = "com.orvane.welkin.process-events";
    // The shell's own process.
    static constexpr std::string_view kSystemApplicationBundleIdentifier = "com.orvane.kestrine";
    static constexpr pid_t kSystemApplicationPID = 50;
    // Application processes are numbered from here, in launch order.
    static constexpr pid_t kFirstApplicationPID = 100;

    static std::shared_ptr<WKProcessManager> sharedInstance();
    static std::shared_ptr<WKProcessManager> sharedInstanceIfExists();

    WKProcessManager();
    WKProcessManager(const WKProcessManager&) = delete;
    WKProcessManager& operator=(const WKProcessManager&) = delete;

    const std::shared_ptr<DispatchQueue>& eventQueue() const { return _eventQueue; }

    // The applications' in the order they were made, the shell's own first,
    // then the extensions'.
    std::vector<std::shared_ptr<WKProcess>> allProcesses() const;
    std::vector<std::shared_ptr<WKApplicationProcess>> allApplicationProcesses() const;
    std::vector<std::shared_ptr<WKApplicationProcess>>
    applicationProcessesForBundleIdentifier(const std::string& bundleIdentifier) const;
    // nullptr when no process has that pid.
    std::shared_ptr<WKProcess> processForPID(pid_t pid) const;
    std::shared_ptr<WKApplicationProcess> applicationProcessForPID(pid_t pid) const;
    const std::shared_ptr<WKApplicationProcess>& systemApplicationProcess() const {
        return _systemApplicationProcess;
    }

    // A process for the installed application of the simulated device with
    // this bundle identifier, not yet launched: observers hear of it
    // (processManagerDidAddProcess) before anything else about it, and its
    // maker adds its own observers before it calls launch(). One application
    // runs in one process: while one of its processes runs and is not being
    // ended, that process is the answer. nullptr (logged) when no installed
    // application has the identifier. The context is copied; none gives a
    // default one (a background launch).
    std::shared_ptr<WKApplicationProcess> createApplicationProcessForBundleIDWithExecutionContext(
        const std::string& bundleIdentifier,
        const std::shared_ptr<const WKProcessExecutionContext>& executionContext);

    // A process for an extension that `hostProcess` uses, not yet launched
    // (WKExtensionProcess::launch). The manager's observers do not hear of
    // extension processes. nullptr (logged) without an extension point.
    std::shared_ptr<WKExtensionProcess>
    createExtensionProcessWithInfoHostProcess(const std::shared_ptr<const WKExtensionInfo>& info,
                                              const std::shared_ptr<WKProcess>& hostProcess);

    // Simulation, for tests and the control channel: the application's next
    // `count` launches fail (exit with termination reason 1), whatever its
    // profile says; 0 lets them succeed again.
    void failNextLaunchesForBundleIdentifier(int count, const std::string& bundleIdentifier);

    // The kernel's call that lets processes hibernate (their memory written
    // out while they are not needed); -1 asks it of every process. The
    // simulation keeps nothing in memory to write out: it only counts the
    // requests and keeps the last one's pid (0 before any), for tests to see;
    // a shell that runs for long asks at every lock, so nothing grows.
    void hibernateProcessesWithPID(pid_t pid);
    std::size_t hibernationRequestCount() const;
    pid_t lastHibernationRequestPID() const;

    // Held weakly (Objects, as every observer of the system is); told on the
    // process-event queue.
    void addObserver(const std::shared_ptr<WKProcessManagerObserver>& observer);
    void removeObserver(const WKProcessManagerObserver* observer);

private:
    friend class WKApplicationProcess;
    friend class WKExtensionProcess;

    // For the processes, on the event queue.
    pid_t _takeNextPID();
    // Whether this launch of the application fails; a bundle identifier met
    // for the first time starts with its profile's count of failing launches.
    bool _takeLaunchFailureForBundleIdentifier(const std::string& bundleIdentifier, int profileFailures);
    void _removeProcess(const std::shared_ptr<WKApplicationProcess>& process);
    void _removeExtensionProcess(const std::shared_ptr<WKExtensionProcess>& process);

    const std::shared_ptr<DispatchQueue> _eventQueue;
    const std::shared_ptr<WKApplicationProcess> _systemApplicationProcess;
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<WKApplicationProcess>> _processes;
    std::vector<std::shared_ptr<WKExtensionProcess>> _extensionProcesses;
    pid_t _nextPID = kFirstApplicationPID;
    std::map<std::string, int, std::less<>> _launchFailuresByBundleIdentifier;
    std::size_t _hibernationRequestCount = 0;
    pid_t _lastHibernationRequestPID = 0;
    WKLockedObserverList<WKProcessManagerObserver> _observers;
};
