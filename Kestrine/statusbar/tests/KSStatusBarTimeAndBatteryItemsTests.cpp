#include "applications/KSPlatformController.h"
#include "base/KSDateTimeController.h"
#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/tests/KSStatusBarBatchObserver.h"
#include "testsupport/KSTestAfresh.h"

#include "core/Kestrine.h"
#include "core/tests/KSWindowTesting.h"

#include "dispatch/RunLoop.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A short time before noon in the tests' locale (a narrow no-break space before "AM").
std::string morning(const char* hoursAndMinutes) {
    return std::string(hoursAndMinutes) + "\u202F" "AM";
}

class KSStatusBarTimeAndBatteryItemsTests : public ::testing::Test {
protected:
    // Starts half a minute past midnight (UTC, the tests' time zone).
    void SetUp() override { TestEnvironment::clock().jumpWallClock(30); }

    void startAggregator() {
        aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
        aggregator->addPostingObserver(observer);
        observer->batches.clear();
    }
    const TKStatusBarData& data() const { return aggregator->_statusBarData(); }
    std::string timeText() const { return data().timeString; }
    std::string detailText() const { return data().batteryDetailString; }
    bool enabled(int item) const { return data().itemIsEnabled[item] != 0; }
    static void setPreference(const std::string& key, bool value) {
        UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(value, key);
    }

    std::shared_ptr<KSStatusBarBatchObserver> observer = std::make_shared<KSStatusBarBatchObserver>();
    std::shared_ptr<KSStatusBarStateAggregator> aggregator;
};

} // namespace

