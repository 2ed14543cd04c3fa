#include "toolkit/TKApplicationPerformanceTests.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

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

void TKApplicationPerformanceTests::finishedTestWaitForNotificationWithTeardown(const std::string& name,
                                                                                const std::string& notification,
                                                                                std::function<void()> teardown) {
    const auto center = NotificationCenter::defaultCenter();
    auto token = std::make_shared<std::shared_ptr<Object>>();
    const std::weak_ptr<TKApplicationPerformanceTests> weakSelf = sharedFromThis<TKApplicationPerformanceTests>();
    *token = center->addObserverForName(
        notification, nullptr, nullptr, [weakSelf, name, token, teardown = std::move(teardown)](const Notification&) {
            // Once only: the registration goes before anything else runs.
            if (const auto registration = std::exchange(*token, nullptr)) {
                NotificationCenter::defaultCenter()->removeObserver(registration);
            } else {
                return;
            }
            if (const auto self = weakSelf.lock()) self->finishedTest(name);
            if (teardown) teardown();
        });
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
