#include "base/KSShellServices.h"
#include "lock/KSLiftToWakeController.h"
#include "lock/KSLiftToWakeManager.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "cover/KSFoyerViewController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSBacklightChangeSource.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerEvent.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSIdleTimerDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "motion/CMWakeGestureManager.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kSleepToWakeUnlockTraceCode = 0x2B840330;

class RecordingLiftToWakeObserver final : public KSLiftToWakeObserver {
public:
    void liftToWakeControllerEnablementDidChange(KSLiftToWakeController&) override { ++enablementChanges; }
    void liftToWakeControllerDidObserveTransition(KSLiftToWakeController&, KSLiftToWakeTransition transition) override {
        transitions.push_back(transition);
    }
    int enablementChanges = 0;
    std::vector<KSLiftToWakeTransition> transitions;
};

void postBacklightChange(double oldFactor, double newFactor, KSBacklightChangeSource source) {
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightLevelChangedNotification), nullptr,
                                              Value({{std::string(KSBacklightOldFactorKey), oldFactor},
                                                     {std::string(KSBacklightNewFactorKey), newFactor},
                                                     {std::string(KSBacklightChangeSourceKey), source}}));
}

void deliverWakeGestureState(std::int64_t state) {
    EXPECT_TRUE(CMWakeGestureManager::simulateWakeGestureState(state));
    RunLoop::runUntilIdle();
}

void setLiftToWakeSwitch(bool on) {
    // As the settings application stores the switch.
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(on, "supportLiftToWake");
    RunLoop::runUntilIdle();
}

// A device with the wake gesture, and a controller of its own over it that
// starts with the screen off.
class KSLiftToWakeControllerTests : public testing::Test {
public:
    void SetUp() override {
        DeviceProfile device;
        device.capabilities = Value({{"lift-to-wake", true}});
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        controller = KSLiftToWakeController::withBacklightControllerIdleTimerDefaults(
            nullptr, KSShellServices::current().base().localDefaults()->idleTimerDefaults());
        ASSERT_TRUE(controller->isEnabled());
        controller->addObserver(observer);
        ASSERT_TRUE(controller->isObservingWakeGestureManager());
    }

    std::shared_ptr<KSLiftToWakeController> controller;
    std::shared_ptr<RecordingLiftToWakeObserver> observer = std::make_shared<RecordingLiftToWakeObserver>();
};

struct GestureCase {
    const char* name;
    bool screenOn;
    std::vector<std::int64_t> states;
    std::vector<KSLiftToWakeTransition> transitions;
};

TEST_F(KSLiftToWakeControllerTests, GestureStatesBecomeTransitionsByTheScreensState) {
    const GestureCase cases[] = {
        {"a raise in the dark wakes", false, {1}, {KSLiftToWakeTransitionSleepToWake}},
        {"a raise with the screen on is wake to wake", true, {1}, {KSLiftToWakeTransitionWakeToWake}},
        {"a put-down with the screen on sleeps", true, {1, 2}, {KSLiftToWakeTransitionWakeToWake,
                                                                KSLiftToWakeTransitionWakeToSleep}},
        {"a put-down after a put-down is ignored", true, {3, 2, 3}, {KSLiftToWakeTransitionWakeToSleep}},
        {"a put-down in the dark is ignored", false, {2}, {}},
        {"other states are not handled", true, {0, 7, -1}, {}},
    };
    for (const GestureCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        postBacklightChange(testCase.screenOn ? 0.0 : 1.0, testCase.screenOn ? 1.0 : 0.0,
                            KSBacklightChangeSourceHomeButton);
        ASSERT_EQ(controller->isScreenOn(), testCase.screenOn);
        observer->transitions.clear();
        for (const std::int64_t state : testCase.states) {
            deliverWakeGestureState(state);
        }
        EXPECT_EQ(observer->transitions, testCase.transitions);
        // The screen turning off forgets the last state.
        postBacklightChange(0.0, 1.0, KSBacklightChangeSourceHomeButton);
        postBacklightChange(1.0, 0.0, KSBacklightChangeSourceIdleTimer);
        EXPECT_EQ(controller->wakeGestureState(), 0);
    }
}

TEST_F(KSLiftToWakeControllerTests, ProximityBacklightChangesAreNotTheScreensOwn) {
    postBacklightChange(0.0, 1.0, KSBacklightChangeSourceProx);
    EXPECT_FALSE(controller->isScreenOn());
    postBacklightChange(0.0, 1.0, KSBacklightChangeSourceHomeButton);
    ASSERT_TRUE(controller->isScreenOn());
    postBacklightChange(1.0, 0.0, KSBacklightChangeSourceProx);
    EXPECT_TRUE(controller->isScreenOn());
    deliverWakeGestureState(1);
    EXPECT_EQ(observer->transitions, std::vector<KSLiftToWakeTransition>{KSLiftToWakeTransitionWakeToWake});
}

