/*
 * Drives the thermal controller through simulated hardware and checks what the rest of the shell
 * sees of it. Tests change the simulated sensor, store and post notification states or call the
 * controller directly, let the run loop deliver the change, and then read the controller, the
 * services it acts on, the running processes or the captured log. Three fixtures divide the work:
 * levels and blocking, CPU sampling with launched applications, and the overheating warning. Many
 * checks count log records, so the moment at which the log is cleared decides what a count means.
 */
#include "backlight/KSThermalController.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSThermalWarningAlertItem.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedThermalSensor.h"
#include "simulator/SimulatedWiFi.h"
#include "telephony/RadlTelephonyServer.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "power/ServiceEventLog.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWPlatform.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Tells a change of the blocked state apart from a mere change of level: going from raw 80 to 91
// raises the level from 3 to 4 but must leave the count alone.
class CountingObserver final : public KSThermalObserver {
public:
    void thermalBlockStatusChanged(KSThermalController&) override { ++changes; }
    int changes = 0;
};

class KSThermalControllerTests : public ::testing::Test {
protected:
    // The Wi-Fi and telephony managers are fetched and the run loop drained before the controller
    // starts listening, so work they queue is not mixed with its own. The log is cleared last,
    // which limits later counts to what the test itself causes.
    std::shared_ptr<KSThermalController> start() {
        KSShellServices::current().statusBar().wiFiManager();
        KSShellServices::current().telephony().telephonyManager();
        RunLoop::runUntilIdle();
        auto controller = KSShellServices::current().backlight().thermalController();
        controller->startListeningForThermalEvents();
        controller->addThermalObserver(observer);
        RunLoop::runUntilIdle();
        TestEnvironment::logs().clear();
        return controller;
    }
    // Drains the run loop after the change, so callers can check the controller on the next line
    // without waiting themselves.
    static void setRawLevel(std::int32_t level) {
        SimulatedThermalSensor::sharedInstance()->setState({.level = level});
        RunLoop::runUntilIdle();
    }
    // Counts records by substring. A message written to two logs counts twice, which is why some
    // checks expect 2 for a single action.
    static std::size_t logged(const std::string& text) {
        return TestEnvironment::logs().recordsContaining(text).size();
    }

    // GoogleTest builds a new fixture for each test, so the count starts at zero every time.
    std::shared_ptr<CountingObserver> observer = std::make_shared<CountingObserver>();
};

TEST_F(KSThermalControllerTests, TheRawLevelMapsToTheShellsLevelsWithTheColdStateBelowTheMildThreshold) {
    const auto controller = start();
    const auto center = SystemNotificationCenter::sharedInstance();
    // The simulated monitor's thresholds: 20 mild, 40 warn, 80 severe, 90 critical.
    const struct {
        // The values sit on both sides of each threshold (90 and 89, 80 and 79, 40 and 39, 20 and
        // 19), which pins the thresholds as inclusive: 80 is already severe, 79 is still warn.
        std::int32_t raw;
        // Counts only below the mild threshold. Raw 80 with cold 2 stays at 3 and raw 39 with cold
        // 1 stays at 1, while raw 5 with cold 1 gives -1. A cold state other than 1 or 2, such as
        // 7, leaves the level at 0.
        std::uint64_t cold;
        std::int64_t level;
        const char* name;
    } cases[] = {
        {95, 0, 4, "Critical"},   {90, 0, 4, "Critical"},
        {89, 0, 3, "Severe"},     {80, 2, 3, "Severe"},
        {79, 0, 2, "Warn"},       {40, 0, 2, "Warn"},
        {39, 1, 1, "Mild"},       {20, 0, 1, "Mild"},
        {19, 0, 0, "None"},       {5, 1, -1, "Moderately Cold"},
        {-3, 2, -2, "Very Cold"}, {0, 7, 0, "None"},
    };
    for (const auto& c : cases) {
        // Storing the state and announcing it are separate steps. Until the raw level is set as
        // well, the controller may see a mix of two cases, so the level is compared only after
        // both are in and the loop is idle.
        center->setState(ThermalSensor::kColdPressureName, c.cold);
        center->post(ThermalSensor::kColdPressureName);
        setRawLevel(c.raw);
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->level(), c.level) << c.raw << " cold " << c.cold;
        EXPECT_EQ(KSThermalLevelDescription(c.level), std::optional<std::string>(c.name));
    }
    // The described levels run from -2 to 4. The neighbours on either side have no text at all
    // rather than a placeholder.
    EXPECT_EQ(KSThermalLevelDescription(5), std::nullopt);
    EXPECT_EQ(KSThermalLevelDescription(-3), std::nullopt);
}

