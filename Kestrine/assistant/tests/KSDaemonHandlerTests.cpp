/*
 * Exercises KSDaemonHandler through its static calls, with requests whose enabler and disabler
 * only count their runs. Adding or removing a request merely schedules work, so the tests run the
 * loop until idle before they read the counts. The handler's state is shared by the whole process,
 * and stateDescription() shows what it still holds.
 */
#include "assistant/KSDaemonHandler.h"
#include "assistant/KSDaemonRequest.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWProcessTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr pid_t kDaemon = 4242;

// Counts the enablers and disablers that ran, by key.
struct Calls {
    std::map<std::string, int> enabled;
    std::map<std::string, int> disabled;

    // Both lambdas capture this, so the Calls object has to outlive any turn of the loop that may
    // still run them.
    std::shared_ptr<KSDaemonRequest> request(const std::string& key) {
        return KSDaemonRequest::requestWithEnablerDisabler([this, key] { ++enabled[key]; },
                                                           [this, key] { ++disabled[key]; });
    }
};

TEST(KSDaemonHandlerTests, TheFirstRequestUnderAKeyEnablesAndASecondIsIgnored) {
    Calls calls;
    EXPECT_TRUE(KSDaemonHandler::addRequestForKeyForDaemonPid(calls.request("ShowSyncIndicator"),
                                                              "ShowSyncIndicator", kDaemon));
    EXPECT_TRUE(calls.enabled.empty()) << "never inside the call";
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls.enabled["ShowSyncIndicator"], 1);
    // An ignored duplicate still returns true; the result tells that the daemon was accepted, not
    // that a new enabler will run. The count staying at 1 shows the duplicate.
    EXPECT_TRUE(KSDaemonHandler::addRequestForKeyForDaemonPid(calls.request("ShowSyncIndicator"),
                                                              "ShowSyncIndicator", kDaemon));
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls.enabled["ShowSyncIndicator"], 1);
    EXPECT_EQ(KSDaemonHandler::stateDescription(),
              "KSDaemonHandler state -> (KSDaemonContext[4242]: ShowSyncIndicator)");
}

TEST(KSDaemonHandlerTests, WhenTheProcessExitsEachRemainingRequestIsDisabledOnce) {
    Calls calls;
    // The handler learns of the exit through the process table, so the pid has to be listed there
    // before it can be removed.
    SWProcessTable::sharedInstance()->addProcessWithPID(kDaemon, {});
    for (const std::string key : {"ShowProgress-all", "SetOverridesForRecording"}) {
        ASSERT_TRUE(KSDaemonHandler::addRequestForKeyForDaemonPid(calls.request(key), key, kDaemon));
    }
    RunLoop::runUntilIdle();
    SWProcessTable::sharedInstance()->removeProcessWithPID(kDaemon);
    RunLoop::runUntilIdle();
    // Comparing the whole map also catches a disabler that ran twice or under another key.
    EXPECT_EQ(calls.disabled,
              (std::map<std::string, int>{{"SetOverridesForRecording", 1}, {"ShowProgress-all", 1}}));
    EXPECT_EQ(KSDaemonHandler::stateDescription(), "KSDaemonHandler state -> ()");

    // A later request of the same process id is a new context.
    EXPECT_TRUE(KSDaemonHandler::addRequestForKeyForDaemonPid(calls.request("ShowSyncIndicator"),
                                                              "ShowSyncIndicator", kDaemon));
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls.enabled["ShowSyncIndicator"], 1);
}

TEST(KSDaemonHandlerTests, RemovingTheLastRequestDisablesItAndForgetsTheProcess) {
    Calls calls;
    ASSERT_TRUE(KSDaemonHandler::addRequestForKeyForDaemonPid(calls.request("ShowSyncIndicator"),
                                                              "ShowSyncIndicator", kDaemon));
    // An unknown key and a pid without requests, here 4243, are passed over. Only the third call
    // matches, and it comes before the loop has run, yet the enabler still runs once ahead of the
    // disabler.
    KSDaemonHandler::removeRequestForKeyForDaemonPid("unknown", kDaemon);
    KSDaemonHandler::removeRequestForKeyForDaemonPid("ShowSyncIndicator", kDaemon + 1);
    KSDaemonHandler::removeRequestForKeyForDaemonPid("ShowSyncIndicator", kDaemon);
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls.enabled["ShowSyncIndicator"], 1);
    EXPECT_EQ(calls.disabled["ShowSyncIndicator"], 1);
    EXPECT_EQ(KSDaemonHandler::stateDescription(), "KSDaemonHandler state -> ()");
}

TEST(KSDaemonHandlerTests, ProcessZeroIsRefused) {
    Calls calls;
    EXPECT_FALSE(KSDaemonHandler::addRequestForKeyForDaemonPid(calls.request("ShowSyncIndicator"),
                                                               "ShowSyncIndicator", 0));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(calls.enabled.empty());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Invalid daemon pid 0"));
    EXPECT_EQ(KSDaemonHandler::stateDescription(), "KSDaemonHandler state -> ()");
}

} // namespace
