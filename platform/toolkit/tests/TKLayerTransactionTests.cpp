/*
 * Tests when TKLayerTransaction commits and what follows from it. Changes outside begin() and
 * commit() gather in an implicit transaction, which the run loop turn commits; explicit ones nest,
 * and the outermost one commits. Commit handlers run with the commit, while a completion block
 * waits until the animations added in its transaction have stopped. The last test follows
 * committed animations into the shared scheduler.
 */
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerAnimationScheduler.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Sets no end value, since these tests look at when animations start and stop and not at what they
// show.
std::shared_ptr<TKBasicAnimation> fade(TimeInterval duration) {
    auto animation = TKBasicAnimation::animationWithKeyPath("opacity");
    animation->setFromValue(0.0);
    animation->setDuration(duration);
    return animation;
}

// Writes the layout and display of a standalone layer to a log.
class RecordingLayer : public TKLayer {
public:
    explicit RecordingLayer(std::shared_ptr<Log> log) : log(std::move(log)) {}
    // Neither override calls its base, so a pass leaves nothing behind but its log entry.
    void layoutSublayers() override { log->push_back("layer layout"); }
    void display() override { log->push_back("display"); }
    // The log is shared with the view in the same test, so one list shows the order of calls
    // across both objects.
    std::shared_ptr<Log> log;
};

class RecordingView : public TKView {
public:
    explicit RecordingView(std::shared_ptr<Log> log) : log(std::move(log)) {}
    void layoutSubviews() override { log->push_back("view layout"); }
    std::shared_ptr<Log> log;
};

} // namespace

TEST(TKLayerTransactionTest, TheCommitStepLaysOutDisplaysCommitsThenRunsTheCommitHandlers) {
    auto log = std::make_shared<Log>();
    auto window = std::make_shared<TKWindow>();
    auto view = std::make_shared<RecordingView>(log);
    window->addSubview(view);
    auto layer = std::make_shared<RecordingLayer>(log);
    // Adding the view asks for a first layout. It is run and cleared away here so that the log
    // holds just what the block below causes.
    RunLoop::runUntilIdle();
    log->clear();

    std::shared_ptr<RunLoopTimer> timer;
    // The requests are made from a block on the main queue, that is, in the middle of a turn, so
    // that turn's commit step has to pick them all up.
    DispatchQueue::main()->async([&] {
        view->setNeedsLayout();
        layer->setNeedsLayout();
        layer->setNeedsDisplay();
        // Due at once, but this turn's timers have fired: it fires in the next turn.
        timer = RunLoopTimer::withTimeInterval(0, false,
                                               [&](RunLoopTimer&) { log->push_back("next turn's timer"); });
        RunLoop::main().addTimerForMode(timer, RunLoopMode::Common);
        TKLayerTransaction::addCommitHandler([&] {
            log->push_back("after the commit");
            DispatchQueue::main()->async([&] { log->push_back("then on the main queue"); });
        });
    });
    RunLoop::runUntilIdle();
    // Everything up to the handler belongs to one turn. The timer and the block queued by the
    // handler come in the next, where timers fire ahead of the main queue.
    EXPECT_EQ(*log, (Log{"view layout", "layer layout", "display", "after the commit", "next turn's timer",
                         "then on the main queue"}));
}

TEST(TKLayerTransactionTest, ACompletionBlockRunsWhenAllItsAnimationsHaveStopped) {
    std::vector<TimeInterval> completions;
    auto first = std::make_shared<TKLayer>();
    auto second = std::make_shared<TKLayer>();
    TKLayerTransaction::begin();
    // Records the time and not just a count, to show that the block waits for the longer of the
    // two animations, 0.5 s against 0.2 s, though they sit on different layers.
    TKLayerTransaction::setCompletionBlock([&] { completions.push_back(Clock::current().mediaTime()); });
    first->addAnimationForKey(fade(0.2), "fade");
    second->addAnimationForKey(fade(0.5), "fade");
    TKLayerTransaction::commit();

    RunLoop::advance(0.499);
    EXPECT_TRUE(completions.empty());
    RunLoop::advance(0.001);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0], 0.5, 1e-9);
    RunLoop::advance(1);
    EXPECT_EQ(completions.size(), 1u);
}

TEST(TKLayerTransactionTest, AnAnimationRemovedEarlyCountsAsStopped) {
    int completions = 0;
    auto layer = std::make_shared<TKLayer>();
    TKLayerTransaction::begin();
    TKLayerTransaction::setCompletionBlock([&] { ++completions; });
    layer->addAnimationForKey(fade(1), "fade");
    TKLayerTransaction::commit();
    RunLoop::advance(0.1);
    // The stop counts at once: the block has run before another turn starts.
    layer->removeAnimationForKey("fade");
    EXPECT_EQ(completions, 1);
}

