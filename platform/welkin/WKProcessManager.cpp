/*
 * Keeps the host's application and extension processes in two lists behind one mutex, and tells
 * observers when applications come and go. The shell's process is put in the list at construction.
 * Other applications are made on request, added to the list and then announced through the event
 * queue; _removeProcess takes them out again and reports that. Observers are called after the
 * mutex is released, so they can call back into the manager. Pids and simulated launch failures
 * are handed out under the same mutex.
 */
#include "welkin/WKProcessManager.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKExtensionProcess.h"
#include "welkin/WKProcessDescriptions.h"

#include "welkin/WKHostedDevice.h"

#include "sillwork/SWProcessTable.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

// Builds the shell's profile by hand instead of looking it up among the installed applications.
// The manager reference is empty because this runs inside the manager's constructor, when no
// shared_ptr owns the manager yet. The state passed in is already Running and Foreground with the
// fixed pid, where other applications begin with a default state.
std::shared_ptr<WKApplicationProcess>
MakeSystemApplicationProcess(const std::shared_ptr<DispatchQueue>& eventQueue) {
    ApplicationProfile shell;
    shell.bundleIdentifier = WKProcessManager::kSystemApplicationBundleIdentifier;
    shell.type = 1;
    shell.infoDictionary = Value{{std::string(ApplicationProfile::kBundleExecutableKey), "Kestrine"}};
    shell.removable = false;
    auto process = std::make_shared<WKApplicationProcess>(
        WKProcessType::SystemApplication, std::move(shell), nullptr, eventQueue,
        std::weak_ptr<WKProcessManager>(),
        std::make_shared<const WKProcessState>(WKProcessManager::kSystemApplicationPID,
                                               WKProcessTaskState::Running, WKProcessVisibility::Foreground));
    // The table entry takes its identifier and names from the process, so the process has to be
    // made first.
    SWProcessTable::sharedInstance()->addProcessWithPID(
        WKProcessManager::kSystemApplicationPID,
        {process->bundleIdentifier(), process->name(), process->name(),
         // The shell holds its own status-bar bands (tethering, the assistant).
         Value{{"com.orvane.kestrine.statusbarstyleoverrides", true}}});
    return process;
}

} // namespace

Logger& WKLogProcess() {
    // The reference is looked up on the first call only; initialization of a function-local static
    // is thread-safe.
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Process");
    return logger;
}

std::shared_ptr<WKProcessManager> WKProcessManager::sharedInstance() {
    return SharedInstance<WKProcessManager>::get([] { return std::make_shared<WKProcessManager>(); });
}

std::shared_ptr<WKProcessManager> WKProcessManager::sharedInstanceIfExists() {
    return SharedInstance<WKProcessManager>::ifExists();
}

// Members are initialized in the order the class declares them, and each one here needs the one
// before: the queue goes into the shell's process, and that process into the list. Reordering the
// declarations would break this.
WKProcessManager::WKProcessManager()
    : _eventQueue(DispatchQueue::serial(std::string(kEventQueueLabel))),
      _systemApplicationProcess(MakeSystemApplicationProcess(_eventQueue)), _processes{
                                                                                _systemApplicationProcess} {}

std::vector<std::shared_ptr<WKProcess>> WKProcessManager::allProcesses() const {
    std::lock_guard lock(_mutex);
    // The result is a snapshot: the shared_ptrs keep its processes alive, but one of them may
    // leave the manager's lists as soon as the lock is released.
    std::vector<std::shared_ptr<WKProcess>> processes(_processes.begin(), _processes.end());
    processes.insert(processes.end(), _extensionProcesses.begin(), _extensionProcesses.end());
    return processes;
}

std::vector<std::shared_ptr<WKApplicationProcess>> WKProcessManager::allApplicationProcesses() const {
    std::lock_guard lock(_mutex);
    return _processes;
}

