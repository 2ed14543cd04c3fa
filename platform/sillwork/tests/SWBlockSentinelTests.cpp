#include "sillwork/SWBlockSentinel.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the handler heard, one line per call: "<context> complete|failed|waiting".
class SWBlockSentinelTests : public ::testing::Test {
protected:
    std::vector<std::string> heard;

    SWBlockSentinel::SignalHandler recorder() {
        return [this](const SWBlockSentinel::Signal& signal) {
            EXPECT_TRUE(DispatchQueue::isMainThread());
            std::string state = signal.isFailed ? "failed" : signal.isComplete ? "complete" : "waiting";
            heard.push_back((signal.context.isNull() ? std::string("-") : signal.context.stringValue("?")) +
                            " " + state);
        };
    }
    std::shared_ptr<SWBlockSentinel> sentinel(std::size_t count) {
        return std::make_shared<SWBlockSentinel>(count, DispatchQueue::main(), recorder());
    }
};

using Heard = std::vector<std::string>;

TEST_F(SWBlockSentinelTests, CompletesWhenEveryExpectedSignalHasArrived) {
    auto waiting = sentinel(3);
    waiting->signalWithContext("Dismissing: banner");
    waiting->signalWithContext("Presenting: alert");
    EXPECT_FALSE(waiting->isComplete());
    waiting->signal();
    EXPECT_TRUE(waiting->isComplete());
    EXPECT_FALSE(waiting->isFailed());
    EXPECT_TRUE(heard.empty()) << "the handler runs on a later turn of its queue";

    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, Heard({"Dismissing: banner waiting", "Presenting: alert waiting", "- complete"}));
}

TEST_F(SWBlockSentinelTests, FailsWhenGivenUpOrDroppedBeforeTheLastSignal) {
    struct Case {
        std::string label;
        std::function<void(std::shared_ptr<SWBlockSentinel>&)> end;
    };
    const std::vector<Case> cases = {
        {"given up", [](auto& waiting) { waiting->giveUp(); }},
        {"dropped", [](auto& waiting) { waiting.reset(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        heard.clear();
        auto waiting = sentinel(3);
        waiting->signalWithContext("first");
        row.end(waiting);
        if (waiting) {
            EXPECT_TRUE(waiting->isFailed());
            EXPECT_FALSE(waiting->isComplete());
            waiting->signalWithContext("too late");
            waiting->giveUp();
        }
        RunLoop::runUntilIdle();
        EXPECT_EQ(heard, Heard({"first waiting", "- failed"}));
    }
}

TEST_F(SWBlockSentinelTests, SignalsAfterCompletionAreIgnoredAndGivingUpThenDoesNothing) {
    auto waiting = sentinel(1);
    waiting->signalWithContext("only");
    waiting->signalWithContext("extra");
    waiting->giveUp();
    EXPECT_TRUE(waiting->isComplete());
    EXPECT_FALSE(waiting->isFailed());
    waiting.reset();
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, Heard({"only complete"}));
}

TEST_F(SWBlockSentinelTests, WithOneSignalTheCompletionRunsExactlyOnce) {
    struct Case {
        std::string label;
        std::function<void(std::shared_ptr<SWBlockSentinel>&)> act;
        std::vector<bool> expected;
    };
    const std::vector<Case> cases = {
        {"action performed", [](auto& s) { s->signalWithContext(true); }, {true}},
        {"request failed", [](auto& s) { s->signalWithContext(false); }, {false}},
        {"attempt abandoned", [](auto& s) { s.reset(); }, {false}},
        {"signalled, then dropped",
         [](auto& s) {
             s->signalWithContext(true);
             s.reset();
         },
         {true}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        std::vector<bool> results;
        auto completion = [&results](bool success) { results.push_back(success); };
        auto unlock = std::make_shared<SWBlockSentinel>(1, DispatchQueue::main(),
                                                        [completion](const SWBlockSentinel::Signal& signal) {
                                                            if (signal.isFailed) {
                                                                completion(false);
                                                            } else if (signal.isComplete) {
                                                                completion(signal.context.boolValue());
                                                            }
                                                        });
        row.act(unlock);
        RunLoop::runUntilIdle();
        EXPECT_EQ(results, row.expected);
    }
}

TEST_F(SWBlockSentinelTests, TheHandlerIsReleasedOnceTheSentinelIsDone) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    auto waiting = std::make_shared<SWBlockSentinel>(2, DispatchQueue::main(),
                                                     [token](const SWBlockSentinel::Signal&) {});
    token.reset();
    waiting->signal();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(watched.expired());
    waiting->signal();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(watched.expired());
}

TEST_F(SWBlockSentinelTests, SignalsFromAnotherQueueAreHeardOnTheSentinelsQueueInOrder) {
    auto waiting = sentinel(2);
    auto background = DispatchQueue::serial("com.orvane.test.sentinel");
    background->async([waiting] {
        waiting->signalWithContext("one");
        waiting->signalWithContext("two");
    });
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, Heard({"one waiting", "two complete"}));
}

TEST_F(SWBlockSentinelTests, TheDescriptionShowsTheCount) {
    auto waiting = sentinel(3);
    waiting->signal();
    EXPECT_NE(waiting->description().find("signals = 1; expected = 3>"), std::string::npos)
        << waiting->description();
    waiting->giveUp();
    EXPECT_NE(waiting->description().find("failed = YES"), std::string::npos) << waiting->description();
}

TEST_F(SWBlockSentinelTests, MisuseIsRefused) {
    EXPECT_THROW(SWBlockSentinel(0, DispatchQueue::main(), recorder()), InternalInconsistencyException);
    EXPECT_THROW(SWBlockSentinel(1, nullptr, recorder()), InternalInconsistencyException);
    EXPECT_THROW(SWBlockSentinel(1, DispatchQueue::main(), nullptr), InternalInconsistencyException);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(heard.empty());
}

} // namespace
