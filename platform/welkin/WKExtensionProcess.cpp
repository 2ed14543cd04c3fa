/*
 * Runs an extension's process as a sequence of blocks on the process-event queue. launch(),
 * setVisibility() and exit() may be called from any thread; each queues its work through
 * _performOnEventQueue() and returns before that work is known to have run. The blocks read the
 * current state, replace it through _setState(), which tells the observers, and keep the system's
 * process table in step. The only field guarded by the mutex here is the launch flag.
 */
#include "welkin/WKExtensionProcess.h"

#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"

#include "sillwork/SWProcessTable.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"

// The base is initialized before _info is moved into place, so it can still read the parameter; a
// null info gives empty strings there and is caught by the assertion in the body.
WKExtensionProcess::WKExtensionProcess(std::shared_ptr<const WKExtensionInfo> info,
                                       std::weak_ptr<WKProcess> hostProcess,
                                       std::shared_ptr<DispatchQueue> eventQueue,
                                       std::weak_ptr<WKProcessManager> manager)
    : WKProcess(WKProcessType::Extension, info ? info->extensionIdentifier() : std::string(),
                info ? info->extensionIdentifier() : std::string(), std::move(eventQueue),
                std::make_shared<const WKProcessState>()),
      _info(std::move(info)), _hostProcess(std::move(hostProcess)), _manager(std::move(manager)) {
    KS_PARAMETER_ASSERT(_info != nullptr);
}

bool WKExtensionProcess::launch() {
    {
        // The lock covers only the flag, so of two threads calling at once just one queues the
        // launch. The flag is never reset: a process that has exited cannot be launched again.
        std::lock_guard lock(_mutex);
        if (_launchRequested) {
            WKLogProcess().error("Refusing to launch %{public}@ again", WKSProcessPrettyDescription(this));
            return false;
        }
        _launchRequested = true;
    }
    _performOnEventQueue([](WKExtensionProcess& process) {
        const auto manager = process._manager.lock();
        if (!manager) {
            return;
        }
        const pid_t pid = manager->_takeNextPID();
        // The table entry comes before the Running state, so an observer told of the change can
        // already ask hasEntitlement() about this pid.
        SWProcessTable::sharedInstance()->addProcessWithPID(
            pid, {process.bundleIdentifier(), process.name(), process.name(), process._info->entitlements()});
        process._setState(std::make_shared<const WKProcessState>(pid, WKProcessTaskState::Running,
                                                                 WKProcessVisibility::Background));
        WKLogProcess().info("Launched extension %{public}@ for %{public}@", WKSProcessPrettyDescription(&process),
                            WKSProcessPrettyDescription(process.hostProcess().get()));
    });
    return true;
}

void WKExtensionProcess::setVisibility(WKProcessVisibility visibility) {
    _performOnEventQueue([visibility](WKExtensionProcess& process) {
        const auto current = process.state();
        // A visibility that arrives while the process is not running is dropped, not kept for
        // later; launch() starts in Background regardless.
        if (current->isRunning()) {
            process._setState(
                std::make_shared<const WKProcessState>(current->pid(), current->taskState(), visibility));
        }
    });
}

void WKExtensionProcess::exit() {
    _performOnEventQueue([](WKExtensionProcess& process) {
        const auto current = process.state();
        if (!current->isRunning()) {
            return;
        }
        SWProcessTable::sharedInstance()->removeProcessWithPID(current->pid());
        // The final state keeps the old pid. Observers hear of the state change first, then
        // processDidExit, and only then does the manager drop the process.
        process._setState(std::make_shared<const WKProcessState>(current->pid(), WKProcessTaskState::NotRunning,
                                                                 WKProcessVisibility::None));
        const auto self = process.sharedFromThis<WKExtensionProcess>();
        process._enumerateObservers([&self](WKProcessObserver& observer) { observer.processDidExit(self); });
        if (const auto manager = process._manager.lock()) {
            manager->_removeExtensionProcess(self);
        }
    });
}

void WKExtensionProcess::_performOnEventQueue(std::function<void(WKExtensionProcess& process)> work) {
    // The block holds the process weakly, so queued work does not keep it alive and is skipped
    // once it is gone.
    std::weak_ptr<WKExtensionProcess> weakSelf = sharedFromThis<WKExtensionProcess>();
    eventQueue()->async([weakSelf, work = std::move(work)] {
        if (const auto self = weakSelf.lock()) {
            work(*self);
        }
    });
}