std::vector<std::shared_ptr<WKApplicationProcess>>
WKProcessManager::applicationProcessesForBundleIdentifier(const std::string& bundleIdentifier) const {
    // More than one process can match: one that is ending stays listed until _removeProcess, while
    // a successor with the same identifier may already have been made.
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<WKApplicationProcess>> processes;
    std::copy_if(_processes.begin(), _processes.end(), std::back_inserter(processes),
                 [&](const auto& process) { return process->bundleIdentifier() == bundleIdentifier; });
    return processes;
}

std::shared_ptr<WKProcess> WKProcessManager::processForPID(pid_t pid) const {
    // This call locks _mutex itself, so it must come before the lock below; std::mutex cannot be
    // locked twice by one thread.
    if (auto application = applicationProcessForPID(pid)) {
        return application;
    }
    if (pid <= 0) {
        return nullptr;
    }
    std::lock_guard lock(_mutex);
    auto found = std::find_if(_extensionProcesses.begin(), _extensionProcesses.end(),
                              [pid](const auto& process) { return process->pid() == pid; });
    return found == _extensionProcesses.end() ? nullptr : *found;
}

std::shared_ptr<WKExtensionProcess>
WKProcessManager::createExtensionProcessWithInfoHostProcess(const std::shared_ptr<const WKExtensionInfo>& info,
                                                            const std::shared_ptr<WKProcess>& hostProcess) {
    if (!info || info->typeIdentifier().empty()) {
        WKLogProcess().error("Refusing to make an extension process without an extension point: %{public}@",
                             info ? info->description() : std::string("(null)"));
        return nullptr;
    }
    // Unlike applications, extensions are not searched for a running match: each successful call
    // makes a new process, even for the same info and host.
    auto process = std::make_shared<WKExtensionProcess>(info, hostProcess, _eventQueue,
                                                        std::weak_ptr<WKProcessManager>(
                                                            sharedFromThis<WKProcessManager>()));
    std::lock_guard lock(_mutex);
    _extensionProcesses.push_back(process);
    return process;
}

std::shared_ptr<WKApplicationProcess> WKProcessManager::applicationProcessForPID(pid_t pid) const {
    // A state that has not started carries pid -1, so a search for -1 could otherwise return an
    // arbitrary process that is yet to launch.
    if (pid <= 0) {
        return nullptr;
    }
    std::lock_guard lock(_mutex);
    auto found = std::find_if(_processes.begin(), _processes.end(),
                              [pid](const auto& process) { return process->pid() == pid; });
    return found == _processes.end() ? nullptr : *found;
}

std::shared_ptr<WKApplicationProcess>
WKProcessManager::createApplicationProcessForBundleIDWithExecutionContext(
    const std::string& bundleIdentifier,
    const std::shared_ptr<const WKProcessExecutionContext>& executionContext) {
    // The profile is held in a local for as long as the raw application pointer taken from it is
    // in use.
    const std::shared_ptr<const WKDeviceApplications> profile = WKHostedDevice::current()->applications();
    const ApplicationProfile* application = profile->applicationWithBundleIdentifier(bundleIdentifier);
    std::shared_ptr<WKApplicationProcess> process;
    {
        // The search and the push_back below share one lock, so two threads asking for the same
        // identifier cannot both make a process. _isEnding() and the process constructor run with
        // the mutex held and must not call a manager method that locks it.
        std::lock_guard lock(_mutex);
        auto running = std::find_if(_processes.begin(), _processes.end(), [&](const auto& candidate) {
            return candidate->bundleIdentifier() == bundleIdentifier && !candidate->_isEnding();
        });
        // This comes before the check for an installed application, so a running process is
        // returned even if its application is no longer found. The caller's execution context is
        // then ignored.
        if (running != _processes.end()) {
            return *running;
        }
        if (application == nullptr) {
            WKLogProcess().error(
                "Cannot make a process for \"%{public}@\": no installed application has that "
                "bundle identifier",
                bundleIdentifier);
            return nullptr;
        }
        process = std::make_shared<WKApplicationProcess>(
            WKProcessType::Application, *application, executionContext ? executionContext->copy() : nullptr,
            _eventQueue, sharedFromThis<WKProcessManager>(), std::make_shared<const WKProcessState>());
        _processes.push_back(process);
    }
    // Announced after the lock is released. The block holds the manager weakly, so a waiting
    // announcement does not keep it alive, but it holds the process strongly. As the queue is
    // serial, work queued for the process after this method returns runs after the announcement.
    std::weak_ptr<WKProcessManager> weakSelf = sharedFromThis<WKProcessManager>();
    _eventQueue->async([weakSelf, process] {
        if (std::shared_ptr<WKProcessManager> manager = weakSelf.lock()) {
            manager->_observers.enumerate([&](WKProcessManagerObserver& observer) {
                observer.processManagerDidAddProcess(manager, process);
            });
        }
    });
    return process;
}

