/*
 * Drives the backlight controller through dimming, fading and locking on simulated time. A test
 * moves the run loop's clock to just before or just after a deadline, then reads the outcome from
 * the controller, from the shared user event timer it arms, or from the factor requests recorded
 * in the shared history. Other tests feed in proximity, pocket states or defaults and watch the
 * power assertion or the motion effects follow. User events and pocket states take effect once the
 * run loop has run, so it is drained before the result is read.
 */
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightControllerTestApi.h"
#include "base/KSShellServices.h"

#include "backlight/KSBacklightFactor.h"
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"
#include "backlight/tests/KSBacklightTesting.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrineservices/KSSAutolockTimer.h"
#include "motion/CMPocketStateManager.h"
#include "power/PowerAssertions.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSUserEventTimer.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKStoreDemoMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using KSBacklightTesting::factorRequests;

// A phone with pocket state at start-up: the screen lit and the idle timer
// allowed, the user last active now.
class KSBacklightIdleCycleTests : public ::testing::Test {
protected:
    // The order matters: the device profile is set before anything here asks for the shell's
    // services, the start-up transition is announced before it is noted as begun, and the screen
    // is lit before the idle timer is allowed.
    void SetUp() override {
        DeviceProfile device;
        device.capabilities = Value({{"pocket-state", true}});
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        // Boot is complete and start-up has reached the first screen: the UI may lock.
        KSWorkspaceNoteSystemBootComplete();
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        KSShellServices::current().lock().lockScreenManager()->noteStartupTransitionDidBegin();
        // The telephony manager the lock manager made has announced its calls long before.
        RunLoop::runUntilIdle();
        controller = KSShellServices::current().backlight().backlightController();
        controller->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceBoot);
        controller->startAllowingIdleTimer();
        RunLoop::runUntilIdle();
        // Turning the screen on may leave requests in the history. Tests compare factorRequests()
        // as a whole list, so a leftover entry would make them fail.
        RWSHistory::sharedInstance()->removeAllRecords();
    }

    static std::shared_ptr<RWSUserEventTimer> timer() { return RWSUserEventTimer::sharedInstance(); }

    std::shared_ptr<KSBacklightController> controller;
};

TEST_F(KSBacklightIdleCycleTests, IdleDimsThenAutoLockFadesOutAndLocks) {
    const auto system = SystemNotificationCenter::sharedInstance();
    const int autoLock = system->registerCheck(KSSAutolockTimerExternalChangeNotification);
    // Uses up the state left by registering, so that the later checks answer for posts made since.
    system->check(autoLock);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::IdleSinceLastUserEvent);
    EXPECT_DOUBLE_EQ(timer()->interval(), 40.0);

    RunLoop::advance(39.9);
    EXPECT_FALSE(controller->screenIsDim());
    RunLoop::advance(0.2);
    EXPECT_TRUE(controller->screenIsDim());
    // The comparison is exact, and the 0.05 here is a float widened to double. A plain double 0.05
    // would not be equal to it.
    EXPECT_EQ(factorRequests(), (std::vector<std::pair<double, double>>{{0.05f, 0.5}}));

    RunLoop::advance(19.8);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_FALSE(system->check(autoLock));
    RunLoop::advance(0.3);
    EXPECT_TRUE(system->check(autoLock)) << "the shell's own timer locks: others are told";
    EXPECT_EQ(system->getState(autoLock), 0u) << "the normal auto-lock";
    system->cancel(autoLock);
    EXPECT_FALSE(controller->screenIsOn());
    RunLoop::advance(0.6);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_EQ(factorRequests(), (std::vector<std::pair<double, double>>{{0.05f, 0.5}, {0.0, 0.5}}));
    EXPECT_TRUE(KSScreenIsBlanked());
}

