/*
 * Logs through Logger and inspects what reaches the sinks, mostly by way of a LogCapture that the
 * fixture begins before a test and ends after it. Messages pass from a logger to the capture as
 * LogRecords, with private arguments already redacted or not according to the Log setting. The
 * standard error sink is tested through its level check and its static formatting functions, so no
 * output has to be read back. Captures, the private data switch and the clock are shared state,
 * which is why the order of calls matters within a test.
 */
#include "foundation/Log.h"
#include "foundation/LogCapture.h"
#include "foundation/Logger.h"
#include "foundation/StandardErrorLogSink.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kSubsystem = "com.orvane.kestrine.tests";

// Counts how often it is described, to show when a message is formatted.
class CountingObject : public Object {
public:
    std::string description() const override {
        ++descriptions;
        return "counted";
    }
    // Mutable because description() is const and still has to count.
    mutable int descriptions = 0;
};

// Gives each test a fresh capture. Tests may end or replace it themselves, so TearDown relies on
// LogCapture::end() being harmless when no capture is active.
class LoggerTests : public testing::Test {
protected:
    void SetUp() override { capture = LogCapture::begin(); }
    void TearDown() override {
        LogCapture::end();
        // The switch is static and would otherwise stay on for later tests once one has enabled
        // it.
        Log::setPrivateDataEnabled(false);
    }

    std::shared_ptr<CaptureLogSink> capture;
};

} // namespace

TEST_F(LoggerTests, OneLoggerPerSubsystemAndCategory) {
    Logger& icon = Logger::forSubsystemCategory(kSubsystem, "Icon");
    // Comparing addresses shows that the same pair gives the same logger object, not merely an
    // equal one.
    EXPECT_EQ(&icon, &Logger::forSubsystemCategory(kSubsystem, "Icon"));
    EXPECT_NE(&icon, &Logger::forSubsystemCategory(kSubsystem, "Banner"));
    EXPECT_NE(&icon, &Logger::forSubsystemCategory("com.orvane.Kestrine.buttons", "Icon"));
    EXPECT_EQ(icon.subsystem(), kSubsystem);
    EXPECT_EQ(icon.category(), "Icon");
}

TEST_F(LoggerTests, CaptureRecordsEveryLevelWithItsCategoryAndTime) {
    Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Common");
    // Moves the clock off its start, so a record stamped with the starting time would not match
    // below.
    TestEnvironment::clock().advanceMediaTimeTo(2.5);
    logger.debug("debug %d", 1);
    logger.info("Prox state changed: %@", "TRUE");
    logger.log("default");
    logger.error("error %s", "e");
    logger.fault("fault");

    auto records = capture->records();
    ASSERT_EQ(records.size(), 5u);
    // The expected time is read after the logging, so this comparison relies on the test clock
    // standing still between explicit advances.
    EXPECT_EQ(records[1], (LogRecord{Clock::current().now(), LogLevel::Info, std::string(kSubsystem),
                                     "Common", "Prox state changed: TRUE"}));
    std::vector<LogLevel> levels;
    for (const auto& record : records) {
        levels.push_back(record.level);
    }
    EXPECT_EQ(levels, (std::vector<LogLevel>{LogLevel::Debug, LogLevel::Info, LogLevel::Default,
                                             LogLevel::Error, LogLevel::Fault}));
    EXPECT_EQ(capture->messages(), (std::vector<std::string>{"debug 1", "Prox state changed: TRUE", "default",
                                                             "error e", "fault"}));
    EXPECT_TRUE(capture->containsMessage(LogLevel::Info, "Prox state changed: TRUE"));
    EXPECT_FALSE(capture->containsMessage(LogLevel::Error, "Prox state changed: TRUE"));
    EXPECT_EQ(capture->recordsContaining("state").size(), 1u);
    EXPECT_EQ(capture->recordsInCategory(kSubsystem, "Common").size(), 5u);
    EXPECT_TRUE(capture->recordsInCategory(kSubsystem, "Icon").empty());

    capture->clear();
    EXPECT_TRUE(capture->records().empty());
}

TEST_F(LoggerTests, PrivateArgumentsAreRedactedUnlessPrivateDataIsEnabled) {
    Logger& logger = Logger::forSubsystemCategory(kSubsystem, "UserSession");
    logger.info("user %{private}@ in %{public}@", "alice", "session");
    // The switch is turned on between two identical calls. The first message stays redacted in the
    // capture afterwards, so redaction is settled when a message is logged, not when it is read.
    Log::setPrivateDataEnabled(true);
    logger.info("user %{private}@ in %{public}@", "alice", "session");
    EXPECT_EQ(capture->messages(),
              (std::vector<std::string>{"user <private> in session", "user alice in session"}));
}

