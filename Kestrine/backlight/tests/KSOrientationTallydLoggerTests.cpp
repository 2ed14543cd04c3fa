/*
 * Checks how usage times per orientation, keyboard times and the user's rotation lock are turned
 * into analytics values. Layouts are handed straight to the logger, while the keyboard and clock
 * events reach it as notifications. A period is measured on the simulated clock and is pushed only
 * when it ends, rounded down to a fixed bucket. The tests therefore advance the run loop between
 * events and compare the pushed values with buckets, not with the elapsed seconds.
 */
#include "backlight/KSOrientationTallydLogger.h"
#include "base/KSShellServices.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSNotifications.h"

#include "analytics/AnalyticsCounters.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutMonitor.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kWeatherly = "com.example.weatherly";

std::shared_ptr<const WKSDisplayLayoutElement> element(const std::string& identifier, bool application) {
    // The application flag decides how the element is counted: an application under its full
    // identifier, a shell element such as the home screen under a short name like "homescreen".
    auto made = std::make_shared<WKSDisplayLayoutElement>(identifier);
    made->setTKApplicationElement(application);
    return made;
}

// Hands the logger a layout as its monitor would.
void show(KSOrientationTallydLogger& logger, TKInterfaceOrientation orientation,
          std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> elements,
          WKSDisplayType type = WKSDisplayType::Main) {
    // The monitor passed is the main display's in every case; the type under test travels in the
    // layout, so the logger has to judge by the layout to ignore the Car display.
    logger.layoutMonitorDidUpdateDisplayLayout(
        WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Main),
        std::make_shared<const WKDisplayLayout>(type, orientation, std::nullopt, std::vector<std::string>{},
                                                std::move(elements)));
}

std::vector<double> pushed(const std::string& key) {
    // The result holds one value per finished period, in the order they were pushed, not a sum.
    return AnalyticsCounters::sharedInstance()->valuesForDistributionKey(key);
}

std::string applicationKey(const std::string& identifier, TKInterfaceOrientation orientation) {
    // The key is built from the logger's own format, so the tests follow a change of the key's
    // wording. fmt::runtime makes the format be checked when the code runs and not when it is
    // compiled.
    return fmt::format(fmt::runtime(KSOrientationTallydLogger::kApplicationUsageKeyFormat), identifier,
                       TKInterfaceOrientationName(orientation));
}

void post(std::string_view name, Value userInfo = Value()) {
    NotificationCenter::defaultCenter()->post(std::string(name), nullptr, std::move(userInfo));
}

TEST(KSOrientationTallydLoggerTests, EachPeriodIsCountedForWhatShowedInItsOrientation) {
    const auto logger = KSShellServices::current().backlight().orientationTallydLogger();
    const auto app = element(kWeatherly, true);
    const auto homeScreen = element("com.orvane.Kestrine.homescreen", false);
    show(*logger, TKInterfaceOrientation::Portrait, {app});
    RunLoop::advance(45);
    // The same again neither counts nor restarts the period; another display changes nothing.
    show(*logger, TKInterfaceOrientation::Portrait, {app});
    show(*logger, TKInterfaceOrientation::LandscapeLeft, {}, WKSDisplayType::Car);
    // Nothing is pushed while a period is still open, even though 45 seconds have passed.
    EXPECT_TRUE(pushed(applicationKey(kWeatherly, TKInterfaceOrientation::Portrait)).empty());
    // The turn closes the portrait period: 45 seconds lie between the bounds 30 and 60 and count
    // as 30. Had the repeated layout restarted the period, the elapsed time would be 0 and the
    // value 1.
    show(*logger, TKInterfaceOrientation::LandscapeLeft, {app, homeScreen});
    EXPECT_EQ(pushed(applicationKey(kWeatherly, TKInterfaceOrientation::Portrait)), (std::vector<double>{30}));

    // The same orientation with other elements closes the period of each element that showed.
    RunLoop::advance(700);
    // Losing the application ends the period for the home screen too, although it keeps showing:
    // both get 700 seconds, which fall into the 600 bucket.
    show(*logger, TKInterfaceOrientation::LandscapeLeft, {homeScreen});
    EXPECT_EQ(pushed(applicationKey(kWeatherly, TKInterfaceOrientation::LandscapeLeft)), (std::vector<double>{600}));
    EXPECT_EQ(pushed(fmt::format(fmt::runtime(KSOrientationTallydLogger::kShellUsageKeyFormat), "homescreen",
                                 TKInterfaceOrientationName(TKInterfaceOrientation::LandscapeLeft))),
              (std::vector<double>{600}));
}

