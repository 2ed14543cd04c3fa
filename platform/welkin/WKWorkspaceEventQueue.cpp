/*
 * Keeps the one workspace event queue in the singleton registry; sharedInstance makes it when
 * needed and asserts the main thread, while sharedInstanceIfExists just looks it up without that
 * check.
 */
#include "welkin/WKWorkspaceEventQueue.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <string>

std::shared_ptr<WKWorkspaceEventQueue> WKWorkspaceEventQueue::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<WKWorkspaceEventQueue>::get(
        [] { return std::make_shared<WKWorkspaceEventQueue>(); });
}

std::shared_ptr<WKWorkspaceEventQueue> WKWorkspaceEventQueue::sharedInstanceIfExists() {
    return SharedInstance<WKWorkspaceEventQueue>::ifExists();
}

WKWorkspaceEventQueue::WKWorkspaceEventQueue() : SWEventQueue(std::string(kQueueName)) {}