TEST_F(LoggerTests, NothingIsFormattedWhenNoSinkWantsTheLevel) {
    auto counted = std::make_shared<CountingObject>();
    Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Icon");
    // The capture accepts Debug, so it has to go before the check that nothing is formatted.
    LogCapture::end();
    // A precondition for the count below: if standard error took Debug, the object would be
    // described for that sink.
    ASSERT_FALSE(Log::standardErrorSink()->acceptsLevel(LogLevel::Debug));
    logger.debug("%@", counted);
    EXPECT_EQ(counted->descriptions, 0);

    capture = LogCapture::begin();
    logger.debug("%@", counted);
    // Starting from zero, one description shows that the message was formatted a single time for
    // the capture.
    EXPECT_EQ(counted->descriptions, 1);
    EXPECT_TRUE(capture->containsMessage(LogLevel::Debug, "counted"));
}

TEST_F(LoggerTests, BeginningACaptureEndsTheOneBefore) {
    Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Icon");
    // The fixture's capture is still active here, so this call has to end it. It stays readable
    // through the shared pointer but receives nothing more.
    auto second = LogCapture::begin();
    EXPECT_EQ(LogCapture::current(), second);
    logger.info("after");
    EXPECT_TRUE(capture->records().empty());
    EXPECT_TRUE(second->containsMessage("after"));
    LogCapture::end();
    EXPECT_EQ(LogCapture::current(), nullptr);
    auto sinks = Log::sinks();
    // Ending a capture must also take its sink out of the list, or it would go on receiving
    // messages.
    EXPECT_EQ(std::count(sinks.begin(), sinks.end(), second), 0);
}

TEST_F(LoggerTests, StandardErrorLineCarriesTimeLevelAndCategory) {
    // 3661 seconds are 1 hour, 1 minute and 1 second past the clock's start at midnight. The .2345
    // prints as .234, not rounded up.
    TestEnvironment::clock().advanceMediaTimeTo(3661.2345);
    LogRecord record{Clock::current().now(), LogLevel::Info, "com.orvane.kestrine", "Icon",
                     "Prox state changed: TRUE"};
    EXPECT_EQ(StandardErrorLogSink::formatLine(record),
              "2027-01-01 01:01:01.234Z Info com.orvane.kestrine:Icon: Prox state changed: TRUE");
    // Times before 1970 round down to the whole second: -0.5 is second -1 plus 500 ms, hence
    // 23:59:59.500 on the day before.
    EXPECT_EQ(StandardErrorLogSink::formatTime(Date::withTimeIntervalSince1970(-0.5)),
              "1969-12-31 23:59:59.500Z");
}

TEST_F(LoggerTests, StandardErrorTimesFollowEachOtherWithinAndAcrossSeconds) {
    // In this order: the same second twice, the next one, and back.
    const std::pair<double, const char*> cases[] = {
        {86400.0625, "1970-01-02 00:00:00.062Z"}, {86400.875, "1970-01-02 00:00:00.875Z"},
        {86401.0, "1970-01-02 00:00:01.000Z"},    {86400.125, "1970-01-02 00:00:00.125Z"},
        {-0.5, "1969-12-31 23:59:59.500Z"},       {0.25, "1970-01-01 00:00:00.250Z"},
    };
    // The times are formatted one after another so that a result carried over from the previous
    // call would show up, above all when stepping back from 86401 to 86400.125.
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(StandardErrorLogSink::formatTime(Date::withTimeIntervalSince1970(seconds)), text)
            << seconds;
    }
}

TEST_F(LoggerTests, StandardErrorLeavesDebugOutUntilAskedFor) {
    StandardErrorLogSink sink;
    EXPECT_FALSE(sink.acceptsLevel(LogLevel::Debug));
    EXPECT_TRUE(sink.acceptsLevel(LogLevel::Info));
    EXPECT_TRUE(sink.acceptsLevel(LogLevel::Fault));
    sink.setMinimumLevel(LogLevel::Debug);
    EXPECT_TRUE(sink.acceptsLevel(LogLevel::Debug));
}

TEST_F(LoggerTests, LoggingFromManyThreadsKeepsEveryMessage) {
    Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Threads");
    constexpr int kThreads = 8;
    constexpr int kMessages = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop changes t while earlier threads
        // may still be running.
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < kMessages; ++i) {
                logger.debug("thread %d message %d", t, i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 8 threads with 200 messages each must leave 1600 records. Joining first makes sure that no
    // thread is still logging when they are counted.
    EXPECT_EQ(capture->records().size(), static_cast<std::size_t>(kThreads * kMessages));
    EXPECT_TRUE(capture->containsMessage("thread 7 message 199"));
}
