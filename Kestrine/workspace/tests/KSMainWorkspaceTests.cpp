#include "workspace/KSMainWorkspace.h"

#include "applications/KSApplicationLibraryObserver.h"

#include "harness/TestEnvironment.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

TEST(KSMainWorkspaceTests, EventsQueuedBeforeStartRunWhenTheWorkspaceStarts) {
    const auto workspace = KSMainWorkspace::sharedInstance();
    EXPECT_TRUE(workspace->isSuspended());
    EXPECT_EQ(workspace->eventQueue(), WKWorkspaceEventQueue::sharedInstance());
    EXPECT_EQ(KSApplicationLibraryObserver::workspaceEventQueue(), WKWorkspaceEventQueue::sharedInstance());

    int runs = 0;
    workspace->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("Early", [&] { ++runs; }));
    EXPECT_EQ(runs, 0);

    KSMainWorkspace::start();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(workspace->isSuspended());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Info, "[KSWorkspace] start"));

    KSMainWorkspace::start();
    EXPECT_EQ(KSMainWorkspace::sharedInstance(), workspace);
    workspace->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("Later", [&] { ++runs; }));
    EXPECT_EQ(runs, 2);
}

TEST(KSMainWorkspaceTests, StartMakesTheWorkspaceWhenThereIsNone) {
    EXPECT_EQ(KSMainWorkspace::sharedInstanceIfExists(), nullptr);
    KSMainWorkspace::start();
    ASSERT_NE(KSMainWorkspace::sharedInstanceIfExists(), nullptr);
    EXPECT_FALSE(KSMainWorkspace::sharedInstanceIfExists()->isSuspended());
}