// Follows one block through its whole life: raw 80 starts it, 91 stays inside it and 50 ends it.
// Three level changes therefore produce two observer calls, one for each change of the blocked
// state.
TEST_F(KSThermalControllerTests, TheHotLevelsBlockTheDeviceWhichFallingBackUnblocksOnce) {
    const auto controller = start();
    const auto wifi = KSShellServices::current().statusBar().wiFiManager();
    // Wi-Fi has to be on beforehand, or there would be nothing for the block to switch off and
    // later restore.
    wifi->setWiFiEnabled(true);
    const auto security = KSShellServices::current().base().localDefaults()->securityDefaults();

    setRawLevel(80);
    EXPECT_EQ(controller->level(), 3);
    EXPECT_TRUE(controller->isThermalBlocked());
    EXPECT_TRUE(security->isBlockedForThermal()) << "the block is persisted";
    EXPECT_TRUE(KSDeviceLockOutController::sharedInstance()->isThermallyBlocked());
    EXPECT_FALSE(RadlTelephonyServer::sharedInstance()->registrationEnabled);
    EXPECT_FALSE(wifi->wiFiEnabled());
    // The earlier Wi-Fi state must be recorded before Wi-Fi is switched off. Recorded afterwards
    // it would read false, and the unblock would leave Wi-Fi off.
    EXPECT_TRUE(KSShellServices::current()
                    .base().localDefaults()
                    ->thermalDefaults()
                    ->wasConnectedToWiFiWhenBrickedForThermalConditions());
    EXPECT_EQ(observer->changes, 1);
    EXPECT_EQ(logged("Will toggle bricked state to: YES"), 2U) << "to the thermal and the status-bar logs";
    EXPECT_EQ(logged("ThermalUIAlertEnter"), 1U);
    EXPECT_EQ(logged("ThermalLevel,"), 0U) << "exactly the severe threshold is not an event";

    // Hotter still: the same block, an event, no observer call.
    setRawLevel(91);
    EXPECT_EQ(controller->level(), 4);
    EXPECT_EQ(logged("ThermalLevel,91"), 1U);
    const auto events = ServiceEventLog::sharedInstance()->recentEvents();
    // Stops the test here when there are no events, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (std::vector<std::string>{"ThermalLevel,91", "ThermalPressureLevel=91"}))
        << "each event carries the monitor's state";
    EXPECT_EQ(observer->changes, 1);

    // Raw 50 is still in the warn range, so the block ends as soon as the level drops below severe
    // and does not wait for a normal temperature.
    setRawLevel(50);
    EXPECT_EQ(controller->level(), 2);
    EXPECT_FALSE(controller->isThermalBlocked());
    EXPECT_FALSE(KSDeviceLockOutController::sharedInstance()->isThermallyBlocked());
    EXPECT_TRUE(RadlTelephonyServer::sharedInstance()->registrationEnabled);
    EXPECT_TRUE(wifi->wiFiEnabled()) << "Wi-Fi was on when the device was blocked";
    // The record is used up by the unblock. Left at true, it could switch Wi-Fi on after a later
    // block that began with Wi-Fi off.
    EXPECT_FALSE(KSShellServices::current()
                     .base().localDefaults()
                     ->thermalDefaults()
                     ->wasConnectedToWiFiWhenBrickedForThermalConditions());
    EXPECT_EQ(observer->changes, 2);
    EXPECT_EQ(logged("ThermalUIAlertExit"), 1U);
}

