/*
 * Sends restart actions from the system application to the event server and checks when the
 * process would exit, what is logged and what the history records. The fixture puts a recorder in
 * place of the exit function, so a relaunch shows up as a status in a list and the test goes on.
 * Sending handles the actions at once, but the exit itself waits for the run loop.
 */
#include "rearward/RWSHistory.h"
#include "rearward/RWSRestartAction.h"
#include "rearward/RWSServer.h"

#include "welkin/WKSystemApp.h"
#include "welkin/WKSystemServiceExit.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RWSRestartActionTests : public testing::Test {
protected:
    void SetUp() override {
        // Has to be set before an action is sent, or a restart would go to whatever exit function
        // was in place.
        WKSystemServiceSetExitFunction([this](int status) { statuses.push_back(status); });
        WKSystemApp::_setSharedApplication(application);
    }

    // For tests that do not look at the action afterwards; the others keep a pointer so they can
    // check that it was ended.
    void send(std::uint64_t options) {
        application->sendActionsToRearward({RWSRestartAction::actionWithOptions(options)});
    }

    std::shared_ptr<WKSystemApp> application = std::make_shared<WKSystemApp>();
    std::vector<int> statuses;
};

TEST_F(RWSRestartActionTests, TheRestartOptionEndsTheProcessForARelaunchAfterTheTurn) {
    RWSServer::start();
    const std::shared_ptr<RWSRestartAction> action =
        RWSRestartAction::actionWithOptions(RWSRestartAction::kRestartRenderServer);
    application->sendActionsToRearward({action});
    // Checked before the run loop turns: the action has been taken and ended, but the exit is
    // still to come, so the sender's turn can finish.
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(action->isValid());
    RunLoop::runUntilIdle();
    EXPECT_EQ(statuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Relaunch)});
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("restartAction")[0].arguments,
              (Value{{"options", 1}}));
}

TEST_F(RWSRestartActionTests, AnActionWithoutTheRestartOptionIsLoggedAndIgnored) {
    RWSServer::start();
    // 6 is binary 110, which lacks the restart option, whose value is 1. The action is still
    // recorded in the history, but no exit follows.
    send(6);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("it asks for no restart").size(), 1u);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("restartAction").size(), 1u);
}

TEST_F(RWSRestartActionTests, WithNoServerRunningTheActionIsDroppedAndEnded) {
    // The server is deliberately not started. The action must be ended all the same, so that its
    // sender is not left with a live one, and nothing goes into the history because no server took
    // it.
    const std::shared_ptr<RWSRestartAction> action =
        RWSRestartAction::actionWithOptions(RWSRestartAction::kRestartRenderServer);
    application->sendActionsToRearward({action});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(action->isValid());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("no event server runs to take them").size(), 1u);
    EXPECT_TRUE(RWSHistory::sharedInstance()->recordsForRequest("restartAction").empty());
}

TEST_F(RWSRestartActionTests, ActionsOfOtherKindsAreLoggedAndEnded) {
    RWSServer::start();
    bool answered = false;
    // The handler would set the flag if the action were answered. Ending the action must not count
    // as an answer, so the flag stays false.
    auto other = std::make_shared<WKSAction>([&answered](const auto&) { answered = true; });
    application->sendActionsToRearward({other, RWSRestartAction::actionWithOptions(6)});
    EXPECT_FALSE(other->isValid());
    EXPECT_FALSE(answered);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("the event server takes no such action").size(), 1u);
    // The actions after it are still taken, in order.
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("restartAction").size(), 1u);
}

} // namespace
