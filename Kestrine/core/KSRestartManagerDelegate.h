#pragma once

#include <memory>

class KSRestartManager;
class KSRestartTransitionRequest;

// Told by the restart manager as the shell goes down for a shutdown, a reboot
// or a restart of itself. Main thread.
class KSRestartManagerDelegate {
public:
    virtual ~KSRestartManagerDelegate() = default;

    virtual void restartManagerWillShutdown(const std::shared_ptr<KSRestartManager>& restartManager) = 0;
    virtual void restartManagerWillReboot(const std::shared_ptr<KSRestartManager>& restartManager) = 0;
    virtual void restartManagerWillRestartWithTransitionRequest(
        const std::shared_ptr<KSRestartManager>& restartManager,
        const std::shared_ptr<const KSRestartTransitionRequest>& request) = 0;
    // The process is about to exit, whichever way it goes down.
    virtual void restartManagerExitImminent(const std::shared_ptr<KSRestartManager>& restartManager) = 0;
};
