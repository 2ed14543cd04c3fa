#pragma once

#include "sillwork/SWEventQueue.h"

#include <memory>
#include <string_view>

// The scene host's workspace event queue: the one serial queue of named
// events that orders every change of what is on screen with the work that
// must not overtake it (application-library changes, the release of alerts
// held back during start-up, cover and orientation events). Main thread only.
class WKWorkspaceEventQueue final : public SWEventQueue {
public:
    static constexpr std::string_view kQueueName = "Workspace";

    // Made on first use, on the main thread.
    static std::shared_ptr<WKWorkspaceEventQueue> sharedInstance();
    static std::shared_ptr<WKWorkspaceEventQueue> sharedInstanceIfExists();

    // Use sharedInstance: there is one workspace queue per process.
    WKWorkspaceEventQueue();
};
