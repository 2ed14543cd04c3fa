#pragma once

#include "foundation/Object.h"

#include <memory>

class KSAlertManager;
class SWEventQueueLock;
class WKWorkspaceEventQueue;

// The workspace of the main display: it turns requests to change what is on
// screen into transactions run one at a time on the scene host's workspace
// event queue. It is made suspended, holding that queue, so that nothing
// queued during start-up runs before the shell has started it. Main thread
// only.
class KSMainWorkspace final : public Object {
public:
    static std::shared_ptr<KSMainWorkspace> sharedInstance();
    static std::shared_ptr<KSMainWorkspace> sharedInstanceIfExists();

    // Makes the main workspace when there is none yet and resumes it, which
    // lets the events queued meanwhile run. Logged to the host's workspace
    // category; a second call finds it running and changes nothing.
    static void start();

    // Use sharedInstance: there is one main workspace.
    KSMainWorkspace();

    const std::shared_ptr<WKWorkspaceEventQueue>& eventQueue() const { return _eventQueue; }
    bool isSuspended() const { return _startupSuspension != nullptr; }
    // The main screen's alerts.
    const std::shared_ptr<KSAlertManager>& alertManager() const { return _alertManager; }

private:
    void _resume();

    const std::shared_ptr<WKWorkspaceEventQueue> _eventQueue;
    std::shared_ptr<SWEventQueueLock> _startupSuspension;
    const std::shared_ptr<KSAlertManager> _alertManager;
};