TEST_F(KSStatusBarTimeAndBatteryItemsTests, TheTimeTicksAtEveryWholeMinute) {
    startAggregator();
    EXPECT_TRUE(enabled(0));
    EXPECT_EQ(timeText(), morning("12:00"));

    RunLoop::advance(29.5);
    EXPECT_EQ(timeText(), morning("12:00"));
    EXPECT_FALSE(observer->updated(0));

    RunLoop::advance(0.5);
    EXPECT_EQ(timeText(), morning("12:01"));
    ASSERT_EQ(observer->batches.size(), 1U);
    EXPECT_EQ(observer->batches.front(), std::vector<int>{0});

    RunLoop::advance(60);
    EXPECT_EQ(timeText(), morning("12:02")) << "the timer armed itself again";
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, StartedOnTheVeryEdgeOfAMinuteTheTimeStillMovesOn) {
    // Half a microsecond before 12:01, closer than the run loop tells times apart.
    TestEnvironment::clock().jumpWallClock(30 - 5e-7);
    startAggregator();
    EXPECT_EQ(timeText(), morning("12:00"));
    RunLoop::advance(1);
    EXPECT_EQ(timeText(), morning("12:01"));
    RunLoop::advance(60);
    EXPECT_EQ(timeText(), morning("12:02"));
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, AnOverrideDateFreezesTheTimeUntilItIsCleared) {
    startAggregator();
    const auto controller = KSShellServices::current().base().dateTimeController();
    controller->setOverrideDate(Date::withTimeIntervalSince1970(1798761600.0 + 10 * 3600 + 25 * 60));
    EXPECT_EQ(timeText(), morning("10:25"));
    EXPECT_TRUE(observer->updated(0));

    observer->batches.clear();
    RunLoop::advance(300);
    EXPECT_EQ(timeText(), morning("10:25"));
    EXPECT_TRUE(observer->batches.empty()) << "no minute timer runs under an override";

    controller->setOverrideDate(std::nullopt);
    EXPECT_EQ(timeText(), morning("12:05"));
    RunLoop::advance(29.9);
    EXPECT_EQ(timeText(), morning("12:05"));
    RunLoop::advance(0.1);
    EXPECT_EQ(timeText(), morning("12:06")) << "the timer came back on the next whole minute";
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, ASignificantTimeChangeTakesTheNewTimeZoneAndMinute) {
    startAggregator();
    TimeZone::setSystemTimeZone(*TimeZone::withName("Europe/Berlin"));
    TestEnvironment::clock().jumpWallClock(15);
    NotificationCenter::defaultCenter()->post("KSSignificantTimeChangedNotification");
    RunLoop::runUntilIdle();
    EXPECT_EQ(timeText(), morning("1:00"));

    RunLoop::advance(14.9);
    EXPECT_EQ(timeText(), morning("1:00")) << "the old minute's timer is gone";
    RunLoop::advance(0.1);
    EXPECT_EQ(timeText(), morning("1:01"));
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, RecordingShowsAFixedTimeAndAFullBattery) {
    SimulatedPowerSource::sharedInstance()->setState({.batteryLevel = 40, .charging = true,
                                                      .externalPowerConnected = true});
    startAggregator();
    NotificationCenter::defaultCenter()->post("KSBootCompleteNotification");
    RunLoop::runUntilIdle();
    ASSERT_EQ(data().batteryCapacity, 40);

    aggregator->setShowsOverridesForRecording(true);
    aggregator->setShowsOverridesForRecording(true);
    EXPECT_EQ(timeText(), morning("9:41"));
    EXPECT_EQ(data().batteryCapacity, 100);
    EXPECT_EQ(data().batteryState, KSStatusBarStateAggregator::Charging) << "the charging state is kept";
    RunLoop::advance(120);
    EXPECT_EQ(timeText(), morning("9:41"));

    aggregator->setShowsOverridesForRecording(false);
    EXPECT_EQ(timeText(), morning("9:41")) << "one request is still held";
    aggregator->setShowsOverridesForRecording(false);
    EXPECT_EQ(timeText(), morning("12:02"));
    RunLoop::advance(30);
    EXPECT_EQ(timeText(), morning("12:03"));
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, TheInternalBatteryGivesCapacityStateAndText) {
    struct Case {
        const char* name;
        PowerState power;
        std::int32_t capacity;
        std::uint32_t state;
        const char* detail;
    };
    const std::vector<Case> cases{
        {"on battery", {.batteryLevel = 57}, 57, KSStatusBarStateAggregator::Draining, "57%"},
        {"empty shows as one", {.batteryLevel = 0}, 1, KSStatusBarStateAggregator::Draining, "1%"},
        {"charging", {.batteryLevel = 80, .charging = true, .externalPowerConnected = true}, 80,
         KSStatusBarStateAggregator::Charging, "80%"},
        {"on external power, full", {.batteryLevel = 100, .externalPowerConnected = true}, 100,
         KSStatusBarStateAggregator::Charged, "100%"},
    };
    startAggregator();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        observer->batches.clear();
        ASSERT_FALSE(SimulatedPowerSource::sharedInstance()->setState(testCase.power));
        RunLoop::runUntilIdle();
        EXPECT_EQ(data().batteryCapacity, testCase.capacity);
        EXPECT_EQ(data().batteryState, testCase.state);
        EXPECT_EQ(detailText(), testCase.detail);
        EXPECT_TRUE(enabled(8));
        EXPECT_FALSE(enabled(10));
        ASSERT_EQ(observer->batches.size(), 1U);
        EXPECT_EQ(observer->batches.front(), (std::vector<int>{8, 9, 10}));
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(
            "battery info changed to (" +
            std::string(testCase.state == 0 ? "draining" : testCase.state == 1 ? "charging" : "charged") + " " +
            std::to_string(testCase.capacity) + ") with detail='" + testCase.detail + "'"));
    }

    observer->batches.clear();
    aggregator->updateStatusBarItem(8);
    ASSERT_EQ(observer->batches.size(), 1U);
    EXPECT_TRUE(observer->batches.front().empty()) << "nothing changed, nothing updated";
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, ThePercentageShowsByPreferenceOrWithAGasGauge) {
    struct Case {
        const char* name;
        bool showBatteryLevel;
        bool gasGauge;
        bool batterySaver;
        bool showBatteryPercentage;
        bool shown;
    };
    const std::vector<Case> cases{
        {"nothing asks for it", false, false, false, false, false},
        {"the level preference alone", true, false, false, false, true},
        {"the percentage preference needs a gas gauge", false, false, false, true, false},
        {"gas gauge and the percentage preference", false, true, false, true, true},
        {"gas gauge and battery saver", false, true, true, false, true},
        {"gas gauge alone", false, true, false, false, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The gas gauge is read once, when the platform controller is made.
        aggregator.reset();
        KSTestStartAfresh();
        DeviceProfile device;
        device.capabilities = Value{{std::string(KSPlatformController::kGasGaugeCapability), Value(testCase.gasGauge)}};
        SimulatedDevice::sharedInstance()->setProfile(device);
        KSWindowTesting::installApplicationInOrientation(TKInterfaceOrientation::Portrait);
        KSApp()->setBatterySaverModeActive(testCase.batterySaver);
        setPreference("showBatteryLevel", testCase.showBatteryLevel);
        setPreference("showBatteryPercentage", testCase.showBatteryPercentage);
        startAggregator();
        EXPECT_EQ(enabled(9), testCase.shown);
        EXPECT_EQ((data().deviceFlags & 1) != 0, testCase.batterySaver);
        KSSetApp(nullptr);
    }
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, AChangedPreferenceShowsThePercentageAtOnce) {
    startAggregator();
    ASSERT_FALSE(enabled(9));
    setPreference("showBatteryLevel", true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(9));
    EXPECT_TRUE(observer->updated(9));
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, ALocaleChangeReformatsTimeAndPercentageInOnePost) {
    SimulatedPowerSource::sharedInstance()->setState({.batteryLevel = 57});
    startAggregator();
    NotificationCenter::defaultCenter()->post("KSBootCompleteNotification");
    RunLoop::runUntilIdle();
    const std::string englishDetail = detailText();
    observer->batches.clear();

    Locale::setCurrentLocale(Locale("de-DE"));
    NotificationCenter::defaultCenter()->post("KSCurrentLocaleDidChangeNotification");
    RunLoop::runUntilIdle();
    EXPECT_EQ(timeText(), "00:00");
    EXPECT_NE(detailText(), englishDetail);
    ASSERT_EQ(observer->batches.size(), 1U);
    const std::vector<int>& batch = observer->batches.front();
    EXPECT_NE(std::find(batch.begin(), batch.end(), 0), batch.end());
    EXPECT_NE(std::find(batch.begin(), batch.end(), 9), batch.end());
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, ATabletOnAChargerThatCannotChargeSaysSoAfterAMoment) {
    SWPlatform::sharedInstance()->setDeviceClass(2);
    ASSERT_FALSE(SimulatedPowerSource::sharedInstance()->setState({.batteryLevel = 60, .chargerCanCharge = false}));
    startAggregator();
    NotificationCenter::defaultCenter()->post("KSBootCompleteNotification");
    RunLoop::runUntilIdle();

    SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(10));
    EXPECT_EQ(data().batteryState, 2U) << "on external power and not charging: charged";
    RunLoop::advance(0.59);
    EXPECT_FALSE(enabled(10));
    RunLoop::advance(0.01);
    EXPECT_TRUE(enabled(10));
    EXPECT_FALSE(enabled(9));
    EXPECT_EQ(data().batteryState, 0U);
    EXPECT_EQ(detailText(), "Not Charging");

    SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(10)) << "gone at the next turn of the run loop";
    EXPECT_EQ(detailText(), "60%");
}

TEST_F(KSStatusBarTimeAndBatteryItemsTests, APhoneNeverSaysNotCharging) {
    ASSERT_FALSE(SimulatedPowerSource::sharedInstance()->setState({.batteryLevel = 60, .chargerCanCharge = false}));
    startAggregator();
    SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(true);
    RunLoop::advance(1);
    EXPECT_FALSE(enabled(10));
    EXPECT_EQ(data().batteryState, 2U);
}