TEST(KSOrientationTallydLoggerTests, TheKeyboardIsCountedFromShowToHide) {
    const auto logger = KSShellServices::current().backlight().orientationTallydLogger();
    // Keyboard time is filed under the orientation the logger currently has, so the key is asked
    // of the logger and not assumed.
    const std::string key = fmt::format(fmt::runtime(KSOrientationTallydLogger::kKeyboardUsageKeyFormat),
                                        TKInterfaceOrientationName(logger->currentOrientation()));
    post(TKKeyboardWillHideNotification);
    EXPECT_TRUE(pushed(key).empty()) << "no hide without a show";
    post(TKKeyboardDidShowNotification);
    EXPECT_TRUE(logger->isKeyboardOnScreen());
    RunLoop::advance(10);
    // The first showing lasted 10 seconds and counts as 1. The next one starts at once and lasts
    // 1200 seconds, which counts as 600. They stay two separate values.
    post(TKKeyboardWillHideNotification);
    post(TKKeyboardDidShowNotification);
    RunLoop::advance(20 * 60);
    post(TKKeyboardWillHideNotification);
    EXPECT_EQ(pushed(key), (std::vector<double>{1, 600}));
}

TEST(KSOrientationTallydLoggerTests, TheUsersRotationLockIsStoredOnEachChangeAndAtMidnight) {
    // The logger has to exist before the lock changes, since it is the one that stores the
    // counters read below.
    KSShellServices::current().backlight().orientationTallydLogger();
    const auto counters = AnalyticsCounters::sharedInstance();
    const auto lock = KSShellServices::current().backlight().orientationLockManager();
    lock->lock();
    EXPECT_EQ(counters->valueForScalarKey(KSOrientationTallydLogger::kRotationLockEnabledKey), 1);
    EXPECT_EQ(counters->valueForScalarKey(KSOrientationTallydLogger::kRotationLockOrientationKey),
              static_cast<std::int64_t>(lock->userLockOrientation()));
    // The 7 is a marker that the logger would not write itself. It survives a time change that was
    // not midnight, and turns back into 1 at midnight, which proves that the value was stored
    // again.
    counters->setValueForScalarKey(KSOrientationTallydLogger::kRotationLockEnabledKey, 7);
    post(KSSignificantTimeChangedNotification, Value{{"KSSignificantTimeChangeWasMidnight", false}});
    EXPECT_EQ(counters->valueForScalarKey(KSOrientationTallydLogger::kRotationLockEnabledKey), 7);
    post(KSSignificantTimeChangedNotification, Value{{"KSSignificantTimeChangeWasMidnight", true}});
    EXPECT_EQ(counters->valueForScalarKey(KSOrientationTallydLogger::kRotationLockEnabledKey), 1);
    lock->unlock();
    EXPECT_EQ(counters->valueForScalarKey(KSOrientationTallydLogger::kRotationLockEnabledKey), 0);
    EXPECT_EQ(counters->valueForScalarKey(KSOrientationTallydLogger::kRotationLockOrientationKey), 0);
}

TEST(KSOrientationTallydLoggerTests, ElapsedTimesFallIntoTheirBuckets) {
    // Each bucket starts at its own bound, inclusive: 14.9 still gives 1 while 15 gives 15. Times
    // below 15, even 0, give 1, and everything from 3600 up stays at 3600, so a whole day does
    // too.
    const std::vector<std::pair<double, double>> cases{{0, 1},      {14.9, 1},     {15, 15},     {45, 30},
                                                       {61, 60},    {300, 300},    {1799, 600},  {1800, 1800},
                                                       {3600, 3600}, {86400, 3600}};
    for (const auto& [elapsed, bucket] : cases) {
        EXPECT_EQ(KSOrientationTallydLogger::bucketedElapsedTime(elapsed), bucket) << elapsed;
    }
}

} // namespace
