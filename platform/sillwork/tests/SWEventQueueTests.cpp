#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A queue whose events write their names to `ran` when they run.
class SWEventQueueTests : public ::testing::Test {
protected:
    std::shared_ptr<SWEventQueue> queue = std::make_shared<SWEventQueue>("com.orvane.test.eventqueue");
    Names ran;

    std::shared_ptr<SWEventQueueEvent> event(const std::string& name, std::function<void()> body = {}) {
        return SWEventQueueEvent::eventWithNameHandler(name, [this, name, body] {
            ran.push_back(name);
            if (body) {
                body();
            }
        });
    }

    SWEventQueue::Events events(const Names& names) {
        SWEventQueue::Events list;
        for (const std::string& name : names) {
            list.push_back(event(name));
        }
        return list;
    }
};

struct PlacementCase {
    std::string label;
    std::function<void(SWEventQueue&, const SWEventQueue::Events&)> place;
    Names expected;
};

TEST_F(SWEventQueueTests, AnIdleQueueRunsTheEventInsideTheCall) {
    const std::vector<PlacementCase> cases = {
        {"append", [](SWEventQueue& q, const auto& e) { q.executeOrAppendEvent(e[0]); }, {"X"}},
        {"prepend", [](SWEventQueue& q, const auto& e) { q.executeOrPrependEvent(e[0]); }, {"X"}},
        {"prepend several", [](SWEventQueue& q, const auto& e) { q.executeOrPrependEvents(e); }, {"X", "Y"}},
        {"insert", [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventAtPosition(e[0], 3); }, {"X"}},
        {"insert several",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventsAtPosition(e, 0); },
         {"X", "Y"}},
    };
    for (const PlacementCase& row : cases) {
        SCOPED_TRACE(row.label);
        ran.clear();
        std::shared_ptr<SWEventQueueEvent> seenRunning;
        SWEventQueue::Events placed = {event("X", [&] { seenRunning = queue->executingEvent(); }),
                                       event("Y")};
        row.place(*queue, placed);
        EXPECT_EQ(ran, row.expected);
        EXPECT_EQ(seenRunning, placed[0]);
        EXPECT_EQ(queue->executingEvent(), nullptr);
    }
}

TEST_F(SWEventQueueTests, AHeldLockQueuesEventsAtTheirPlaceAndTheLastReleaseRunsThemInline) {
    const std::vector<PlacementCase> cases = {
        {"append",
         [](SWEventQueue& q, const auto& e) { q.executeOrAppendEvent(e[0]); },
         {"A", "B", "C", "D"}},
        {"prepend",
         [](SWEventQueue& q, const auto& e) { q.executeOrPrependEvent(e[0]); },
         {"D", "A", "B", "C"}},
        {"prepend several",
         [](SWEventQueue& q, const auto& e) { q.executeOrPrependEvents(e); },
         {"D", "E", "A", "B", "C"}},
        {"insert at 0",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventAtPosition(e[0], 0); },
         {"D", "A", "B", "C"}},
        {"insert at 1",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventAtPosition(e[0], 1); },
         {"A", "D", "B", "C"}},
        {"insert at the length",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventAtPosition(e[0], 3); },
         {"A", "B", "C", "D"}},
        {"insert past the end",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventAtPosition(e[0], 99); },
         {"A", "B", "C", "D"}},
        {"insert several at 2",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventsAtPosition(e, 2); },
         {"A", "B", "D", "E", "C"}},
        {"insert several past the end",
         [](SWEventQueue& q, const auto& e) { q.executeOrInsertEventsAtPosition(e, 1000); },
         {"A", "B", "C", "D", "E"}},
    };
    for (const PlacementCase& row : cases) {
        SCOPED_TRACE(row.label);
        ran.clear();
        auto first = queue->acquireLockForReason("First");
        auto second = std::make_shared<SWEventQueueLock>(queue, "Second");
        for (const auto& pending : events({"A", "B", "C"})) {
            queue->executeOrAppendEvent(pending);
        }
        row.place(*queue, events({"D", "E"}));
        RunLoop::runUntilIdle();
        EXPECT_TRUE(ran.empty());

        first->relinquish();
        EXPECT_TRUE(ran.empty()) << "one lock is still held";
        second->relinquish();
        EXPECT_EQ(ran, row.expected);
    }
}

TEST_F(SWEventQueueTests, RelinquishingTwiceOrByInvalidationReleasesOnce) {
    auto first = queue->acquireLockForReason("First");
    auto second = queue->acquireLockForReason("Second");
    queue->executeOrAppendEvent(event("A"));

    first->relinquish();
    first->relinquish();
    first->invalidate();
    EXPECT_TRUE(ran.empty());
    second->invalidate();
    EXPECT_EQ(ran, Names({"A"}));
}

