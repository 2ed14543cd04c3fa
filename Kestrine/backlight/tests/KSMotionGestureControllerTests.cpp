/*
 * Drives the raise-gesture controller and the pocket-state monitor through simulated motion input
 * and checks what their observers hear. Input goes in through the static simulate calls, the run
 * loop is then drained, and the observers' own records are compared with exact values. The
 * controller and, in one test, the monitor come from the shell services, so the tests use the
 * objects the shell itself would hand out. The pocket tests must set the device's capability
 * first, because the monitor's behaviour depends on it.
 */
#include "backlight/KSMotionGestureController.h"
#include "backlight/KSPocketStateMonitor.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "motion/CMGestureManager.h"
#include "motion/CMPocketStateManager.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class CountingObserver final : public KSMotionGestureObserver {
public:
    void didReceiveRaiseGesture() override { ++raises; }
    int raises = 0;
};

// Draining the run loop before returning lets each test read the counters straight after the call.
void raise() {
    CMGestureManager::simulateGesture(CMGestureType::Raise);
    RunLoop::runUntilIdle();
}

TEST(KSMotionGestureController, TheHighestPriorityTakesTheRaise) {
    const auto controller = KSShellServices::current().backlight().motionGestureController();
    const auto list = std::make_shared<CountingObserver>();
    const auto otherList = std::make_shared<CountingObserver>();
    const auto banner = std::make_shared<CountingObserver>();
    controller->addGestureObserver(list);
    controller->addGestureObserver(otherList);
    // The two lists were added without a priority, which ranks them below 1, so the first raise
    // reaches the banner alone.
    controller->addGestureObserverWithPriority(banner, 1);
    raise();
    EXPECT_EQ(std::make_pair(list->raises, banner->raises), std::make_pair(0, 1));

    // Moving the banner to 0 registers it there alone: each observer hears one raise.
    controller->addGestureObserverWithPriority(banner, 0);
    raise();
    // Counts accumulate over the test: the banner has one raise from its time at priority 1 and
    // one from now, while each list has only the latter. Had the banner also stayed at 1, the
    // lists would still be at 0.
    EXPECT_EQ((std::vector<int>{list->raises, otherList->raises, banner->raises}),
              (std::vector<int>{1, 1, 2}));

    controller->removeGestureObserver(banner);
    raise();
    EXPECT_EQ((std::vector<int>{list->raises, otherList->raises, banner->raises}),
              (std::vector<int>{2, 2, 2}));
}

TEST(KSMotionGestureController, TheGestureManagerLivesWhileThereAreObservers) {
    const auto controller = KSShellServices::current().backlight().motionGestureController();
    const auto first = std::make_shared<CountingObserver>();
    const auto second = std::make_shared<CountingObserver>();
    controller->addGestureObserver(first);
    // Observers at different priorities share one gesture manager, so the live count is 1 and not
    // 2.
    controller->addGestureObserverWithPriority(second, 4);
    EXPECT_EQ(CMGestureManager::liveManagerCount(), 1u);
    controller->removeGestureObserver(first);
    // The default priority is empty now, but the observer at 4 is enough to keep the manager.
    EXPECT_TRUE(controller->hasGestureManager());
    controller->removeGestureObserver(second);
    EXPECT_FALSE(controller->hasGestureManager());
    // A live count of zero shows more than the controller letting go: nothing else keeps the
    // manager alive either.
    EXPECT_EQ(CMGestureManager::liveManagerCount(), 0u);
}

TEST(KSMotionGestureController, OnlyTheRaiseGestureIsDelivered) {
    const auto controller = KSShellServices::current().backlight().motionGestureController();
    const auto observer = std::make_shared<CountingObserver>();
    controller->addGestureObserver(observer);
    // The cast sends a gesture value other than Raise, which must be dropped without reaching the
    // observer.
    CMGestureManager::simulateGesture(static_cast<CMGestureType>(7));
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->raises, 0);
}

// Keeps the old and new state of each change in order, so a test can check that every change
// starts from the state where the last one ended.
class RecordingPocketObserver final : public KSPocketStateMonitorObserver {
public:
    void pocketStateMonitorPocketStateDidChangeFromTo(KSPocketStateMonitor&, std::int64_t oldState,
                                                      std::int64_t newState) override {
        changes.emplace_back(oldState, newState);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> changes;
};

void setPocketStateAvailable(bool available) {
    // The whole profile is replaced by a fresh one that sets just this capability, so nothing set
    // on an earlier profile carries over.
    DeviceProfile device;
    device.capabilities = Value({{"pocket-state", available}});
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

TEST(KSPocketStateMonitor, ObserversHearEachChangeOnce) {
    setPocketStateAvailable(true);
    const auto monitor = KSShellServices::current().backlight().pocketStateMonitor();
    const auto observer = std::make_shared<RecordingPocketObserver>();
    monitor->addObserver(observer);
    // Four reports make three changes, because the second 1 equals the state already held: 0 to 1,
    // 1 to 3, 3 to 2.
    for (CMPocketState state : {1, 1, 3, 2}) {
        CMPocketStateManager::simulatePocketState(state);
    }
    // Reports are not applied within the simulate call; until the run loop turns, the monitor
    // still answers with its initial 0.
    EXPECT_EQ(monitor->pocketState(), 0);
    RunLoop::runUntilIdle();
    EXPECT_EQ(monitor->pocketState(), 2);
    EXPECT_EQ(observer->changes,
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 3}, {3, 2}}));
}

TEST(KSPocketStateMonitor, WithoutPocketStateTheStateStaysZero) {
    setPocketStateAvailable(false);
    // This monitor is built by hand around its own state manager, with callouts on the main queue.
    const auto monitor = KSPocketStateMonitor::withCMPocketStateManagerCalloutQueue(
        std::make_shared<CMPocketStateManager>(), DispatchQueue::main());
    const auto observer = std::make_shared<RecordingPocketObserver>();
    monitor->addObserver(observer);
    CMPocketStateManager::simulatePocketState(1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(monitor->pocketState(), 0);
    EXPECT_TRUE(observer->changes.empty());
    // A monitor cannot be made without a state manager and a callout queue: the plain constructor
    // throws.
    EXPECT_THROW(KSPocketStateMonitor(), InternalInconsistencyException);
}

} // namespace
