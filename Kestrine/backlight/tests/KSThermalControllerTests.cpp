#include "backlight/KSThermalController.h"

#include "base/KSDefaults.h"
#include "lock/KSDeviceLockOutController.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSTelephonyManager.h"

#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedThermalSensor.h"
#include "simulator/SimulatedWiFi.h"
#include "telephony/RadlTelephonyServer.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CountingObserver final : public KSThermalObserver {
public:
    void thermalBlockStatusChanged(KSThermalController&) override { ++changes; }
    int changes = 0;
};

class KSThermalControllerTests : public ::testing::Test {
protected:
    std::shared_ptr<KSThermalController> start() {
        KSWiFiManager::sharedInstance();
        KSTelephonyManager::sharedTelephonyManager();
        RunLoop::runUntilIdle();
        auto controller = KSThermalController::sharedInstance();
        controller->startListeningForThermalEvents();
        controller->addThermalObserver(observer);
        RunLoop::runUntilIdle();
        TestEnvironment::logs().clear();
        return controller;
    }
    static void setRawLevel(std::int32_t level) {
        SimulatedThermalSensor::sharedInstance()->setState({.level = level});
        RunLoop::runUntilIdle();
    }
    static std::size_t logged(const std::string& text) {
        return TestEnvironment::logs().recordsContaining(text).size();
    }

    std::shared_ptr<CountingObserver> observer = std::make_shared<CountingObserver>();
};

TEST_F(KSThermalControllerTests, TheRawLevelMapsToTheShellsLevelsWithTheColdStateBelowTheMildThreshold) {
    const auto controller = start();
    const auto center = SystemNotificationCenter::sharedInstance();
    // The simulated monitor's thresholds: 20 mild, 40 warn, 80 severe, 90 critical.
    const struct {
        std::int32_t raw;
        std::uint64_t cold;
        std::int64_t level;
        const char* name;
    } cases[] = {
        {95, 0, 4, "Critical"}, {90, 0, 4, "Critical"}, {89, 0, 3, "Severe"}, {80, 2, 3, "Severe"},
        {79, 0, 2, "Warn"},     {40, 0, 2, "Warn"},     {39, 1, 1, "Mild"},   {20, 0, 1, "Mild"},
        {19, 0, 0, "None"},     {5, 1, -1, "Moderately Cold"}, {-3, 2, -2, "Very Cold"}, {0, 7, 0, "None"},
    };
    for (const auto& c : cases) {
        center->setState(ThermalSensor::kColdPressureName, c.cold);
        center->post(ThermalSensor::kColdPressureName);
        setRawLevel(c.raw);
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->level(), c.level) << c.raw << " cold " << c.cold;
        EXPECT_EQ(KSThermalLevelDescription(c.level), std::optional<std::string>(c.name));
    }
    EXPECT_EQ(KSThermalLevelDescription(5), std::nullopt);
    EXPECT_EQ(KSThermalLevelDescription(-3), std::nullopt);
}

TEST_F(KSThermalControllerTests, TheHotLevelsBlockTheDeviceWhichFallingBackUnblocksOnce) {
    const auto controller = start();
    const auto wifi = KSWiFiManager::sharedInstance();
    wifi->setWiFiEnabled(true);
    const auto security = KSDefaults::localDefaults()->securityDefaults();

    setRawLevel(80);
    EXPECT_EQ(controller->level(), 3);
    EXPECT_TRUE(controller->isThermalBlocked());
    EXPECT_TRUE(security->isBlockedForThermal()) << "the block is persisted";
    EXPECT_TRUE(KSDeviceLockOutController::sharedInstance()->isThermallyBlocked());
    EXPECT_FALSE(RadlTelephonyServer::sharedInstance()->registrationEnabled);
    EXPECT_FALSE(wifi->wiFiEnabled());
    EXPECT_TRUE(KSDefaults::localDefaults()->thermalDefaults()->wasConnectedToWiFiWhenBrickedForThermalConditions());
    EXPECT_EQ(observer->changes, 1);
    EXPECT_EQ(logged("Will toggle bricked state to: YES"), 2U) << "to the thermal and the status-bar logs";
    EXPECT_EQ(logged("ThermalUIAlertEnter"), 1U);
    EXPECT_EQ(logged("ThermalLevel,"), 0U) << "exactly the severe threshold is not an event";

    // Hotter still: the same block, an event, no observer call.
    setRawLevel(91);
    EXPECT_EQ(controller->level(), 4);
    EXPECT_EQ(logged("ThermalLevel,91"), 1U);
    EXPECT_EQ(observer->changes, 1);

    setRawLevel(50);
    EXPECT_EQ(controller->level(), 2);
    EXPECT_FALSE(controller->isThermalBlocked());
    EXPECT_FALSE(KSDeviceLockOutController::sharedInstance()->isThermallyBlocked());
    EXPECT_TRUE(RadlTelephonyServer::sharedInstance()->registrationEnabled);
    EXPECT_TRUE(wifi->wiFiEnabled()) << "Wi-Fi was on when the device was blocked";
    EXPECT_FALSE(KSDefaults::localDefaults()->thermalDefaults()->wasConnectedToWiFiWhenBrickedForThermalConditions());
    EXPECT_EQ(observer->changes, 2);
    EXPECT_EQ(logged("ThermalUIAlertExit"), 1U);
}

TEST_F(KSThermalControllerTests, WiFiOffWhenBlockedStaysOffAfterwards) {
    const auto controller = start();
    const auto wifi = KSWiFiManager::sharedInstance();
    wifi->setWiFiEnabled(false);
    setRawLevel(90);
    ASSERT_TRUE(controller->isThermalBlocked());
    setRawLevel(0);
    EXPECT_FALSE(controller->isThermalBlocked());
    EXPECT_FALSE(wifi->wiFiEnabled());
}

TEST_F(KSThermalControllerTests, ForcingTheLevelBlocksAndARemovedObserverHearsNothing) {
    const auto controller = start();
    controller->setLevel(4);
    EXPECT_TRUE(controller->isThermalBlocked());
    EXPECT_EQ(observer->changes, 1);
    controller->removeThermalObserver(observer);
    controller->addThermalObserver(nullptr);
    controller->setLevel(0);
    EXPECT_FALSE(controller->isThermalBlocked());
    EXPECT_EQ(observer->changes, 1);
}

TEST_F(KSThermalControllerTests, AnInternalInstallReadsTheSunlightStateOnlyAwayFromTheNormalLevel) {
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const auto controller = start();
    SystemNotificationCenter::sharedInstance()->setState(ThermalSensor::kSunlightStateName, 1);
    setRawLevel(10);
    EXPECT_FALSE(controller->isInSunlight()) << "at level 0 the flag is not read";
    setRawLevel(45);
    EXPECT_TRUE(controller->isInSunlight());
    SWPlatform::sharedInstance()->setInternalInstall(false);
}

} // namespace