TEST_F(KSLiftToWakeControllerTests, TheSwitchStopsAndRestartsTheGestureUpdates) {
    setLiftToWakeSwitch(false);
    EXPECT_FALSE(controller->isEnabled());
    EXPECT_EQ(observer->enablementChanges, 1);
    EXPECT_FALSE(controller->isObservingWakeGestureManager());
    EXPECT_FALSE(CMWakeGestureManager::sharedManager()->isUpdating());
    EXPECT_FALSE(CMWakeGestureManager::simulateWakeGestureState(1));

    setLiftToWakeSwitch(true);
    EXPECT_EQ(observer->enablementChanges, 2);
    EXPECT_TRUE(controller->isObservingWakeGestureManager());
    deliverWakeGestureState(1);
    EXPECT_EQ(observer->transitions, std::vector<KSLiftToWakeTransition>{KSLiftToWakeTransitionSleepToWake});

    // With its last observer gone the controller stops listening.
    controller->removeObserver(observer.get());
    EXPECT_FALSE(controller->isObservingWakeGestureManager());
}

// The shell on the phone (which has the wake gesture), locked and dark.
class KSLiftToWakeInTheShellTests : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone").withCover(true)));
        manager = KSShellServices::current().lock().lockScreenManager();
        liftToWake = manager->liftToWakeManager();
        ASSERT_TRUE(liftToWake);
        ASSERT_TRUE(liftToWake->liftToWakeController()->isEnabled());
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(30);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_FALSE(backlight()->screenIsOn());
    }

    static std::shared_ptr<KSBacklightController> backlight() {
        return KSShellServices::current().backlight().backlightController();
    }

    void raise() {
        deliverWakeGestureState(CMWakeGestureManager::kStateWake);
        RunLoop::advance(1);
    }
    // Whether the screen is dark once a put-down's fade-out (0.5 s) would be
    // over. The cover's own idle timer after a lift-to-wake wake is longer.
    static bool putDownDarkens() {
        deliverWakeGestureState(CMWakeGestureManager::kStateSleep);
        RunLoop::advance(0.6);
        return !backlight()->screenIsOn();
    }

    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLiftToWakeManager> liftToWake;
};

TEST_F(KSLiftToWakeInTheShellTests, ARaiseLightsTheLockScreenAndAPutDownDarkensItAgain) {
    raise();
    EXPECT_TRUE(backlight()->screenIsOn());
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_TRUE(manager->isLockScreenVisible());
    EXPECT_TRUE(liftToWake->gestureWokeScreen());
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kSleepToWakeUnlockTraceCode), codes.end());

    EXPECT_TRUE(putDownDarkens());
    EXPECT_TRUE(manager->isUILocked());
    // Off the cover again, it takes no events.
    EXPECT_FALSE(liftToWake->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::SignificantUserInteraction)));
}

TEST_F(KSLiftToWakeInTheShellTests, TouchingTheCoverAfterARaiseKeepsTheScreenOnWhenPutDown) {
    raise();
    ASSERT_TRUE(backlight()->screenIsOn());
    manager->foyerViewController()->handleActionFromSender(
        KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction), nullptr);
    EXPECT_TRUE(liftToWake->significantUserInteractionOccuredSinceWake());
    EXPECT_FALSE(putDownDarkens());
}

TEST_F(KSLiftToWakeInTheShellTests, AScreenLitByTheHomeButtonStaysOnWhenPutDown) {
    backlight()->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceHomeButton);
    RunLoop::advance(1);
    ASSERT_TRUE(backlight()->screenIsOn());
    EXPECT_FALSE(liftToWake->gestureWokeScreen());
    raise();
    EXPECT_FALSE(putDownDarkens());
}

TEST_F(KSLiftToWakeInTheShellTests, NoTransitionActsWhileProximityDetectionIsOn) {
    RWSHIDServicesRequestProximityDetectionMode(1);
    raise();
    EXPECT_FALSE(backlight()->screenIsOn());
    RWSHIDServicesRequestProximityDetectionMode(0);
    raise();
    EXPECT_TRUE(backlight()->screenIsOn());
}

TEST_F(KSLiftToWakeInTheShellTests, NoTransitionActsWhileThePolicyRefusesLiftToWake) {
    // A device in lost mode stays dark when raised.
    manager->setInLostMode(true);
    raise();
    EXPECT_FALSE(backlight()->screenIsOn());
    EXPECT_FALSE(liftToWake->gestureWokeScreen());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Ignoring transition - policy aggregator denied with with reason: Device is in lost mode"));
    manager->setInLostMode(false);
    raise();
    EXPECT_TRUE(backlight()->screenIsOn());
}

TEST_F(KSLiftToWakeInTheShellTests, TheManagerTakesPartInTheCoverOnlyWhileLiftToWakeIsOn) {
    EXPECT_EQ(liftToWake->participantState(), KSFoyerParticipantState::Active);
    EXPECT_EQ(liftToWake->foyerIdentifier(), "KSLiftToWakeManager");
    setLiftToWakeSwitch(false);
    EXPECT_EQ(liftToWake->participantState(), KSFoyerParticipantState::Inactive);
    EXPECT_FALSE(CMWakeGestureManager::simulateWakeGestureState(1));
}

} // namespace