TEST_F(SWEventQueueTests, AHandOverTakesTheNewLockFirstSoNothingSlipsIn) {
    std::shared_ptr<SWEventQueueLock> current = queue->acquireLockForReason("CurrentTransaction");
    queue->executeOrAppendEvent(event("Waiting"));

    std::shared_ptr<SWEventQueueLock> next = queue->acquireLockForReason("CurrentTransaction");
    std::exchange(current, next)->relinquish();
    EXPECT_TRUE(ran.empty());

    current->relinquish();
    EXPECT_EQ(ran, Names({"Waiting"}));
}

TEST_F(SWEventQueueTests, AnEventThatTakesALockHoldsTheFollowingEventsUntilItIsRelinquished) {
    std::shared_ptr<SWEventQueueLock> transactionLock;
    queue->executeOrAppendEvent(event("Transition", [&] {
        transactionLock = queue->acquireLockForReason("CurrentTransaction");
        queue->executeOrAppendEvent(event("Next"));
    }));
    queue->executeOrAppendEvent(event("Later"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(ran, Names({"Transition"}));
    EXPECT_EQ(queue->executingEvent(), nullptr);

    transactionLock->relinquish();
    EXPECT_EQ(ran, Names({"Transition", "Next", "Later"}));
}

TEST_F(SWEventQueueTests, ALockReleasedDuringAnEventLetsTheNextOneRunOnlyAfterIt) {
    int depth = 0;
    std::vector<int> depths;
    auto tracked = [&](const std::string& name, std::function<void()> body = {}) {
        return event(name, [&, body] {
            depths.push_back(++depth);
            if (body) {
                body();
            }
            --depth;
        });
    };
    auto held = queue->acquireLockForReason("Held");
    queue->executeOrAppendEvent(
        tracked("First", [&] { queue->acquireLockForReason("Brief")->relinquish(); }));
    queue->executeOrAppendEvent(tracked("Second"));
    held->relinquish();
    EXPECT_EQ(ran, Names({"First", "Second"}));
    EXPECT_EQ(depths, std::vector<int>({1, 1}));
}

TEST_F(SWEventQueueTests, EventsQueuedByARunningEventRunAfterItInQueueOrder) {
    std::vector<std::shared_ptr<SWEventQueueEvent>> running;
    auto record = [&] { running.push_back(queue->executingEvent()); };
    queue->executeOrAppendEvent(event("Outer", [&] {
        queue->executeOrAppendEvent(event("Appended", record));
        queue->executeOrPrependEvent(event("Prepended", record));
        EXPECT_EQ(ran, Names({"Outer"}));
    }));
    EXPECT_EQ(ran, Names({"Outer", "Prepended", "Appended"}));
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0]->name(), "Prepended");
    EXPECT_EQ(running[1]->name(), "Appended");
}

TEST_F(SWEventQueueTests, ExecuteBypassesTheQueueAndItsLocks) {
    auto lock = queue->acquireLockForReason("KSWorkspaceSuspended");
    queue->executeOrAppendEvent(event("Queued"));
    auto immediate = event("Immediate");
    immediate->execute();
    EXPECT_EQ(ran, Names({"Immediate"}));
    EXPECT_EQ(queue->executingEvent(), nullptr);

    lock->relinquish();
    EXPECT_EQ(ran, Names({"Immediate", "Queued"}));
}

TEST_F(SWEventQueueTests, FinishInitializationInsertedAtTheFrontRunsBeforeEventsQueuedDuringStartUp) {
    auto suspension = std::make_shared<SWEventQueueLock>(queue, "KSWorkspaceSuspended");
    queue->executeOrAppendEvent(event("ActivateApplication = com.orvane.mail"));
    queue->executeOrPrependEvent(event("updateLayoutForStatusBarHeightChange"));

    queue->executeOrInsertEventAtPosition(event("KSWorkspaceFinishInitialization"), 0);
    std::exchange(suspension, nullptr)->relinquish();
    EXPECT_EQ(ran, Names({"KSWorkspaceFinishInitialization", "updateLayoutForStatusBarHeightChange",
                          "ActivateApplication = com.orvane.mail"}));
}

TEST_F(SWEventQueueTests, CancellingByNameDropsOnlyWaitingEventsOfExactlyThatName) {
    auto lock = queue->acquireLockForReason("Held");
    for (const char* name :
         {"AttemptLock", "searchReveal-setup", "AttemptLock", "searchReveal", "AttemptLockLater"}) {
        queue->executeOrAppendEvent(event(name));
    }
    queue->cancelEventsWithName("AttemptLock");
    queue->cancelEventsWithName("searchReveal");
    queue->cancelEventsWithName("nothing by this name");
    lock->relinquish();
    EXPECT_EQ(ran, Names({"searchReveal-setup", "AttemptLockLater"}));
}

