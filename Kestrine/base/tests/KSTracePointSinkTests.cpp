/*
 * Checks that emitted trace codes are kept in order in the sink owned by the shell's services, and
 * that each one is logged at debug level. The sink holds a limited number of codes and drops the
 * oldest when full.
 */
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"

#include "harness/TestEnvironment.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(KSTracePointSinkTests, CodesAreKeptInTheOrderEmittedAndLogged) {
    EXPECT_TRUE(KSShellServices::current().base().tracePointSink()->emittedCodes().empty());
    KSTracePoint(0x2B84002C);
    KSTracePoint(0x2B84003C);
    // A repeated code is stored again and not merged with the earlier one, hence three entries and
    // three log records.
    KSTracePoint(0x2B84002C);
    EXPECT_EQ(KSShellServices::current().base().tracePointSink()->emittedCodes(),
              (std::vector<std::uint32_t>{0x2B84002C, 0x2B84003C, 0x2B84002C}));
    const auto records = TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Common");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].level, LogLevel::Debug);
    EXPECT_EQ(records[1].message, "Trace point 0x2B84003C");
}

TEST(KSTracePointSinkTests, OnlyTheMostRecentCodesAreKept) {
    auto sink = KSShellServices::current().base().tracePointSink();
    const std::uint32_t first = 0x2B840000;
    // Emits two codes more than fit, so first and first + 1 are pushed out and the oldest one left
    // is first + 2.
    for (std::uint32_t index = 0; index < KSTracePointSink::kCapacity + 2; ++index) {
        sink->emit(first + index);
    }
    const auto codes = sink->emittedCodes();
    ASSERT_EQ(codes.size(), KSTracePointSink::kCapacity);
    EXPECT_EQ(codes.front(), first + 2);
    EXPECT_EQ(codes.back(), first + KSTracePointSink::kCapacity + 1);
}