// The timed cases outside store demo mode fit one rule: the dim is the later of two thirds of the
// lock time and 20 s before it. For 30 s that is 20 against 10, so 20; for 120 s it is 80 against
// 100, so 100. A preference of 0 or none gives a 60 s lock, and above 3600 both times are -1, as
// they are with dontLockEver. In store demo mode dim and lock fall together.
TEST_F(KSBacklightIdleCycleTests, TheAutoLockPreferenceGivesTheDimAndLockTimes) {
    const struct {
        std::optional<double> preference;
        bool storeDemo;
        bool dontLockEver;
        float dim;
        float lock;
    } cases[] = {
        {60, false, false, 40, 60},       {30, false, false, 20, 30},   {120, false, false, 100, 120},
        {3600, false, false, 3580, 3600}, {3601, false, false, -1, -1}, {7200, false, false, -1, -1},
        {0, false, false, 40, 60},        {120, true, false, 120, 120}, {std::nullopt, false, false, 40, 60},
        {120, false, true, -1, -1},
    };
    // Every round writes all three settings, including those that are off, so that no case
    // inherits a flag from the one before.
    for (const auto& c : cases) {
        PWProfileConnection::sharedConnection()->setEffectiveAutoLockTime(c.preference);
        TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(c.storeDemo);
        UserDefaults::forDomain(std::string(KSDefaultsDomain))
            ->setObjectForKey(c.dontLockEver, "dontLockEver");
        controller->autoLockPrefsChanged();
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->autoDimTime(), c.dim) << c.preference.value_or(-9) << " demo " << c.storeDemo;
        EXPECT_EQ(controller->autoLockTime(), c.lock) << c.preference.value_or(-9) << " demo " << c.storeDemo;
    }
    TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(false);
}

// Input 1.1 s after the dim doubles the 60 s lock time to 120 s, which puts the dim at 100 s.
// Input 2.6 s after it comes too late, and the interval is 40 s as before.
TEST_F(KSBacklightIdleCycleTests, InputRightAfterTheDimDoublesTheNextDurations) {
    struct Case {
        double wait;
        double interval;
    };
    for (const Case& c : {Case{1.0, 100.0}, Case{2.5, 40.0}}) {
        RunLoop::advance(3.0);
        // A touch 3 s into the round starts the count again. In the second round it also ends the
        // doubled durations, or the screen would not be dim 40.1 s later.
        controller->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceTouch);
        RunLoop::advance(40.1);
        ASSERT_TRUE(controller->screenIsDim());
        RunLoop::advance(c.wait);
        timer()->noteUserEvent();
        RunLoop::runUntilIdle();
        EXPECT_FALSE(controller->screenIsDim()) << c.wait;
        EXPECT_DOUBLE_EQ(timer()->interval(), c.interval) << c.wait;
    }
}

// Reasons are not counted: the same one is set twice, and a single removal arms the timer again.
TEST_F(KSBacklightIdleCycleTests, DisabledReasonsHoldTheIdleTimerOff) {
    controller->setIdleTimerDisabledForReason(true, "Call");
    controller->setIdleTimerDisabledForReason(true, "Call");
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Off);
    RunLoop::advance(100);
    EXPECT_FALSE(controller->screenIsDim());
    controller->setIdleTimerDisabledForReason(false, "Call");
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::IdleSinceLastUserEvent);
    // The timer counts from the last user event, now 100 s back and past the 40 s dim time. It is
    // due at once, so draining the run loop is enough.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->screenIsDim()) << "the user was idle all along";
}

// A reset from touch is refused as a whole in the dark: it neither lights the screen nor arms the
// timer. resetIdleTimer alone does arm it, and the proximity source gets past the refusal.
TEST_F(KSBacklightIdleCycleTests, ADarkScreenLightsOnlyForProx) {
    controller->setBacklightFactor(0, KSBacklightChangeSourceLockButton);
    timer()->resetWithModeInterval(0, 0);
    controller->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceTouch);
    EXPECT_FALSE(controller->screenIsOn());
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Off) << "a refused reset does not re-arm";
    controller->resetIdleTimer();
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::IdleSinceLastUserEvent);
    controller->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProx);
    EXPECT_TRUE(controller->screenIsOn());
}

// One notification may undim the screen; the next may not until a user event has come in. The
// screen is dimmed again before each attempt, as there would otherwise be nothing to undim.
TEST_F(KSBacklightIdleCycleTests, ASecondNotificationWaitsForTheUser) {
    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    KSBacklightControllerTestApi::undimFromSource(*controller, KSBacklightChangeSourceNotification);
    EXPECT_FALSE(controller->screenIsDim());
    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    KSBacklightControllerTestApi::undimFromSource(*controller, KSBacklightChangeSourceNotification);
    EXPECT_TRUE(controller->screenIsDim());
    timer()->noteUserEvent();
    RunLoop::runUntilIdle();
    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    KSBacklightControllerTestApi::undimFromSource(*controller, KSBacklightChangeSourceNotification);
    EXPECT_FALSE(controller->screenIsDim());
}

