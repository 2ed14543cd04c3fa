/*
 * Steps time with RunLoop::advance and checks how many frames a ticker hands its handler, and with
 * what timestamps.
 */
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "toolkit/TKFrameTicker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(TKFrameTickerTest, FramesAtSixtyHertzInEveryMode) {
    std::vector<TimeInterval> frames;
    auto ticker =
        std::make_shared<TKFrameTicker>([&](TimeInterval timestamp) { frames.push_back(timestamp); });
    const TimeInterval start = Clock::current().mediaTime();
    ticker->start();
    ticker->start();
    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    RunLoop::advance(0.1);
    // 0.1 s holds six frames of 1/60 s. A second start that added its own frames would double the
    // count.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_NEAR(frames.front() - start, TKFrameTicker::kFrameInterval, 1e-6);
    EXPECT_NEAR(frames.back() - start, 6 * TKFrameTicker::kFrameInterval, 1e-6);

    ticker->stop();
    EXPECT_FALSE(ticker->isRunning());
    RunLoop::advance(0.1);
    EXPECT_EQ(frames.size(), 6u);
}

TEST(TKFrameTickerTest, HandlerMayLetGoOfTheTicker) {
    int frames = 0;
    std::shared_ptr<TKFrameTicker> ticker;
    ticker = std::make_shared<TKFrameTicker>([&](TimeInterval) {
        ++frames;
        // Drops the test's reference from inside the running handler; one frame follows, not the
        // second's sixty.
        ticker.reset();
    });
    ticker->start();
    RunLoop::advance(1);
    EXPECT_EQ(frames, 1);
}
