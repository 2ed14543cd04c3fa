#include "toolkit/TKApplicationPerformanceTests.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

namespace {

Logger& testLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "PerformanceTest");
    return logger;
}

} // namespace

std::shared_ptr<TKApplicationPerformanceTests> TKApplicationPerformanceTests::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<TKApplicationPerformanceTests>::get(
        [] { return std::make_shared<TKApplicationPerformanceTests>(); });
}

std::shared_ptr<TKApplicationPerformanceTests> TKApplicationPerformanceTests::sharedInstanceIfExists() {
    return SharedInstance<TKApplicationPerformanceTests>::ifExists();
}

void TKApplicationPerformanceTests::startedTest(const std::string& name) {
    if (_runningTest && *_runningTest != name) {
        finishedTest(*_runningTest);
    }
    _runningTest = name;
    _report(ReportKind::StartedTest, name, {});
}

void TKApplicationPerformanceTests::finishedTest(const std::string& name) {
    if (!isRunningTest(name)) {
        return;
    }
    _report(ReportKind::FinishedTest, name, {});
    _runningTest.reset();
}

void TKApplicationPerformanceTests::startedSubTestForTest(const std::string& subTest, const std::string& test) {
    if (isRunningTest(test)) {
        _report(ReportKind::StartedSubTest, test, subTest);
    }
}

void TKApplicationPerformanceTests::finishedSubTestForTest(const std::string& subTest, const std::string& test) {
    if (isRunningTest(test)) {
        _report(ReportKind::FinishedSubTest, test, subTest);
    }
}

void TKApplicationPerformanceTests::failedTestWithFailure(const std::string& name, const std::string& failure) {
    _report(ReportKind::FailedTest, name, {}, failure);
    if (isRunningTest(name)) {
        _runningTest.reset();
    }
}

void TKApplicationPerformanceTests::_report(ReportKind kind, const std::string& test, const std::string& subTest,
                                            const std::string& failure) {
    static constexpr const char* kVerbs[] = {"started test", "finished test", "started sub-test", "finished sub-test",
                                             "failed test"};
    const TimeInterval time = Clock::current().mediaTime();
    _reports.push_back({kind, test, subTest, time, failure});
    if (kind == ReportKind::FailedTest) {
        testLog().error("failed test %{public}@ at %f: %{public}@", test, time, failure.empty() ? "(no reason)" : failure);
    } else if (subTest.empty()) {
        testLog().info("%s %{public}@ at %f", kVerbs[static_cast<int>(kind)], test, time);
    } else {
        testLog().info("%s %{public}@ of %{public}@ at %f", kVerbs[static_cast<int>(kind)], subTest, test, time);
    }
    if (subTest.empty()) {
        NotificationCenter::defaultCenter()->post(
            kTestDidChangeNotification, sharedFromThis<TKApplicationPerformanceTests>(),
            Value{{std::string(kTestNameKey), Value(test)},
                  {std::string(kTestStartedKey), Value(kind == ReportKind::StartedTest)}});
    }
}
