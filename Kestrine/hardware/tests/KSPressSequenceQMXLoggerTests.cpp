#include "hardware/KSPressSequenceQMXLogger.h"

#include "analytics/DiagnosticsMetrics.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Durations = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// The holds and gaps, in ms, of every press sequence posted so far.
std::vector<Durations> postedSequences() {
    std::vector<Durations> sequences;
    for (const auto& record : DiagnosticsMetrics::sharedInstance()->postedRecords(
             KSPressSequenceQMXLogger::kPressSequenceMetricIdentifier)) {
        Durations durations;
        const auto tuples = record.get<std::vector<DiagnosticsMetricRecord>>("sequences").value();
        for (const auto& tuple : tuples) {
            durations.emplace_back(tuple.get<std::uint64_t>("downDuration").value(),
                                   tuple.get<std::uint64_t>("upDuration").value());
        }
        sequences.push_back(std::move(durations));
    }
    return sequences;
}

// Durations in binary fractions, so that the milliseconds come out whole.
class KSPressSequenceQMXLoggerTests : public ::testing::Test {
protected:
    void press(double hold, double gap) {
        logger->pressCollector()->registerPressDownWithTimeStamp(KSPressCollector::currentTimeStamp());
        RunLoop::advance(hold);
        logger->pressCollector()->registerPressUpWithTimeStamp(KSPressCollector::currentTimeStamp());
        RunLoop::advance(gap);
    }

    std::shared_ptr<KSPressSequenceQMXLogger> logger = KSPressSequenceQMXLogger::loggerWithPressName("Lock");
};

TEST_F(KSPressSequenceQMXLoggerTests, ASequenceIsPostedOnceTheButtonRestsWithItsLastGapAtTheLimit) {
    press(0.125, 0.25);
    press(0.5, 1.5);
    EXPECT_TRUE(postedSequences().empty());
    RunLoop::advance(0.75);
    EXPECT_EQ(postedSequences(), (std::vector<Durations>{{{125, 250}, {500, 2000}}}));
    const auto record = DiagnosticsMetrics::sharedInstance()
                            ->postedRecords(KSPressSequenceQMXLogger::kPressSequenceMetricIdentifier)
                            .front();
    EXPECT_EQ(record.get<std::string>("type"), "Lock");
    EXPECT_FALSE(record.hasField("didTriggerSOS"));
    EXPECT_FALSE(record.hasField("clickMax"));
}

TEST_F(KSPressSequenceQMXLoggerTests, AHoldBeyondTheLimitIsNotRecordedAndEndsTheSequenceBeforeIt) {
    press(0.125, 0.25);
    press(3, 3);
    EXPECT_EQ(postedSequences(), (std::vector<Durations>{{{125, 250}}}))
        << "the long hold is not recorded, and the empty sequence after it posts nothing";
}

TEST_F(KSPressSequenceQMXLoggerTests, AGapBeyondTheLimitStartsANewSequence) {
    press(0.125, 2.5);
    press(0.25, 3);
    EXPECT_EQ(postedSequences(), (std::vector<Durations>{{{125, 2000}}, {{250, 2000}}}));
}

TEST_F(KSPressSequenceQMXLoggerTests, ASequenceThatStartedAnEmergencyCallSaysSoOnce) {
    press(0.125, 0.25);
    logger->noteDidBeginSOS();
    press(0.125, 3);
    press(0.125, 3);
    const auto records = DiagnosticsMetrics::sharedInstance()->postedRecords(
        KSPressSequenceQMXLogger::kPressSequenceMetricIdentifier);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].get<bool>("didTriggerSOS"), true);
    EXPECT_EQ(records[0].get<std::int64_t>("clickMax"), 5);
    EXPECT_FALSE(records[1].hasField("didTriggerSOS"));
    EXPECT_FALSE(logger->didTriggerSOS());
}

TEST_F(KSPressSequenceQMXLoggerTests, ShutDownPostsTheSequenceWithItsGapSoFar) {
    press(0.125, 0.5);
    SystemNotificationCenter::sharedInstance()->post(
        KSPressSequenceQMXLogger::kDeviceWillShutDownNotification);
    RunLoop::runUntilIdle();
    EXPECT_EQ(postedSequences(), (std::vector<Durations>{{{125, 500}}}));
}

} // namespace