// The parts of a block are independent: failing to reach telephony must not keep Wi-Fi on or the
// device unblocked.
TEST_F(KSThermalControllerTests, WithoutATelephonyConnectionTheBlockIsLoggedAndStillTakesWiFiAndThePersistedState) {
    const auto controller = start();
    const auto wifi = KSShellServices::current().statusBar().wiFiManager();
    wifi->setWiFiEnabled(true);
    const auto server = RadlTelephonyServer::sharedInstance();
    server->connectionsFail = true;
    // The restart handler runs while connections already fail, so the manager has no working
    // connection when the block comes. The log is cleared after it to keep anything the restart
    // writes out of the count below.
    KSShellServices::current().telephony().telephonyManager()->KSTelephonyDaemonRestartHandler();
    TestEnvironment::logs().clear();

    setRawLevel(85);
    EXPECT_EQ(logged("Unable to change CT registration status. _TelephonyServerConnectionCreate() failed."), 2U)
        << "to the thermal and the status-bar logs";
    EXPECT_TRUE(server->registrationEnabled) << "nothing reached the server";
    EXPECT_TRUE(controller->isThermalBlocked());
    EXPECT_FALSE(wifi->wiFiEnabled());
    // The server is shared by the whole process, so the failure has to be switched off for the
    // tests that follow. The checks above are EXPECTs, which do not return, so a failed one still
    // reaches this line.
    server->connectionsFail = false;
}

// The counterpart of restoring Wi-Fi: the unblock puts back the state from before the block and
// does not simply switch Wi-Fi on.
TEST_F(KSThermalControllerTests, WiFiOffWhenBlockedStaysOffAfterwards) {
    const auto controller = start();
    const auto wifi = KSShellServices::current().statusBar().wiFiManager();
    wifi->setWiFiEnabled(false);
    setRawLevel(90);
    // Without a real block the last check would hold trivially, as Wi-Fi was off from the start.
    ASSERT_TRUE(controller->isThermalBlocked());
    setRawLevel(0);
    EXPECT_FALSE(controller->isThermalBlocked());
    EXPECT_FALSE(wifi->wiFiEnabled());
}

TEST_F(KSThermalControllerTests, ForcingTheLevelBlocksAndARemovedObserverHearsNothing) {
    const auto controller = start();
    // Bypasses the sensor. The block and the observer call are complete when setLevel returns, so
    // no run loop turn is needed before the checks.
    controller->setLevel(4);
    EXPECT_TRUE(controller->isThermalBlocked());
    EXPECT_EQ(observer->changes, 1);
    controller->removeThermalObserver(observer);
    // A null observer must do no harm: the next setLevel still completes the unblock.
    controller->addThermalObserver(nullptr);
    controller->setLevel(0);
    EXPECT_FALSE(controller->isThermalBlocked());
    EXPECT_EQ(observer->changes, 1);
}

TEST_F(KSThermalControllerTests, AnInternalInstallReadsTheSunlightStateOnlyAwayFromTheNormalLevel) {
    // Set before start(), so the controller already finds an internal install when it begins to
    // listen.
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const auto controller = start();
    // The flag is stored but not posted. It is the level change that follows which makes the
    // controller look at it, and only if the new level is not 0: raw 10 skips it, raw 45 reads it.
    SystemNotificationCenter::sharedInstance()->setState(ThermalSensor::kSunlightStateName, 1);
    setRawLevel(10);
    EXPECT_FALSE(controller->isInSunlight()) << "at level 0 the flag is not read";
    setRawLevel(45);
    EXPECT_TRUE(controller->isInSunlight());
    // The platform object is shared, so the setting must not leak into other tests.
    SWPlatform::sharedInstance()->setInternalInstall(false);
}