TEST_F(KSBacklightIdleCycleTests, SpuriousUndimmingHoldsBackAllButTheUsersHands) {
    // Stays in force for the rest of the test, until the object goes out of scope.
    KSSpuriousScreenUndimmingAssertion darkBoot("darkboot");
    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    controller->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceNotification);
    EXPECT_FALSE(controller->screenIsDim()) << "a lit screen may still come to full brightness";

    controller->setBacklightFactor(0, KSBacklightChangeSourceLockButton);
    controller->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProx);
    EXPECT_TRUE(controller->screenIsOn()) << "prox always may";
    controller->setBacklightFactor(0, KSBacklightChangeSourceLockButton);
    EXPECT_FALSE(controller->shouldTurnOnScreenForBacklightSource(KSBacklightChangeSourceKestrineRequest));
    EXPECT_TRUE(controller->shouldTurnOnScreenForBacklightSource(KSBacklightChangeSourceLockButton));
}

// Covering the sensor stops the idle timer at once, but the screen goes dark after a delay that
// lies between 0.4 and 0.6 s.
TEST_F(KSBacklightIdleCycleTests, ProxCoveredBrieflyNeverDarkensTheScreen) {
    controller->setBacklightFactorToZeroForProx();
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Off);
    RunLoop::advance(0.4);
    controller->restoreBacklightFactorForProx();
    // Runs well past the moment the darkening was due. The empty request list shows that it was
    // called off, not carried out and then undone.
    RunLoop::advance(1.0);
    EXPECT_TRUE(controller->screenIsOn());
    EXPECT_TRUE(factorRequests().empty());

    controller->setBacklightFactorToZeroForProx();
    RunLoop::advance(0.6);
    EXPECT_FALSE(controller->screenIsOn());
}

TEST_F(KSBacklightIdleCycleTests, AScreenLitDuringTheLockFadeIsNotLocked) {
    // The lock is due when the fade ends. Lighting the screen in between has to call it off, or
    // the UI would lock right after a press of the home button.
    controller->startFadeOutAnimationFromLockSource(KSLockSource::LockButton);
    controller->setBacklightFactor(1.0f, KSBacklightChangeSourceHomeButton);
    RunLoop::advance(1.0);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST_F(KSBacklightIdleCycleTests, AnAnimationToTheCurrentFactorOnlyCompletes) {
    int changes = 0;
    auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSBacklightLevelChangedNotification), nullptr, nullptr,
        [&](const Notification&) { ++changes; });
    bool completed = false;
    // SetUp left the screen fully lit, so nothing has to change. The completion still runs, and
    // before the call returns: the flag is read without running the loop.
    controller->animateBacklightToFactor(1.0f, 0.5, KSBacklightChangeSourceTouch, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(changes, 0);
    // The observer refers to a local counter and has to go before that does.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSBacklightIdleCycleTests, FaceDownOnATableTheLockComesAtAQuarterOfItsTime) {
    CMPocketStateManager::simulatePocketState(KSPocketStateMonitor::kPocketStateFaceDown);
    RunLoop::runUntilIdle();
    // 60 s becomes 15 s, dimming at two thirds of that.
    EXPECT_DOUBLE_EQ(timer()->interval(), 10.0);
    // The dim at 10 s is checked at 10.1 s, and the lock at 15.7 s: 15 s plus the half second
    // fade.
    RunLoop::advance(10.1);
    EXPECT_TRUE(controller->screenIsDim());
    RunLoop::advance(5.6);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST_F(KSBacklightIdleCycleTests, CoveringTheScreenWakesItUncoveringRestartsTheIdleTimer) {
    // Counts idle timer resets by the message logged for them, since setting the same interval
    // again would not show in the timer's mode or interval.
    const auto resets = [] {
        return TestEnvironment::logs().recordsContaining("Setting next idle duration").size();
    };
    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    const std::size_t before = resets();
    CMPocketStateManager::simulatePocketState(1);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->screenIsDim());
    EXPECT_EQ(resets(), before + 1);

    // Both states cover the screen: nothing changes.
    CMPocketStateManager::simulatePocketState(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(resets(), before + 1);

    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    CMPocketStateManager::simulatePocketState(2);
    RunLoop::runUntilIdle();
    EXPECT_EQ(resets(), before + 2);
    EXPECT_TRUE(controller->screenIsDim()) << "uncovering restarts the timer without waking the screen";
}

// State 1 wakes a dimmed screen in the test before. Here it leaves the screen dim, because the UI
// was locked first.
TEST_F(KSBacklightIdleCycleTests, WhileTheUIIsLockedTheLockScreenHandlesThePocket) {
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::runUntilIdle();
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    controller->setBacklightFactor(0.05f, KSBacklightChangeSourceIdleTimer);
    CMPocketStateManager::simulatePocketState(1);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->screenIsDim());
}

