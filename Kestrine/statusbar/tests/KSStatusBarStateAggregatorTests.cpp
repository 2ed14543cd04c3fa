#include "statusbar/KSStatusBarStateAggregator.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(KSStatusBarStateAggregatorTests, BlocksNestAndAnUnbalancedEndIsIgnored) {
    KSStatusBarStateAggregator aggregator;
    aggregator.endCoalescentBlock();
    EXPECT_FALSE(aggregator.isCoalescing());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Ending a status bar coalescing block that was never begun."));

    aggregator.beginCoalescentBlock();
    aggregator.beginCoalescentBlock();
    aggregator.endCoalescentBlock();
    EXPECT_TRUE(aggregator.isCoalescing()) << "the outer block is still open";
    aggregator.endCoalescentBlock();
    EXPECT_FALSE(aggregator.isCoalescing());
}