// A shell with the calculator behind the front-most application; the
// monitor at the severe threshold samples for 10 s.
class KSThermalSamplingTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        // The order matters: the calculator is launched first and is then covered by the second
        // application, which leaves it running in the background while `front` is front-most.
        activate("com.orvane.calculator");
        activate(front);
    }
    static void activate(const std::string& bundleIdentifier) {
        const auto application =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                bundleIdentifier);
        ASSERT_TRUE(application && KSTestLaunch(application));
        // Simulated time for the launch to finish before the next one begins or sampling starts.
        RunLoop::advance(10);
    }
    // Returns null when the application has no process, which is how the tests recognise that it
    // was ended.
    static std::shared_ptr<WKApplicationProcess> process(const std::string& bundleIdentifier) {
        const auto processes =
            WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier);
        return processes.empty() ? nullptr : processes.front();
    }
    static std::size_t logged(const std::string& text) {
        return TestEnvironment::logs().recordsContaining(text).size();
    }
    // Heats the device, lets `bundleIdentifier` use `seconds` of CPU during the window.
    void sample(const std::string& bundleIdentifier, double seconds) {
        // Clearing here makes every count after sample() cover this run alone.
        TestEnvironment::logs().clear();
        SimulatedThermalSensor::sharedInstance()->setState({.level = 80});
        RunLoop::runUntilIdle();
        ASSERT_EQ(logged("Starting CPU usage sampling."), 1U);
        // The CPU time is spent only after sampling is known to have started, so it falls inside
        // the window. The share is seconds over window length: 3.1 s in 10 s is 31%.
        process(bundleIdentifier)->useCPUTime(seconds);
        // Moves exactly to the end of the window, where the controller compares the usage and
        // picks what to end.
        RunLoop::advance(KSThermalController::kSamplingInterval);
    }

    KSTestShell shell;
    std::string front = "com.example.weatherly";
};

TEST_F(KSThermalSamplingTests, TheHottestApplicationAboveThirtyPercentIsEnded) {
    sample("com.orvane.calculator", 3.1);
    EXPECT_EQ(logged("Killing Calculator, which used 31.00% CPU over the past 10.0 seconds."), 1U);
    EXPECT_EQ(
        logged("for reason \"thermal\" (report: YES): %CPU:                31.00% (sampled for 10.0 s)"), 1U);
    // The decision is logged at once, but the process needs a little simulated time to go away.
    RunLoop::advance(1);
    EXPECT_EQ(process("com.orvane.calculator"), nullptr);
    EXPECT_NE(process(front), nullptr);
}

// The limit is exclusive: 3.0 s in 10 s is exactly 30%, so the calculator does not qualify
// although it used the most CPU, and the choice falls back to the front-most application.
TEST_F(KSThermalSamplingTests, AtThirtyPercentTheFrontMostApplicationIsEndedInstead) {
    sample("com.orvane.calculator", 3.0);
    EXPECT_EQ(logged("Killing topmost app Weatherly."), 1U);
    EXPECT_EQ(logged("for reason \"thermal\" (report: YES): Topmost application"), 1U);
    RunLoop::advance(1);
    EXPECT_EQ(process(front), nullptr);
    EXPECT_NE(process("com.orvane.calculator"), nullptr);
}

TEST_F(KSThermalSamplingTests, ThePhoneIsSparedAndTheConditionIsLookedAtAgainAfterThirtySeconds) {
    // Puts the phone in front as well as making it the hottest at 5 s, or 50%, so it would be the
    // choice by either rule and only its exemption keeps it alive.
    activate(std::string(KSApplicationController::kMobilePhoneBundleIdentifier));
    sample(std::string(KSApplicationController::kMobilePhoneBundleIdentifier), 5);
    EXPECT_EQ(logged("Keeping phone alive since we need him for emergency calls"), 1U);
    RunLoop::advance(1);
    EXPECT_NE(process(std::string(KSApplicationController::kMobilePhoneBundleIdentifier)), nullptr);
    EXPECT_EQ(logged("Thermal conditions changed."), 1U);
    // The simulated sensor still reads 80, so the recheck finds the severe level again and opens a
    // second window. That window is not waited out; only its start is counted.
    RunLoop::advance(KSThermalController::kRecheckInterval);
    EXPECT_EQ(logged("Thermal conditions changed."), 2U);
    EXPECT_EQ(logged("Starting CPU usage sampling."), 2U) << "still hot: a new run";
}