void WKProcessManager::failNextLaunchesForBundleIdentifier(int count, const std::string& bundleIdentifier) {
    std::lock_guard lock(_mutex);
    // Replaces whatever count is left instead of adding to it, and takes a negative count as 0.
    // The entry also keeps the profile's own count from being used later, see
    // _takeLaunchFailureForBundleIdentifier.
    _launchFailuresByBundleIdentifier.insert_or_assign(bundleIdentifier, std::max(count, 0));
}

void WKProcessManager::hibernateProcessesWithPID(pid_t pid) {
    std::lock_guard lock(_mutex);
    // Both fields change under one lock, but they are read by two separate getters, so another
    // request may fall between the two reads.
    ++_hibernationRequestCount;
    _lastHibernationRequestPID = pid;
}

std::size_t WKProcessManager::hibernationRequestCount() const {
    std::lock_guard lock(_mutex);
    return _hibernationRequestCount;
}

pid_t WKProcessManager::lastHibernationRequestPID() const {
    std::lock_guard lock(_mutex);
    return _lastHibernationRequestPID;
}

void WKProcessManager::addObserver(const std::shared_ptr<WKProcessManagerObserver>& observer) {
    _observers.add(observer);
}

void WKProcessManager::removeObserver(const WKProcessManagerObserver* observer) {
    _observers.remove(observer);
}

pid_t WKProcessManager::_takeNextPID() {
    std::lock_guard lock(_mutex);
    // Returns the value before the increment: 100 first, then 101. The counter does not go back
    // when a process ends.
    return _nextPID++;
}

bool WKProcessManager::_takeLaunchFailureForBundleIdentifier(const std::string& bundleIdentifier,
                                                             int profileFailures) {
    std::lock_guard lock(_mutex);
    // try_emplace stores the profile's count only if the identifier has no entry yet. With
    // profileFailures 2, the first two calls return true and leave 1 and then 0; the third returns
    // false, and so do later ones until failNextLaunchesForBundleIdentifier sets a new count.
    int& remaining =
        _launchFailuresByBundleIdentifier.try_emplace(bundleIdentifier, profileFailures).first->second;
    if (remaining <= 0) {
        return false;
    }
    --remaining;
    return true;
}

void WKProcessManager::_removeExtensionProcess(const std::shared_ptr<WKExtensionProcess>& process) {
    std::lock_guard lock(_mutex);
    // Compares pointers, and does nothing if the process is not in the list.
    std::erase(_extensionProcesses, process);
}

void WKProcessManager::_removeProcess(const std::shared_ptr<WKApplicationProcess>& process) {
    {
        std::lock_guard lock(_mutex);
        auto found = std::find(_processes.begin(), _processes.end(), process);
        // A second removal of the same process ends here, so observers are told of it once.
        if (found == _processes.end()) {
            return;
        }
        _processes.erase(found);
    }
    // The lock's scope has ended, since an observer that calls allProcesses(), for example, would
    // otherwise deadlock. Observers are called directly on the caller's thread, not through async,
    // so the caller has to be on the event queue already.
    std::shared_ptr<WKProcessManager> self = sharedFromThis<WKProcessManager>();
    _observers.enumerate(
        [&](WKProcessManagerObserver& observer) { observer.processManagerDidRemoveProcess(self, process); });
}
