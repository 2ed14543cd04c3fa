#pragma once

#include "welkin/WKExtensionInfo.h"
#include "welkin/WKProcess.h"

#include <functional>
#include <memory>
#include <mutex>

class WKProcessManager;

// The process of an application extension, started by the host for the
// process that uses it (its host: an application, the shell, or another
// extension). Made by the process manager (createExtensionProcess...), it
// runs from launch() until exit(): a new pid, an entry in the system's
// process table with the extension's entitlements, running in the
// background until whoever shows its interface says otherwise. Its state
// changes on the host's process-event queue, as every process's do; the calls
// may be made from any thread.
class WKExtensionProcess final : public WKProcess {
public:
    WKExtensionProcess(std::shared_ptr<const WKExtensionInfo> info, std::weak_ptr<WKProcess> hostProcess,
                       std::shared_ptr<DispatchQueue> eventQueue, std::weak_ptr<WKProcessManager> manager);

    const std::shared_ptr<const WKExtensionInfo>& extensionInfo() const { return _info; }
    // nullptr once the host is gone.
    std::shared_ptr<WKProcess> hostProcess() const { return _hostProcess.lock(); }

    // Starts the process once; a second call is refused (logged) and answers NO.
    bool launch();
    // Told by whoever shows the extension's interface.
    void setVisibility(WKProcessVisibility visibility);
    // Ends the process: not running, out of the process table and the manager.
    void exit();

private:
    void _performOnEventQueue(std::function<void(WKExtensionProcess& process)> work);

    const std::shared_ptr<const WKExtensionInfo> _info;
    const std::weak_ptr<WKProcess> _hostProcess;
    const std::weak_ptr<WKProcessManager> _manager;
    std::mutex _mutex;
    bool _launchRequested = false;
};
