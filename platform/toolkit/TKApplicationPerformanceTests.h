#pragma once

#include "foundation/Object.h"
#include "foundation/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application's performance-test reporting. A test runs from
// startedTest to finishedTest; sub-tests are spans timed inside a test. Each
// report is kept in order with the media time it was made at, for the
// harness that runs the test, and logged. Reports about a test that is not
// running are dropped, except failures: a test may fail before it starts
// (its scene could not be set up), and a failure ends the test when it runs.
// A registry singleton; main thread only.
class TKApplicationPerformanceTests final : public Object {
public:
    enum class ReportKind { StartedTest, FinishedTest, StartedSubTest, FinishedSubTest, FailedTest };
    // Posted in process, with this object, when a test starts, finishes or
    // fails (not for sub-tests); the user info holds the test's name under
    // kTestNameKey and whether it started under kTestStartedKey.
    static constexpr const char* kTestDidChangeNotification = "TKApplicationPerformanceTestDidChangeNotification";
    static constexpr const char* kTestNameKey = "TKApplicationPerformanceTestName";
    static constexpr const char* kTestStartedKey = "TKApplicationPerformanceTestStarted";
    struct Report {
        ReportKind kind;
        std::string test;
        std::string subTest; // empty for the test's own start, finish and failure
        TimeInterval time;
        std::string failure; // what went wrong, for a failure that says

        bool operator==(const Report& other) const = default;
    };

    static std::shared_ptr<TKApplicationPerformanceTests> sharedInstance();
    static std::shared_ptr<TKApplicationPerformanceTests> sharedInstanceIfExists();

    // Whether any test, or the test `name`, is running.
    bool isRunningTest() const { return _runningTest.has_value(); }
    bool isRunningTest(const std::string& name) const { return _runningTest == name; }
    const std::optional<std::string>& runningTest() const { return _runningTest; }

    // Starts `name`, ending any other test that runs.
    void startedTest(const std::string& name);
    void finishedTest(const std::string& name);
    // Finishes `name` when `notification` is next posted (by any object),
    // then runs `teardown`; nothing happens if the test no longer runs then,
    // but the tear-down.
    void finishedTestWaitForNotificationWithTeardown(const std::string& name, const std::string& notification,
                                                     std::function<void()> teardown);
    void startedSubTestForTest(const std::string& subTest, const std::string& test);
    void finishedSubTestForTest(const std::string& subTest, const std::string& test);
    void failedTest(const std::string& name) { failedTestWithFailure(name, {}); }
    void failedTestWithFailure(const std::string& name, const std::string& failure);

    const std::vector<Report>& reports() const { return _reports; }

private:
    void _report(ReportKind kind, const std::string& test, const std::string& subTest,
                 const std::string& failure = {});

    std::optional<std::string> _runningTest;
    std::vector<Report> _reports;
};
