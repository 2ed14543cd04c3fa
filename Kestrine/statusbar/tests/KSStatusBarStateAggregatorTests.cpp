/*
 * Checks two properties of an aggregator made directly, without the shared services: coalescing
 * blocks are counted, and the right-to-left flag is read from the preferred languages at
 * construction.
 */
#include "statusbar/KSStatusBarStateAggregator.h"

#include "foundation/Locale.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KSStatusBarStateAggregatorTests, BlocksNestAndAnUnbalancedEndIsIgnored) {
    KSStatusBarStateAggregator aggregator;
    // The stray end must leave the count untouched. If it went below zero, the two begins further
    // down would no longer balance with their two ends.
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

// The record says whether the interface runs right to left, as it was when the
// aggregator was made.
TEST(KSStatusBarStateAggregatorTests, TheRecordSaysWhetherTheInterfaceRunsRightToLeft) {
    constexpr std::uint8_t kDeviceIsRTL = 2;
    // The language list is shared by the process, so it is saved here and put back at the end;
    // other tests would otherwise run in Hebrew.
    const std::vector<std::string> languages = Locale::preferredLanguages();
    Locale::setPreferredLanguages({"en-US"});
    EXPECT_EQ(KSStatusBarStateAggregator()._statusBarData().deviceFlags & kDeviceIsRTL, 0);
    Locale::setPreferredLanguages({"he-IL", "en-US"});
    EXPECT_EQ(KSStatusBarStateAggregator()._statusBarData().deviceFlags & kDeviceIsRTL, kDeviceIsRTL);
    Locale::setPreferredLanguages(languages);
}
