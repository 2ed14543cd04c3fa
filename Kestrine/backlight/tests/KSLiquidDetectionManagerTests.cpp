/*
 * Feeds wet and dry states to the liquid detection manager and checks its own state, the change
 * notices it sends and the status bar icon. The fixture grants the device the capability and
 * counts the notices. The manager is made by the first call to liquidDetectionManager(), so
 * whatever should shape its start has to be set before that call. Reports and notices travel
 * through the run loop, so a test turns the loop before it checks their effect.
 */
#include "backlight/KSLiquidDetectionManager.h"
#include "base/KSShellServices.h"

#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedLiquidSensor.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class KSLiquidDetectionManagerTests : public ::testing::Test {
protected:
    // Runs before a test body asks for the manager, so the capability is already there when it is
    // made and its very first notice is counted.
    void SetUp() override {
        DeviceProfile device;
        device.capabilities = Value({{std::string(KSLiquidDetectionManager::kCapability), true}});
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        NotificationCenter::defaultCenter()->addObserver(
            observer, std::string(KSLiquidDetectionManagerStateDidChangeNotification), nullptr,
            [this](const Notification&) { ++changes; });
    }
    // The device class belongs to the shared platform object and would carry over into later tests
    // if it were not put back.
    void TearDown() override { SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass); }

    // Counts log records, so the result is the number of times the icon was made visible so far,
    // not whether it is visible now.
    static std::size_t statusBarUpdates() {
        return TestEnvironment::logs().recordsContaining("updating status bar icon to visible").size();
    }

    std::shared_ptr<Object> observer = std::make_shared<Object>();
    int changes = 0;
};

TEST_F(KSLiquidDetectionManagerTests, AWetPortShowsTheIconFromTheFirstTurnOnAndEachChangeIsTold) {
    EXPECT_FALSE(KSLiquidDetectionManager::showStatusBarIcon());
    EXPECT_FALSE(KSShellServices::current().backlight().liquidDetectionManagerIfExists()) << "asking makes no manager";

    SimulatedLiquidSensor::sharedInstance()->setState({.liquidDetected = true});
    // Delivers the sensor's report while there is no manager to hear it, so the manager has to
    // learn of the wet port by reading the state when it is made.
    RunLoop::runUntilIdle();
    const auto manager = KSShellServices::current().backlight().liquidDetectionManager();
    EXPECT_TRUE(manager->isDetectionEnabled());
    EXPECT_TRUE(manager->isLiquidDetected());
    EXPECT_EQ(changes, 0) << "nothing is told before the first turn";
    EXPECT_EQ(statusBarUpdates(), 0U);
    RunLoop::runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(statusBarUpdates(), 1U);
    EXPECT_TRUE(KSLiquidDetectionManager::showStatusBarIcon());

    // The same state again is read and changes nothing.
    SimulatedLiquidSensor::sharedInstance()->setState({.liquidDetected = true});
    RunLoop::runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("KSLiquidDetectionManager received notification "
                                     "com.orvane.ioam.accessory.vhi.stateChange")
                  .size(),
              1U)
        << "the repeated report is heard; the first came before the manager";
    // A default state is dry, so this is a real change and the count goes from 1 to 2.
    SimulatedLiquidSensor::sharedInstance()->setState({});
    RunLoop::runUntilIdle();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(KSLiquidDetectionManager::showStatusBarIcon());
    EXPECT_NE(manager->description().find("detected = NO"), std::string::npos);
}

// The wetness is the system-wide state of the accessory service's notification:
// any value but 0 is wet.
TEST_F(KSLiquidDetectionManagerTests, TheSystemWideStateSaysWhetherThePortIsWet) {
    const auto manager = KSShellServices::current().backlight().liquidDetectionManager();
    // Lets the first turn's notice go out while the port is dry, which brings the count to 1; the
    // 7 then makes it 2 and the 0 makes it 3.
    RunLoop::runUntilIdle();
    const auto center = SystemNotificationCenter::sharedInstance();
    const std::string name(LiquidSensor::kWetDryStateNotification);
    // The state is stored before the post, because the post carries only the name and the manager
    // takes the value from the stored state.
    center->setState(name, 7);
    center->post(name);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->isLiquidDetected());
    EXPECT_EQ(changes, 2) << "the first turn's notice, then the change";
    center->setState(name, 0);
    center->post(name);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isLiquidDetected());
    EXPECT_EQ(changes, 3);
}

TEST_F(KSLiquidDetectionManagerTests, ATabletNeverDetectsLiquid) {
    // Set before the manager is made. The capability from SetUp and the wet sensor both stay in
    // place, so the device class alone has to keep detection off.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    SimulatedLiquidSensor::sharedInstance()->setState({.liquidDetected = true});
    const auto manager = KSShellServices::current().backlight().liquidDetectionManager();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isDetectionEnabled());
    EXPECT_FALSE(manager->isLiquidDetected());
    EXPECT_FALSE(KSLiquidDetectionManager::showStatusBarIcon());
    // Not even the first turn's notice is sent when detection is off.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("KSLiquidDetectionManager is not supported on this device."));
}

} // namespace