TEST_F(SWEventQueueTests, ARunningEventMayCancelItsOwnNameWithoutStoppingItself) {
    auto lock = queue->acquireLockForReason("Held");
    queue->executeOrAppendEvent(
        event("LockFromLidfold", [&] { queue->cancelEventsWithName("LockFromLidfold"); }));
    queue->executeOrAppendEvent(event("LockFromLidfold"));
    queue->executeOrAppendEvent(event("UnlockFromLidfold"));
    lock->relinquish();
    EXPECT_EQ(ran, Names({"LockFromLidfold", "UnlockFromLidfold"}));
}

TEST_F(SWEventQueueTests, HasEventWithPrefixSeesTheRunningAndTheWaitingEvents) {
    EXPECT_FALSE(queue->hasEventWithPrefix("ActivateAlert"));
    auto lock = queue->acquireLockForReason("Held");
    queue->executeOrAppendEvent(event("ActivateAlert = KSPowerDownAlert"));
    EXPECT_TRUE(queue->hasEventWithPrefix("ActivateAlert"));
    EXPECT_TRUE(queue->hasEventWithPrefix(""));
    EXPECT_FALSE(queue->hasEventWithPrefix("Alert"));
    EXPECT_FALSE(queue->hasEventWithPrefix("ActivateAlert = KSPowerDownAlert and more"));

    lock->relinquish();
    EXPECT_FALSE(queue->hasEventWithPrefix("ActivateAlert"));
    bool seenWhileRunning = false;
    queue->executeOrAppendEvent(
        event("ActivateAlert again", [&] { seenWhileRunning = queue->hasEventWithPrefix("ActivateAlert"); }));
    EXPECT_TRUE(seenWhileRunning);
}

TEST_F(SWEventQueueTests, TheDescriptionListsTheLocksAndThePendingEvents) {
    auto lock = queue->acquireLockForReason("CurrentTransaction");
    queue->executeOrAppendEvent(event("First"));
    queue->executeOrAppendEvent(event("Second"));
    std::string description = queue->description();
    EXPECT_NE(description.find("name = com.orvane.test.eventqueue"), std::string::npos) << description;
    EXPECT_NE(description.find("CurrentTransaction"), std::string::npos) << description;
    std::size_t first = description.find("name = First");
    std::size_t second = description.find("name = Second");
    ASSERT_NE(first, std::string::npos) << description;
    ASSERT_NE(second, std::string::npos) << description;
    EXPECT_LT(first, second);

    lock->relinquish();
    EXPECT_EQ(queue->description().find("First"), std::string::npos);
}

TEST_F(SWEventQueueTests, ALockDroppedWhileHeldIsReleasedOnALaterTurnOfTheMainQueue) {
    auto lock = queue->acquireLockForReason("Forgotten");
    queue->executeOrAppendEvent(event("Waiting"));
    lock.reset();
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the destruction";
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("lock \"Forgotten\" was dropped").size(), 1u);

    RunLoop::runUntilIdle();
    EXPECT_EQ(ran, Names({"Waiting"}));
}

TEST_F(SWEventQueueTests, AHandlerThatRaisesLeavesTheQueueUsable) {
    auto lock = queue->acquireLockForReason("Held");
    queue->executeOrAppendEvent(event("Raising", [] { throw std::runtime_error("handler failed"); }));
    queue->executeOrAppendEvent(event("Waiting"));
    EXPECT_THROW(lock->relinquish(), std::runtime_error);
    EXPECT_EQ(queue->executingEvent(), nullptr);

    queue->executeOrAppendEvent(event("After"));
    EXPECT_EQ(ran, Names({"Raising", "Waiting", "After"}));
}

TEST_F(SWEventQueueTests, MissingEventsAndQueuesAreRefused) {
    EXPECT_THROW(queue->executeOrAppendEvent(nullptr), InternalInconsistencyException);
    EXPECT_THROW(queue->executeOrPrependEvents({event("Fine"), nullptr}), InternalInconsistencyException);
    EXPECT_THROW(SWEventQueueLock(nullptr, "No queue"), InternalInconsistencyException);
    EXPECT_THROW(SWEventQueueEvent::eventWithNameHandler("No handler", nullptr),
                 InternalInconsistencyException);
    EXPECT_TRUE(ran.empty());
    queue->executeOrAppendEvent(event("Fine"));
    EXPECT_EQ(ran, Names({"Fine"}));
}

} // namespace