// Sets the sensor itself instead of using sample(), which would run the window to its end before
// the device could cool.
TEST_F(KSThermalSamplingTests, CoolingDuringTheWindowCancelsTheRun) {
    TestEnvironment::logs().clear();
    SimulatedThermalSensor::sharedInstance()->setState({.level = 85});
    RunLoop::runUntilIdle();
    // 9 s would be 90% of the window, far above the limit, so only the cancellation can save the
    // calculator.
    process("com.orvane.calculator")->useCPUTime(9);
    SimulatedThermalSensor::sharedInstance()->setState({.level = 10});
    RunLoop::runUntilIdle();
    EXPECT_EQ(logged("Canceling CPU usage sampling."), 1U);
    // Passes both the end of the window and the recheck delay, to show that no timer left from the
    // cancelled run acts later. "Killing" matches the messages for the hottest and for the topmost
    // application alike.
    RunLoop::advance(KSThermalController::kSamplingInterval + KSThermalController::kRecheckInterval);
    EXPECT_EQ(logged("Killing"), 0U);
    EXPECT_NE(process("com.orvane.calculator"), nullptr);
}

} // namespace

// A booted shell whose thermal monitor asks for the overheating warning.
class KSThermalWarningTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        TestEnvironment::logs().clear();
    }
    // A warning taken back is still fading out: let it go before the shell does.
    void TearDown() override { RunLoop::advance(2); }
    // The state carries the request, 1 to show and 0 to take back, and must be stored before the
    // post that makes the controller read it.
    static void signalWarning(bool show) {
        const auto center = SystemNotificationCenter::sharedInstance();
        center->setState(ThermalSensor::kWarningAlertName, show ? 1 : 0);
        center->post(ThermalSensor::kWarningAlertName);
        RunLoop::runUntilIdle();
    }
    // Gives the first warning item or null. It does not reveal duplicates, so the test that cares
    // about them counts the items itself.
    static std::shared_ptr<KSThermalWarningAlertItem> warning() {
        const auto items =
            KSShellServices::current().alerts().alertItemsController()->alertItemsOfClass<KSThermalWarningAlertItem>();
        return items.empty() ? nullptr : std::dynamic_pointer_cast<KSThermalWarningAlertItem>(items.front());
    }
    static std::size_t logged(const std::string& text) {
        return TestEnvironment::logs().recordsContaining(text).size();
    }
    // The answer the monitor gets to read: 0 after ignoring, 1 after cooling down.
    static std::uint64_t decision() {
        return SystemNotificationCenter::sharedInstance()->getState(ThermalSensor::kWarningDecisionName);
    }

    KSTestShell shell;
};

TEST_F(KSThermalWarningTests, TheMonitorShowsTheWarningOnceAndTakesItBack) {
    signalWarning(true);
    ASSERT_NE(warning(), nullptr);
    EXPECT_EQ(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem(), warning());
    EXPECT_EQ(logged("ThermalWarningUIDisplayed"), 1U);
    signalWarning(true);
    EXPECT_EQ(KSShellServices::current()
                  .alerts().alertItemsController()
                  ->alertItemsOfClass<KSThermalWarningAlertItem>()
                  .size(),
              1U)
        << "a warning waiting for its answer stays the one shown";
    EXPECT_EQ(logged("ThermalWarningUIDisplayed"), 1U);
    signalWarning(false);
    EXPECT_EQ(warning(), nullptr);
}

