#include "rearward/RWSHistory.h"
#include "rearward/RWSRestartAction.h"

#include "welkin/WKSystemServiceExit.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RWSRestartActionTests, TheRestartOptionEndsTheProcessForARelaunchAfterTheTurn) {
    std::vector<int> statuses;
    WKSystemServiceSetExitFunction([&](int status) { statuses.push_back(status); });

    RWSRestartAction::actionWithOptions(RWSRestartAction::kRestartRenderServer)->_handleOnServer();
    EXPECT_TRUE(statuses.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(statuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Relaunch)});
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("restartAction")[0].arguments,
              (Value{{"options", 1}}));
}

TEST(RWSRestartActionTests, AnActionWithoutTheRestartOptionIsLoggedAndIgnored) {
    std::vector<int> statuses;
    WKSystemServiceSetExitFunction([&](int status) { statuses.push_back(status); });

    RWSRestartAction::actionWithOptions(6)->_handleOnServer();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("it asks for no restart").size(), 1u);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("restartAction").size(), 1u);
}

} // namespace
