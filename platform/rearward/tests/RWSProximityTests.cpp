/*
 * Switches proximity detection on and off, moves a simulated object near and far, and checks what
 * the shell and an application client get to hear. The fixture registers for the proximity
 * notification and appends the state of each post to a list, which the tests compare with the
 * expected run of ones and zeros. The helpers drain the run loop after each step, because the
 * handler runs on the main queue and would otherwise not have run when the next step begins.
 */
#include "rearward/RWSHIDServicesProximity.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSProximitySensor.h"

#include "welkin/WKSystemApp.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class RWSProximityTests : public testing::Test {
protected:
    void SetUp() override {
        sensor = RWSProximitySensor::sharedInstance();
        // As the shell's proximity observer does: the state of each post, on the main queue.
        SystemNotificationCenter::sharedInstance()->registerDispatch(
            std::string(kRWSHIDServicesProximityChangedNotification), DispatchQueue::main(),
            [this](int token) {
                // The state is read when the handler runs, not when the post is made, so two
                // changes without a drain between them could both be read as the later one.
                states.push_back(SystemNotificationCenter::sharedInstance()->getState(token));
            });
    }

    // Sets what the sensor physically sees, whether or not detection is on.
    void objectNear(bool near) {
        sensor->setObjectWithinProximity(near);
        RunLoop::runUntilIdle();
    }

    void detectionMode(int mode) {
        RWSHIDServicesRequestProximityDetectionMode(mode);
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<RWSProximitySensor> sensor;
    std::vector<std::uint64_t> states;
};

// The first near object falls before detection is on and leaves no state. With mode 3 on, near,
// far and near give 1, 0, 1, and switching to mode 0 adds the last 0.
TEST_F(RWSProximityTests, NearAndFarAreReportedOnlyWhileDetectionIsOn) {
    objectNear(true);
    EXPECT_TRUE(states.empty());
    EXPECT_FALSE(RWSHIDServicesProximityDetectionActive());

    detectionMode(3);
    EXPECT_TRUE(RWSHIDServicesProximityDetectionActive());
    objectNear(true);
    objectNear(false);
    objectNear(true);
    // Switching detection off with an object near reports it gone.
    detectionMode(0);
    EXPECT_EQ(states, (std::vector<std::uint64_t>{1, 0, 1, 0}));
    // What the sensor sees and what it reports are kept apart: the object is still there after
    // detection ends, but it is no longer reported.
    EXPECT_TRUE(sensor->isObjectWithinProximity());
    EXPECT_FALSE(sensor->isReportingObjectNear());
}

TEST_F(RWSProximityTests, AnApplicationClientGetsTheEventsAndTheShellTheNotification) {
    detectionMode(3);
    RWSHIDServicesSetProximityEventsClient(std::string("com.orvane.test.phone"));
    objectNear(true);
    // The client goes back to the shell before the object leaves, so only the near event is
    // recorded as delivered to the application, while the notification states hold both changes.
    RWSHIDServicesSetProximityEventsClient(WKSystemAppBundleID());
    objectNear(false);
    EXPECT_EQ(states, (std::vector<std::uint64_t>{1, 0}));
    const std::vector<RWSHistoryRecord> delivered =
        RWSHistory::sharedInstance()->recordsForRequest("proximityEventDelivered");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].arguments, (Value{{"client", "com.orvane.test.phone"}, {"near", true}}));
}

TEST_F(RWSProximityTests, ANegativeModeIsRefusedAndCalibrationResetsAreCounted) {
    detectionMode(3);
    // A refused mode must leave the mode in force untouched, so 3 is still expected below.
    detectionMode(-1);
    EXPECT_EQ(sensor->detectionMode(), 3);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing proximity detection mode -1").size(), 1u);
    RWSHIDServicesResetProximityCalibration();
    RWSHIDServicesResetProximityCalibration();
    EXPECT_EQ(sensor->calibrationResetCount(), 2);
}

} // namespace
