/*
 * Checks that the workspace event queue is one shared, named instance that holds events back while
 * a lock is held and then runs them in order.
 */
#include "welkin/WKWorkspaceEventQueue.h"

#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WKWorkspaceEventQueueTests, OneNamedSerialQueuePerProcess) {
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    EXPECT_EQ(WKWorkspaceEventQueue::sharedInstance(), queue);
    EXPECT_EQ(WKWorkspaceEventQueue::sharedInstanceIfExists(), queue);
    EXPECT_EQ(queue->name(), "Workspace");

    std::vector<std::string> ran;
    // Both events are appended while this is held; relinquishing it runs them before the call
    // returns.
    const auto lock = queue->acquireLockForReason("Transaction");
    for (const std::string name : {"First", "Second"}) {
        queue->executeOrAppendEvent(
            SWEventQueueEvent::eventWithNameHandler(name, [&ran, name] { ran.push_back(name); }));
    }
    EXPECT_TRUE(ran.empty());
    lock->relinquish();
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Second"}));
}