TEST(TKLayerTransactionTest, ACompletionBlockWithoutAnimationsRunsInTheTurnAfterTheCommit) {
    int completions = 0;
    TKLayerTransaction::begin();
    TKLayerTransaction::setCompletionBlock([&] { ++completions; });
    TKLayerTransaction::commit();
    // Even with nothing to wait for, the block is not called from inside commit().
    EXPECT_EQ(completions, 0);
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 1);

    // The implicit transaction's block waits for the turn's commit.
    TKLayerTransaction::setCompletionBlock([&] { ++completions; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
}

TEST(TKLayerTransactionTest, NestedTransactionsInheritSettingsAndTheOutermostCommits) {
    int commits = 0;
    TKLayerTransaction::begin();
    TKLayerTransaction::setAnimationDuration(0.5);
    TKLayerTransaction::setDisableActions(true);
    TKLayerTransaction::begin();
    // Overrides the inherited setting for the inner transaction alone; once that closes, the outer
    // value true is back.
    TKLayerTransaction::setDisableActions(false);
    EXPECT_EQ(TKLayerTransaction::animationDuration(), 0.5);
    EXPECT_FALSE(TKLayerTransaction::disableActions());
    // Added while the inner transaction is open, yet it has to wait for the outermost commit.
    TKLayerTransaction::addCommitHandler([&] { ++commits; });
    TKLayerTransaction::commit();
    EXPECT_TRUE(TKLayerTransaction::disableActions());
    EXPECT_EQ(commits, 0) << "an inner commit commits nothing";
    TKLayerTransaction::commit();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(TKLayerTransaction::animationDuration(), TKAnimation::kDefaultDuration);
    // No explicit transaction is left open, so there is nothing for this commit to match.
    EXPECT_THROW(TKLayerTransaction::commit(), InternalInconsistencyException);
}

TEST(TKLayerTransactionTest, AFlushCommitsTheImplicitTransactionOnceNoExplicitOneIsOpen) {
    int commits = 0;
    auto layer = std::make_shared<TKLayer>();
    // Made before begin(), so this change and the handler below belong to the implicit
    // transaction.
    layer->setOpacity(0.5);
    TKLayerTransaction::addCommitHandler([&] { ++commits; });
    TKLayerTransaction::begin();
    // The open explicit transaction holds the flush back. It is not lost: the commit below carries
    // it out, without another flush.
    TKLayerTransaction::flush();
    EXPECT_EQ(commits, 0);
    TKLayerTransaction::commit();
    EXPECT_EQ(commits, 1) << "committed as the explicit transaction closed";

    TKLayerTransaction::addCommitHandler([&] { ++commits; });
    TKLayerTransaction::flush();
    EXPECT_EQ(commits, 2);
    TKLayerTransaction::flush();
    EXPECT_EQ(commits, 2) << "nothing left to commit";
}

TEST(TKLayerTransactionTest, AnAnimationAddedInAnExplicitTransactionStartsAtItsCommit) {
    RunLoop::advance(1);
    auto layer = std::make_shared<TKLayer>();
    TKLayerTransaction::begin();
    layer->addAnimationForKey(fade(1), "fade");
    TKLayerTransaction::commit();
    // No turn has run since the commit, so the begin time was filled in by commit() itself, from a
    // clock standing at 1.
    EXPECT_EQ(layer->animationForKey("fade")->beginTime(), 1);
}

TEST(TKLayerTransactionTest, TheCommitCountMovesOnlyWhenATurnCommitsChanges) {
    auto layer = std::make_shared<TKLayer>();
    // Commits whatever creating the layer left pending, so the count taken next is a steady
    // starting point.
    RunLoop::runUntilIdle();
    const std::uint64_t before = TKLayerTransaction::commitCount();
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKLayerTransaction::commitCount(), before) << "a turn without changes commits nothing";

    layer->setOpacity(0.5);
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKLayerTransaction::commitCount(), before + 1);

    TKLayerTransaction::begin();
    TKLayerTransaction::begin();
    // Changed two levels deep: the inner commit leaves the count alone, and the outer one raises
    // it by exactly one.
    layer->setOpacity(0.25);
    TKLayerTransaction::commit();
    EXPECT_EQ(TKLayerTransaction::commitCount(), before + 1) << "an inner transaction commits nothing";
    TKLayerTransaction::commit();
    EXPECT_EQ(TKLayerTransaction::commitCount(), before + 2);
}

TEST(TKLayerTransactionTest, AnimationsAreInFlightFromTheirCommitUntilTheyStop) {
    auto layer = std::make_shared<TKLayer>();
    auto scheduler = TKLayerAnimationScheduler::sharedInstance();
    layer->addAnimationForKey(fade(1), "fade");
    EXPECT_FALSE(scheduler->hasAnimationsInFlight()) << "not committed yet";
    RunLoop::runUntilIdle();
    EXPECT_TRUE(scheduler->hasAnimationsInFlight());
    // Exactly the animation's duration, so it must leave the scheduler at its end and not a turn
    // later.
    RunLoop::advance(1);
    EXPECT_FALSE(scheduler->hasAnimationsInFlight()) << "it has ended";

    // One that repeats for ever moves for as long as it is there, unless its layer is frozen.
    auto forever = fade(0.5);
    // An endless repeat count gives the animation no end, so after 10 s, twenty rounds of 0.5 s,
    // it is still in flight.
    forever->setRepeatCount(HUGE_VALF);
    layer->addAnimationForKey(forever, "forever");
    RunLoop::advance(10);
    EXPECT_TRUE(scheduler->hasAnimationsInFlight());
    // At speed 0 the layer's time stands still, so nothing moves even though the animation is
    // still attached.
    layer->setSpeed(0);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(scheduler->hasAnimationsInFlight());
    // Running again, the animation would count as in flight, so the final check shows that its
    // removal is what ends it.
    layer->setSpeed(1);
    layer->removeAnimationForKey("forever");
    RunLoop::runUntilIdle();
    EXPECT_FALSE(scheduler->hasAnimationsInFlight());
}
