#pragma once

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/SingletonRegistry.h"

#include <gtest/gtest.h>

// Runs a test on the real clock, so that the queues use real worker threads and
// the main run loop blocks in poll(). Every wait is bounded; the bounds are far
// above what the work takes.
class RealClockTest : public testing::Test {
protected:
    static constexpr TimeInterval kBound = 10;

    void SetUp() override {
        Clock::setCurrent(Clock::real());
        SingletonRegistry::resetAll();
    }
    void TearDown() override { SingletonRegistry::resetAll(); }

    // Runs the main run loop until stopped, at most kBound seconds; answers whether it was stopped.
    static bool runUntilStopped() {
        TimeInterval start = Clock::current().mediaTime();
        RunLoop::main().runUntil(Date::now().dateByAddingTimeInterval(kBound));
        return Clock::current().mediaTime() - start < kBound;
    }
};
