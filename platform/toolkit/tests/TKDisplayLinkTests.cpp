/*
 * Drives display links by moving the run loop's time forward and compares the frames they report
 * with a grid of sixty a second. A link gets a handler, is added to the main run loop for a mode,
 * and then ticks while RunLoop::advance runs. The expected numbers count from a clock that reads
 * zero when a test starts. The main run loop and its current mode are shared, so a test ends its
 * links and puts the mode back.
 */
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKDisplayLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A link on the main run loop in the common modes that records each frame's timestamp.
struct RecordedLink {
    std::shared_ptr<std::vector<TimeInterval>> timestamps = std::make_shared<std::vector<TimeInterval>>();
    std::shared_ptr<TKDisplayLink> link;

    explicit RecordedLink(long frameInterval = 1) {
        // The handler holds its own reference to the vector and nothing of this struct, so a tick
        // does not depend on where the struct lives.
        link = TKDisplayLink::displayLinkWithTarget(
            [timestamps = timestamps](TKDisplayLink& link) { timestamps->push_back(link.timestamp()); });
        link->setFrameInterval(frameInterval);
        link->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
    }
    // The run loop keeps a ticking link alive, so dropping the pointer alone would let it tick on
    // into the next test.
    ~RecordedLink() { link->invalidate(); }
};

bool isOnTheGrid(TimeInterval time) {
    // A time on the grid is a whole number of frames: 0.05 s gives 3, while 0.105 s gives 6.3 and
    // fails. The tolerance absorbs rounding.
    const double frames = time * 60;
    return std::fabs(frames - std::round(frames)) < 1e-6;
}

} // namespace

TEST(TKDisplayLinkTest, AFrameIntervalOfTwoTicksThirtyTimesInASecond) {
    RecordedLink recorded(2);
    RunLoop::advance(1);
    const std::vector<TimeInterval>& timestamps = *recorded.timestamps;
    // Ticks fall on frames 1, 3, 5 and so on up to 59, which makes 30; frame 61 lies past the
    // second.
    ASSERT_EQ(timestamps.size(), 30u);
    EXPECT_NEAR(timestamps.front(), 1.0 / 60, 1e-9) << "the next frame of the grid";
    for (std::size_t index = 1; index < timestamps.size(); ++index) {
        EXPECT_NEAR(timestamps[index] - timestamps[index - 1], 2.0 / 60, 1e-9);
    }
    EXPECT_NEAR(recorded.link->targetTimestamp() - recorded.link->timestamp(), 2.0 / 60, 1e-12);
    EXPECT_DOUBLE_EQ(recorded.link->duration(), 1.0 / 60);
}

TEST(TKDisplayLinkTest, FramesFallOnTheSixtyHertzGridWheneverTheLinkStarts) {
    RunLoop::advance(0.005);
    RecordedLink recorded;
    RunLoop::advance(0.1);
    // Time runs from 0.005 to 0.105 s, which takes in frames 1 to 6; frame 7 would come at 0.117.
    ASSERT_EQ(recorded.timestamps->size(), 6u);
    for (TimeInterval timestamp : *recorded.timestamps) {
        EXPECT_TRUE(isOnTheGrid(timestamp)) << timestamp;
    }
    EXPECT_NEAR(recorded.timestamps->front(), 1.0 / 60, 1e-9);
}

TEST(TKDisplayLinkTest, PreferredRatesBecomeWholeFrameIntervals) {
    struct Case {
        long framesPerSecond;
        long frameInterval;
    };
    // The interval comes from 60 divided by the rate: 24 gives 2.5, which becomes 3, and 120 gives
    // 0.5, which becomes 1. A rate of 0 means every frame.
    for (const Case& test :
         {Case{0, 1}, Case{60, 1}, Case{120, 1}, Case{30, 2}, Case{20, 3}, Case{24, 3}, Case{1, 60}}) {
        auto link = TKDisplayLink::displayLinkWithTarget([](TKDisplayLink&) {});
        link->setPreferredFramesPerSecond(test.framesPerSecond);
        EXPECT_EQ(link->frameInterval(), test.frameInterval) << test.framesPerSecond;
        EXPECT_EQ(link->preferredFramesPerSecond(), test.framesPerSecond);
    }
    auto link = TKDisplayLink::displayLinkWithTarget([](TKDisplayLink&) {});
    EXPECT_THROW(link->setFrameInterval(0), InternalInconsistencyException);
    EXPECT_THROW(link->setPreferredFramesPerSecond(-1), InternalInconsistencyException);
}

TEST(TKDisplayLinkTest, APausedLinkDoesNotTickAndResumesOnTheGrid) {
    RecordedLink recorded;
    recorded.link->setPaused(true);
    RunLoop::advance(0.5);
    EXPECT_TRUE(recorded.timestamps->empty());

    RunLoop::advance(0.004);
    recorded.link->setPaused(false);
    // Resumed at 0.504 s, the link meets frame 31 at 0.517; time stops at 0.524, before frame 32
    // at 0.533.
    RunLoop::advance(0.02);
    ASSERT_EQ(recorded.timestamps->size(), 1u);
    EXPECT_NEAR(recorded.timestamps->front(), 31.0 / 60, 1e-9);
}

TEST(TKDisplayLinkTest, AnInvalidatedLinkStopsAndLetsGoOfItsTarget) {
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> watched = target;
    auto link = TKDisplayLink::displayLinkWithTarget([target](TKDisplayLink& self) {
        if (++*target == 3) {
            self.invalidate();
        }
    });
    std::weak_ptr<TKDisplayLink> watchedLink = link;
    link->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Default);
    // From here the handler's capture alone owns the int and the run loop keeps the link, so the
    // weak pointers show when both are let go.
    target.reset();
    link.reset();
    EXPECT_FALSE(watchedLink.expired()) << "the run loop keeps a ticking link";
    RunLoop::advance(1);
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(watchedLink.expired());
}

TEST(TKDisplayLinkTest, ALinkTicksOnlyInTheModesItWasAddedFor) {
    auto ticks = std::make_shared<int>(0);
    auto link = TKDisplayLink::displayLinkWithTarget([ticks](TKDisplayLink&) { ++*ticks; });
    link->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Default);
    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    RunLoop::advance(0.105);
    EXPECT_EQ(*ticks, 0);
    link->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Tracking);
    RunLoop::advance(0.1);
    // One late tick for the frames missed (stamped 0.1), then the frames up to 0.2.
    EXPECT_EQ(*ticks, 7);
    EXPECT_NEAR(link->timestamp(), 0.2, 1e-9);
    // The current mode belongs to the shared run loop and would otherwise stay on tracking for
    // later tests.
    RunLoop::main().setCurrentMode(RunLoopMode::Default);
    link->invalidate();
}