TEST_F(KSThermalWarningTests, AssertionsHoldTheWarningOffUntilTheirPortsDie) {
    const auto controller = KSShellServices::current().backlight().thermalController();
    signalWarning(true);
    ASSERT_NE(warning(), nullptr);
    // A null port can never die, so an assertion tied to it would have no end; it is refused.
    EXPECT_FALSE(controller->captureWarningSuppressionAssertionWithPortReason(SendRights::kNull, "none"));
    const std::uint32_t game = SendRights::insert();
    const std::uint32_t video = SendRights::insert();
    ASSERT_TRUE(controller->captureWarningSuppressionAssertionWithPortReason(game, "game"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(warning(), nullptr) << "a showing warning goes when an assertion is taken";
    // The same reason with another port is a second assertion. Holders are told apart by port, so
    // the death of one leaves the other in force.
    ASSERT_TRUE(controller->captureWarningSuppressionAssertionWithPortReason(video, "game"));

    signalWarning(true);
    EXPECT_EQ(warning(), nullptr);
    EXPECT_EQ(logged("ThermalWarningUISuppressed: game game"), 1U) << "each holder's reason";

    // The death of the port is the only release used here. The controller hears of it through the
    // run loop, so the loop must turn before the assertions are counted.
    SendRights::noteDead(game);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->warningSuppressionAssertions().size(), 1U);
    EXPECT_FALSE(SendRights::isValid(game)) << "the dead right is released";
    EXPECT_EQ(warning(), nullptr) << "a warning held off does not come back by itself";
    signalWarning(true);
    EXPECT_EQ(warning(), nullptr) << "the other holder still holds it off";

    SendRights::noteDead(video);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->warningSuppressionAssertions().empty());
    signalWarning(true);
    EXPECT_NE(warning(), nullptr);
}

TEST_F(KSThermalWarningTests, ThePreferenceHoldsTheWarningOff) {
    // Written after the shell has booted, so the preference has to take effect for a signal that
    // comes later, without a restart.
    UserDefaults::forDomain(std::string(KSDefaultsDomain))->setObjectForKey(true, "suppressThermalWarning");
    signalWarning(true);
    EXPECT_EQ(warning(), nullptr);
    EXPECT_EQ(logged("ThermalWarningUISuppressed: KSSuppressThermalWarning"), 1U);
}

TEST_F(KSThermalWarningTests, IgnoringTellsTheMonitorAndDoesNothingElse) {
    signalWarning(true);
    ASSERT_NE(warning(), nullptr);
    // 7 is neither answer. Starting from it proves that the 0 read below was written by the
    // dismissal and was not simply there already.
    SystemNotificationCenter::sharedInstance()->setState(ThermalSensor::kWarningDecisionName, 7);
    warning()->dismissAlertCooldown(KSThermalWarningAlertItem::kActionIgnore);
    RunLoop::runUntilIdle();
    EXPECT_EQ(decision(), 0U);
    EXPECT_EQ(logged("ThermalWarningUIAction: Ignore"), 1U);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_EQ(warning(), nullptr);
}

TEST_F(KSThermalWarningTests, CoolingDownLocksEndsTheApplicationsAndShowsTheWarningAgain) {
    const auto calculator =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.orvane.calculator");
    ASSERT_TRUE(calculator && KSTestLaunch(calculator));
    RunLoop::advance(10);
    // The process must exist now, or finding none after the cool-down would prove nothing.
    ASSERT_FALSE(
        WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.orvane.calculator").empty());
    signalWarning(true);
    // Kept so that the last check can compare identity: the same item returns, not a new one.
    const auto shown = warning();
    ASSERT_NE(shown, nullptr);
    shown->dismissAlertCooldown(KSThermalWarningAlertItem::kActionCoolDown);
    // Locking, ending applications and showing the warning again take simulated time, so draining
    // the loop would not be enough.
    RunLoop::advance(2);
    EXPECT_EQ(decision(), 1U);
    EXPECT_EQ(logged("ThermalWarningUIAction: CoolDown"), 1U);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(
        WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.orvane.calculator").empty());
    EXPECT_EQ(warning(), shown) << "the answered warning is shown again";
}
