#pragma once

#include <memory>

class WKProcess;
class WKProcessManager;

// Hears about processes coming and going (WKProcessManager::addObserver), on
// the host's process-event queue. A process is added before it launches, so an
// observer that starts observing the process here hears all of its life; it is
// removed after it has exited. Every operation is optional.
class WKProcessManagerObserver {
public:
    virtual ~WKProcessManagerObserver() = default;

    virtual void processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>& manager,
                                             const std::shared_ptr<WKProcess>& process) {
        (void)manager, (void)process;
    }
    virtual void processManagerDidRemoveProcess(const std::shared_ptr<WKProcessManager>& manager,
                                                const std::shared_ptr<WKProcess>& process) {
        (void)manager, (void)process;
    }
};
