#include "applications/KSPaperhallApplication.h"
#include "base/KSShellServices.h"

#include "applications/KSApplicationController.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "notifications/KSUserNotificationSystemStateProvider.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSProcessAssertion.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSSceneSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kDay = 20000;

Date at(std::int64_t day, double hours) {
    return Date::withTimeIntervalSince1970(static_cast<double>(day) * 86400 + hours * 3600);
}

ApplicationProfile periodical(const std::string& bundleIdentifier, Value::Dictionary entitlements = {},
                              bool declaresContentMode = true) {
    Value::Dictionary info{{"TKPaperhall", Value(true)}};
    if (declaresContentMode) {
        info["TKBackgroundModes"] = Value::array({"paperhall-content"});
    }
    return KSApplicationRecordTesting::profile(bundleIdentifier, 2, std::move(info), std::move(entitlements));
}

std::shared_ptr<KSApplicationController> install(std::vector<ApplicationProfile> applications) {
    DeviceProfile device;
    device.applications = std::move(applications);
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    return KSShellServices::current().applications().applicationController();
}

} // namespace

TEST(KSThrottleDailyContentNotificationTests, EachNotificationIsChargedToTheRightDayOrThrottled) {
    struct Step {
        std::int64_t day;
        double hours;
        bool throttled;
        std::int64_t chargedDay;
        std::uint64_t chargedCount;
    };
    struct Case {
        const char* name;
        std::uint64_t allowance;
        std::int64_t storedDay;
        std::uint64_t storedCount;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"one a day, over two days",
         1,
         0,
         0,
         {{kDay, 10, false, kDay, 1},
          {kDay, 15, true, kDay, 1},
          {kDay, 21, false, kDay + 1, 1},
          {kDay, 23, true, kDay + 1, 1},
          {kDay + 1, 9, true, kDay + 1, 1},
          {kDay + 2, 9, false, kDay + 2, 1}}},
        {"early in the day, the day before still has room",
         1,
         kDay - 1,
         0,
         {{kDay, 3, false, kDay - 1, 1}, {kDay, 3.5, false, kDay, 1}}},
        {"early in the day, long after the last", 1, kDay - 5, 0, {{kDay, 2, false, kDay - 1, 1}}},
        {"an allowance of nothing", 0, 0, 0, {{kDay, 10, true, 0, 0}, {kDay, 22, true, 0, 0}, {kDay, 2, true, 0, 0}}},
        {"a stored day far ahead counts as today", 1, kDay + 3, 1, {{kDay, 10, false, kDay, 1}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::int64_t day = test.storedDay;
        std::uint64_t count = test.storedCount;
        for (const Step& step : test.steps) {
            SCOPED_TRACE(step.hours);
            EXPECT_EQ(KSThrottleDailyContentNotification(at(step.day, step.hours), day, count, test.allowance),
                      step.throttled);
            EXPECT_EQ(day, step.chargedDay);
            EXPECT_EQ(count, step.chargedCount);
        }
    }
}

TEST(KSPaperhallApplicationTests, ThePeriodicalsRecordTakesItsAllowanceFromAStringEntitlement) {
    struct Case {
        const char* name;
        Value::Dictionary entitlements;
        std::uint64_t allowance;
    };
    const std::vector<Case> cases = {
        {"none", {}, 1},
        {"five", {{KSPaperhallApplication::kDailyLimitEntitlement, Value("5")}}, 5},
        {"zero", {{KSPaperhallApplication::kDailyLimitEntitlement, Value("0")}}, 0},
        {"negative", {{KSPaperhallApplication::kDailyLimitEntitlement, Value("-2")}}, 0},
        {"a number, not a string", {{KSPaperhallApplication::kDailyLimitEntitlement, Value(5)}}, 1},
    };
    std::vector<ApplicationProfile> applications;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        applications.push_back(periodical("com.example.paper" + std::to_string(i), cases[i].entitlements));
    }
    applications.push_back(KSApplicationRecordTesting::profile("com.example.notes"));
    const auto registry = install(applications);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto paper = std::dynamic_pointer_cast<KSPaperhallApplication>(
            registry->applicationWithBundleIdentifier("com.example.paper" + std::to_string(i)));
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->allowedContentNotificationsPerDay(), cases[i].allowance);
        EXPECT_TRUE(paper->isPaperhallApplication());
        EXPECT_TRUE(paper->supportsBackgroundAppRefresh()) << "the content mode counts as refresh";
    }
    EXPECT_EQ(std::dynamic_pointer_cast<KSPaperhallApplication>(
                  registry->applicationWithBundleIdentifier("com.example.notes")),
              nullptr);
}

TEST(KSPaperhallApplicationTests, TheProviderThrottlesPeriodicalsByTheirAllowanceAndOthersNever) {
    install({periodical("com.example.paper"), periodical("com.example.quiet", {}, false),
             KSApplicationRecordTesting::profile("com.example.notes")});
    KSUserNotificationSystemStateProvider provider;
    std::int64_t day = 0;
    std::uint64_t count = 0;
    EXPECT_TRUE(provider.isPaperhallContentBackgroundModeSupportedForApplication("com.example.paper"));
    EXPECT_FALSE(provider.shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
        "com.example.paper", at(kDay, 10), count, day));
    EXPECT_TRUE(provider.shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
        "com.example.paper", at(kDay, 11), count, day));
    // Without the content mode a periodical is always throttled, and the counters stay.
    EXPECT_TRUE(provider.shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
        "com.example.quiet", at(kDay + 1, 10), count, day));
    EXPECT_FALSE(provider.shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
        "com.example.notes", at(kDay, 11), count, day));
    EXPECT_EQ(day, kDay);
    EXPECT_EQ(count, 1u);
}

TEST(KSPaperhallApplicationTests, AContentPushLaunchesThePeriodicalInTheBackgroundAndHoldsItAwhile) {
    install({periodical("com.example.paper"), KSApplicationRecordTesting::profile("com.example.notes")});
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    KSUserNotificationSystemStateProvider provider;
    provider.handlePaperhallNotificationForApplicationUserInfo("com.example.notes", Value());
    provider.handlePaperhallNotificationForApplicationUserInfo("com.example.paper", Value({{"issue", Value(3)}}));
    RunLoop::advance(1);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("com.example.notes"), nullptr);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier("com.example.paper");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    // It was not running yet when told to stay up; now that it runs, the next push holds it.
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier("com.example.paper").empty());
    provider.handlePaperhallNotificationForApplicationUserInfo("com.example.paper", Value());
    RunLoop::advance(1);
    EXPECT_EQ(RWSProcessAssertion::validHoldsForBundleIdentifier("com.example.paper"),
              (std::vector<RWSProcessAssertion::Hold>{{10002, "ContentAvailable"}}));
    RunLoop::advance(5);
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier("com.example.paper").empty());
}
