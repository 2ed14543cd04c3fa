/*
 * Schedules delayed requests with the main run loop's DelayedMessages and moves virtual time by
 * hand to see which of them run. Requests made through the fixture's helper append a label of
 * message and argument to one list, so a test reads from it both what ran and in what order.
 * Target, message and argument together identify a request, and the cases vary them to show when a
 * new request replaces a pending one and which requests a cancel reaches.
 */
#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Target : public Object {};

class Key : public Object {
public:
    explicit Key(int identifier) : _identifier(identifier) {}
    // The cast gives null for an Object of another type, so such a comparison is false and never
    // reads a missing identifier.
    bool isEqual(const Object& other) const override {
        auto key = dynamic_cast<const Key*>(&other);
        return key && key->_identifier == _identifier;
    }

private:
    int _identifier;
};

class DelayedMessagesTests : public testing::Test {
protected:
    DelayedMessages& messages() { return RunLoop::main().delayedMessages(); }
    void perform(const void* target, const std::string& message, Value argument, TimeInterval delay) {
        // The label must be built before the next statement moves the argument away.
        std::string label = message + "(" + argument.description() + ")";
        messages().performAfterDelay(target, message, std::move(argument), delay,
                                     [this, label] { ran.push_back(label); });
    }
    std::vector<std::string> ran;
};

} // namespace

TEST_F(DelayedMessagesTests, RunsAfterItsDelay) {
    Target target;
    perform(&target, "_seekStart", Value(), 0.6);
    RunLoop::advance(0.5);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(messages().hasPendingRequest(&target, "_seekStart", Value()));
    RunLoop::advance(0.1);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_FALSE(messages().hasPendingRequest(&target, "_seekStart", Value()));
}

TEST_F(DelayedMessagesTests, RequestWithAnEqualArgumentReplacesThePendingOne) {
    Target target;
    perform(&target, "_headsetClick", Value(1), 0.3);
    RunLoop::advance(0.2);
    // Made at 0.2, so the replacement is due at 0.5, not at 0.3. The check at 0.4 falls between
    // the two.
    perform(&target, "_headsetClick", Value(1), 0.3);
    RunLoop::advance(0.2);
    EXPECT_TRUE(ran.empty()); // the first would have run at 0.3
    RunLoop::advance(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"_headsetClick(1)"}));
}

TEST_F(DelayedMessagesTests, OnlyTheSameTargetMessageAndArgumentAreReplaced) {
    Target target;
    Target other;
    perform(&target, "_refresh", Value("a"), 1);
    perform(&target, "_refresh", Value("b"), 1);  // different argument
    perform(&target, "_relayout", Value("a"), 1); // different message
    perform(&other, "_refresh", Value("a"), 1);   // different target
    perform(&target, "_refresh", Value(1), 1);    // an integer is not a string
    RunLoop::advance(1);
    EXPECT_EQ(ran.size(), 5u);
}

TEST_F(DelayedMessagesTests, ObjectArgumentsCompareByIsEqual) {
    Target target;
    perform(&target, "_update", Value(std::make_shared<Key>(7)), 1);
    perform(&target, "_update", Value(std::make_shared<Key>(7)), 1);
    perform(&target, "_update", Value(std::make_shared<Key>(8)), 1);
    RunLoop::advance(1);
    // The two Key(7) objects are distinct but equal, so the second takes the place of the first.
    // Key(8) stands beside it.
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(DelayedMessagesTests, CancelledRequestNeverRuns) {
    Target target;
    perform(&target, "_timeChanged", Value(), 0.1);
    perform(&target, "_localeChanged", Value(), 1);
    messages().cancelPreviousPerformRequests(&target, "_timeChanged", Value());
    RunLoop::advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"_localeChanged(null)"}));
}

TEST_F(DelayedMessagesTests, CancellingATargetCancelsAllOfItsRequests) {
    Target target;
    Target other;
    perform(&target, "_a", Value(), 1);
    perform(&target, "_b", Value(2), 1);
    perform(&other, "_a", Value(), 1);
    messages().cancelAllPerformRequests(&target);
    RunLoop::advance(1);
    // The label does not name the target. This entry can only be from the other target, as both
    // requests of the first were cancelled.
    EXPECT_EQ(ran, (std::vector<std::string>{"_a(null)"}));
}

TEST_F(DelayedMessagesTests, RequestCancelledByAnEarlierOneInTheSameTurnNeverRuns) {
    Target target;
    messages().performAfterDelay(&target, "_first", Value(), 1, [&] {
        ran.push_back("first");
        // Both requests are due at 1, so this cancel has to reach one that is already due and only
        // waits for its place in the turn.
        messages().cancelPreviousPerformRequests(&target, "_second", Value());
    });
    perform(&target, "_second", Value(), 1);
    RunLoop::advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(DelayedMessagesTests, WaitsWhileTheLoopTracks) {
    Target target;
    perform(&target, "_seekStart", Value(), 0.6);
    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    RunLoop::advance(1);
    // The request was due at 0.6, but it is held back by the mode, not dropped.
    EXPECT_TRUE(ran.empty());
    RunLoop::main().setCurrentMode(RunLoopMode::Default);
    // No time passes here: the overdue request runs as soon as the mode allows it.
    RunLoop::runUntilIdle();
    EXPECT_EQ(ran.size(), 1u);
}
