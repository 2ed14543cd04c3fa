/*
 * Exercises the shared battery controller through its public calls, against a simulated power
 * source. The first test follows the internal battery, the second an accessory that connects,
 * changes and leaves, and the third the states the controller turns away. Changes are reported
 * asynchronously, so a test runs the run loop until idle before it looks at what arrived. A
 * connect call returns an empty result when it accepts the state and a value when it refuses it.
 */
#include "batterydevices/TQBatteryDeviceController.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A state the controller accepts as it stands, so the refusal test can spoil one field at a time.
TQBatteryDevice::State caseBattery(int percent, bool charging) {
    TQBatteryDevice::State state;
    state.identifier = "case";
    state.name = "Charging Case";
    state.powerSource = true;
    state.charging = charging;
    state.percentCharge = percent;
    return state;
}

} // namespace

TEST(TQBatteryDeviceControllerTests, TheInternalBatteryFollowsThePowerSource) {
    const auto controller = TQBatteryDeviceController::sharedInstance();
    const auto devices = controller->connectedDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0]->isInternal());
    EXPECT_TRUE(devices[0]->isPowerSource());
    EXPECT_EQ(devices[0]->percentCharge(), 100);

    SimulatedPowerSource::sharedInstance()->setState(PowerState{57, true, true, true});
    RunLoop::runUntilIdle();
    // The list is fetched again because the records in `devices` are not updated in place.
    const auto internal = controller->connectedDevices()[0];
    EXPECT_EQ(internal->percentCharge(), 57);
    EXPECT_TRUE(internal->isCharging());
    // A record handed out earlier keeps its values.
    EXPECT_EQ(devices[0]->percentCharge(), 100);
}

TEST(TQBatteryDeviceControllerTests, HandlersHearEachChangeOffTheCallersThreadUntilRemoved) {
    const auto controller = TQBatteryDeviceController::sharedInstance();
    std::vector<std::string> heard;
    bool onMainThread = false;
    controller->addDeviceChangeHandlerWithIdentifier(
        [&](const std::shared_ptr<const TQBatteryDevice>& device) {
            heard.push_back(device->identifier() + " " + std::to_string(device->percentCharge()));
            onMainThread = onMainThread || DispatchQueue::isMainThread();
        },
        "test");
    EXPECT_FALSE(controller->connectAccessoryDevice(caseBattery(40, false)));
    EXPECT_FALSE(controller->connectAccessoryDevice(caseBattery(40, false))); // no change, no report
    // Both the charge and the charging flag differ here, yet a single report is expected for the
    // call.
    EXPECT_FALSE(controller->connectAccessoryDevice(caseBattery(41, true)));
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"case 40", "case 41"}));
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(controller->connectedDevices().size(), 2u);

    // The handler holds references to this test's locals, so it has to be gone before they are.
    controller->removeDeviceChangeHandlerWithIdentifier("test");
    controller->disconnectAccessoryDeviceWithIdentifier("case");
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(controller->connectedDevices().size(), 1u);
}

TEST(TQBatteryDeviceControllerTests, AnAccessoryThatPosesAsTheDevicesOwnBatteryIsRefused) {
    const auto controller = TQBatteryDeviceController::sharedInstance();
    auto internal = caseBattery(40, false);
    internal.internal = true;
    auto unnamed = caseBattery(40, false);
    unnamed.identifier.clear();
    auto overfull = caseBattery(140, false);
    auto impostor = caseBattery(40, false);
    impostor.identifier = TQBatteryDeviceController::kInternalBatteryIdentifier;
    // Each state differs from an acceptable one in a single field, such as 140 percent, so a
    // failure points at that check.
    for (const auto& state : {internal, unnamed, overfull, impostor}) {
        EXPECT_TRUE(controller->connectAccessoryDevice(state).has_value()) << state.identifier;
    }
    EXPECT_EQ(controller->connectedDevices().size(), 1u);
    // Disconnecting by the internal identifier must leave the internal battery listed.
    controller->disconnectAccessoryDeviceWithIdentifier(
        TQBatteryDeviceController::kInternalBatteryIdentifier);
    EXPECT_EQ(controller->connectedDevices().size(), 1u);
}