TEST_F(KSBacklightIdleCycleTests, IdleSleepWaitsWhileTheScreenIsLitAndAMomentAfterItGoesDark) {
    const auto held = [] {
        const auto names = PowerAssertions::sharedInstance()->heldAssertionNames();
        return std::count(names.begin(), names.end(), "com.orvane.kestrine.idle") > 0;
    };
    EXPECT_TRUE(held()) << "the lit screen holds idle sleep off";

    // The hold outlasts the lit screen by one second: still there at 0.9 s, gone at 1.1 s.
    controller->setBacklightFactor(0, KSBacklightChangeSourceLockButton);
    RunLoop::advance(0.9);
    EXPECT_TRUE(held());
    RunLoop::advance(0.2);
    EXPECT_FALSE(held()) << "a second after the screen went dark the device may sleep";

    // Lit again before the second is up, the screen keeps idle sleep off.
    controller->setBacklightFactor(1, KSBacklightChangeSourceHomeButton);
    controller->setBacklightFactor(0, KSBacklightChangeSourceLockButton);
    RunLoop::advance(0.5);
    // Lighting the screen half a second into the wait must cancel the pending release. The 2 s
    // that follow run past the moment it was due, so a forgotten release would show.
    controller->setBacklightFactor(1, KSBacklightChangeSourceHomeButton);
    RunLoop::advance(2);
    EXPECT_TRUE(held());
}

TEST_F(KSBacklightIdleCycleTests, MotionEffectsRestWhileTheScreenIsDarkAndRecentreWhenItLights) {
    const auto effects = TKMotionEffects::sharedInstance();
    controller->animateBacklightToFactor(0, 0.5, KSBacklightChangeSourceLockButton, nullptr);
    EXPECT_FALSE(effects->isSuspended()) << "only once the fade is over";
    RunLoop::advance(0.6);
    EXPECT_TRUE(effects->isSuspendedForReason("KSSuspendMotionEffectsBecauseDisplayIsOff"));

    const int recentred = effects->recenterCount();
    controller->setBacklightFactor(1, KSBacklightChangeSourceHomeButton);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(effects->isSuspended());
    EXPECT_EQ(effects->recenterCount(), recentred + 1);
}

TEST_F(KSBacklightIdleCycleTests, BacklightLoggingAddsTheCallStackToEachAnimation) {
    const auto stacks = [] {
        return TestEnvironment::logs().recordsContaining("animateBacklightToFactor bt: ").size();
    };
    controller->setBacklightFactor(0.5f, KSBacklightChangeSourceProgrammatic);
    EXPECT_EQ(stacks(), 0u);

    UserDefaults::forDomain(std::string(KSDefaultsDomain))->setObjectForKey(true, "backlightLoggingEnabled");
    controller->reloadDefaults();
    // A new factor, since a call with the current 0.5 would just complete without an animation.
    controller->setBacklightFactor(0.6f, KSBacklightChangeSourceProgrammatic);
    ASSERT_EQ(stacks(), 1u);
    EXPECT_NE(
        TestEnvironment::logs().recordsContaining("animateBacklightToFactor bt: ")[0].message.find('\n'),
        std::string::npos);
}

TEST(KSBacklightChangeSource, NamesAndPhysicalSources) {
    EXPECT_EQ(KSBacklightChangeSourceDescription(0), "invalid");
    EXPECT_EQ(KSBacklightChangeSourceDescription(13), "prox");
    EXPECT_EQ(KSBacklightChangeSourceDescription(28), "unknown user event");
    EXPECT_FALSE(KSBacklightChangeSourceDescription(29).has_value());
    EXPECT_FALSE(KSBacklightChangeSourceDescription(-1).has_value());
    // The loop runs from -1 to 29, one step outside the named sources at both ends, so an unnamed
    // number that passed as physical would turn up in the list.
    std::vector<KSBacklightChangeSource> physical;
    for (KSBacklightChangeSource source = -1; source <= 29; ++source) {
        if (KSBacklightChangeSourceIsPhysical(source)) {
            physical.push_back(source);
        }
    }
    EXPECT_EQ(physical, (std::vector<KSBacklightChangeSource>{2, 3, 4, 5, 6, 7, 9, 11, 13, 16, 20}));
}

} // namespace
