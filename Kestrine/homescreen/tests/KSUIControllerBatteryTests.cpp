/*
 * Feeds power-source statuses to the shell's UI controller and checks what it derives from them:
 * the charge, the kind of power source, notifications, alerts, low-battery logs, and shutting down
 * or restarting. Some tests hand a status straight to updateBatteryState(), while others change
 * the simulated device through the shell and let the status find its own way. The controller
 * compares a status with what it knew before, so the order of updates within a test matters. Work
 * that follows an update later is reached by advancing the run loop's clock.
 */
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"

#include "power/DiagnosticReports.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "power/PowerAssertions.h"
#include "rearward/RWSHIDEventServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

// A power-source status on battery unless told otherwise.
Value status(std::int64_t current, std::int64_t maximum, bool external = false, bool charging = false) {
    // One flag fills both external keys, so a source that is connected but cannot charge has to
    // overwrite ExternalChargeCapable afterwards. Charging is separate: status(50, 100, true) is
    // plugged in but not charging.
    return Value{{"CurrentCapacity", Value(current)},
                 {"MaxCapacity", Value(maximum)},
                 {"ExternalConnected", Value(external)},
                 {"ExternalChargeCapable", Value(external)},
                 {"IsCharging", Value(charging)}};
}

// Counts the in-process posts of one notification.
struct PostCounter {
    // The observer writes through this, so the counter must stay at its address until the
    // destructor removes the observer.
    explicit PostCounter(const char* name)
        : token(NotificationCenter::defaultCenter()->addObserverForName(
              name, nullptr, nullptr, [this](const Notification& notification) {
                  ++count;
                  userInfo = notification.userInfo();
              })) {}
    ~PostCounter() { NotificationCenter::defaultCenter()->removeObserver(token); }
    // A copy would share the token, and its destructor would remove the observer the first counter
    // still relies on.
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;

    int count = 0;
    Value userInfo;
    // Declared last because members are initialised in order: the count and the user info exist
    // before the observer that writes to them is registered.
    std::shared_ptr<Object> token;
};

// A set-up phone on its home screen, unlocked.
class KSUIControllerBatteryTests : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        controller = KSShellServices::current().homeScreen().uiController();
    }

    // Ahead of the controller pointer, so that the pointer is released before the shell is torn
    // down.
    KSTestShell shell;
    std::shared_ptr<KSUIController> controller;
};

// The low-battery logs written so far, oldest first.
std::vector<std::string> lowBatteryLogs() {
    std::vector<std::string> logs;
    for (const auto& log : DiagnosticReports::sharedInstance()->problemLogs()) {
        if (log.name == "LowBatteryLog") {
            logs.push_back(log.contents);
        }
    }
    return logs;
}

// Keeps the system awake, so that the low-battery log has something to tell.
std::uint32_t holdAwake() {
    std::uint32_t identifier = 0;
    // The name, type and level given here are what the low-battery log test later searches for.
    // The assertion is not released by the helper; the identifier goes back to the caller.
    EXPECT_EQ(PowerAssertions::sharedInstance()->createWithProperties(
                  Value{{"AssertType", Value("PreventUserIdleSystemSleep")},
                        {"AssertLevel", Value(255)},
                        {"AssertName", Value("com.example.music.playback")}},
                  identifier),
              PowerAssertions::kSuccess);
    return identifier;
}

// The first three fields are the input and the rest is what the controller should report. charging
// and reportedCharging are kept apart because a battery that counts as full is not reported as
// charging.
struct CapacityCase {
    std::int64_t current;
    std::int64_t maximum;
    bool charging;
    float fraction;
    int percentage;
    bool fullyCharged;
    bool reportedCharging;
};

} // namespace

TEST_F(KSUIControllerBatteryTests, TheChargeIsAFractionRoundedUpToThePercentAndNearlyFullIsFull) {
    // 891 of 1000 is 89.1 percent and rounds up to 90. 9991 of 10000 is 99.91 percent, which shows
    // as 100 and already counts as full, so its charging flag is reported as false. A maximum of
    // zero cannot be divided by and yields a full battery, and 1200 of 1000 is held to 1.0. For 27
    // of 100, rounding 0.27F times 100 straight up in double precision would give 28, which the
    // last rows guard against.
    const CapacityCase cases[] = {
        {891, 1000, true, 0.891F, 90, false, true},
        {9991, 10000, true, 0.9991F, 100, true, false},
        {0, 0, false, 1.0F, 100, true, false},
        {5, 0, false, 1.0F, 100, true, false},
        {1200, 1000, false, 1.0F, 100, true, false},
        {50, 100, false, 0.5F, 50, false, false},
        // Whole percents whose fraction a float holds a hair too high.
        {27, 100, false, 0.27F, 27, false, false},
        {30, 100, false, 0.3F, 30, false, false},
        {54, 100, false, 0.54F, 54, false, false},
        {60, 100, false, 0.6F, 60, false, false},
    };
    for (const auto& battery : cases) {
        SCOPED_TRACE(std::to_string(battery.current) + " of " + std::to_string(battery.maximum));
        controller->updateBatteryState(status(battery.current, battery.maximum, true, battery.charging));
        EXPECT_FLOAT_EQ(controller->batteryCapacity(), battery.fraction);
        EXPECT_EQ(controller->batteryCapacityAsPercentage(), battery.percentage);
        EXPECT_EQ(controller->isFullyCharged(), battery.fullyCharged);
        EXPECT_EQ(controller->isBatteryCharging(), battery.reportedCharging);
    }
}

TEST_F(KSUIControllerBatteryTests, OnlyAChangeOfExternalPowerIsAnnouncedAndHiddenPowerIsNone) {
    PostCounter ac(KSUIACStatusChangedNotification);
    controller->updateBatteryState(status(50, 100));
    EXPECT_EQ(ac.count, 0) << "on battery as before";
    controller->updateBatteryState(status(50, 100, true, true));
    EXPECT_TRUE(controller->isOnAC());
    EXPECT_TRUE(controller->isConnectedToExternalChargingSource());
    EXPECT_EQ(ac.count, 1);
    EXPECT_EQ(ac.userInfo["CurrentCapacity"].integerValue(), 50) << "the status goes with it";
    // The charge moves from 50 to 51 but the external power stays, so nothing is posted. Pulling
    // the charger next is a change and brings the count to two.
    controller->updateBatteryState(status(51, 100, true, true));
    EXPECT_EQ(ac.count, 1);
    controller->updateBatteryState(status(51, 100));
    EXPECT_EQ(ac.count, 2);

    // Set while on battery. The plugged and charging status that follows must then look like no
    // change, so the count stays at two.
    KSShellServices::current().base().localDefaults()->powerDefaults()->setHideACPower(true);
    controller->updateBatteryState(status(51, 100, true, true));
    EXPECT_FALSE(controller->isOnAC());
    EXPECT_FALSE(controller->isBatteryCharging());
    EXPECT_EQ(ac.count, 2) << "a hidden charger changes nothing";
}

TEST_F(KSUIControllerBatteryTests, APowerSourceThatCannotChargeIsToldApart) {
    PostCounter notCharging(KSUIBatteryNotChargingStatusChangedNotification);
    Value weak = status(50, 100, true);
    weak.set("ExternalChargeCapable", Value(false));
    controller->updateBatteryState(weak);
    EXPECT_TRUE(controller->isConnectedToChargeIncapablePowerSource());
    EXPECT_EQ(notCharging.count, 1);
    // The same status again is no news. Leaving the state is, which is why the count reaches two
    // once the source is gone.
    controller->updateBatteryState(weak);
    EXPECT_EQ(notCharging.count, 1);
    controller->updateBatteryState(status(50, 100));
    EXPECT_FALSE(controller->isConnectedToChargeIncapablePowerSource());
    EXPECT_EQ(notCharging.count, 2);
}

TEST_F(KSUIControllerBatteryTests, AnUnsupportedChargerRaisesItsAlertUnlessTheUIIsLocked) {
    Value unsupported = status(50, 100);
    // The constant does not fit a signed 32-bit integer as a positive number. Narrowing it first
    // makes it -536870201, and widening keeps that sign; a direct conversion to 64 bits would give
    // 3758097095 instead.
    unsupported.set("AdapterInfo", Value(static_cast<std::int64_t>(static_cast<std::int32_t>(0xE00002C7U))));
    controller->updateBatteryState(unsupported);
    ASSERT_TRUE(controller->isConnectedToUnsupportedChargingAccessory());
    RunLoop::advance(1);
    const auto alert = std::dynamic_pointer_cast<KSDismissOnlyAlertItem>(
        KSShellServices::current().alerts().alertItemsController()->visibleAlertItem());
    ASSERT_TRUE(alert) << "the alert shows over the unlocked home screen";
    controller->updateBatteryState(status(50, 100));
    EXPECT_FALSE(controller->isConnectedToUnsupportedChargingAccessory());
    RunLoop::advance(1);
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem())
        << "and goes with the charger";

    shell.run("press lock");
    RunLoop::advance(1);
    // Without this the missing alert below would prove nothing about the lock. The accessory is
    // still recorded as unsupported; it is the alert alone that is withheld.
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    controller->updateBatteryState(unsupported);
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isConnectedToUnsupportedChargingAccessory());
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem())
        << "the locked screen only wakes";
}

TEST_F(KSUIControllerBatteryTests, ACriticalBatteryShutsDownOnBatteryAndRebootsOnExternalPower) {
    // The way down ends the process; the forked child shares the virtual clock.
    const auto endsTheProcess = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 3; };
    // Taken before the fork, so that each child inherits the assertion and its low-battery log has
    // something to list.
    holdAwake();
    for (const bool external : {false, true}) {
        SCOPED_TRACE(external ? "on external power" : "on battery");
        // The statement runs in a child process, so the critical status does not reach the
        // parent's controller and both turns start alike. Exit code 3 marks a child that outlived
        // the five seconds, and the predicate rejects it along with death by a signal. The pattern
        // is matched against the child's error output, where (.|\n)* lets it span lines while
        // keeping the messages in order.
        EXPECT_EXIT(
            {
                Value critical = status(1, 100, external, external);
                critical.set("AtCriticalLevel", Value(true));
                critical.set("Voltage", Value(3301));
                controller->updateBatteryState(critical);
                RunLoop::advance(5);
                std::_Exit(3);
            },
            endsTheProcess,
            // Each way down leaves its low-battery log behind first.
            external ? "Wrote the problem log LowBatteryLog(.|\n)*"
                       "Restarting immediately due to kIOPMPSAtCriticalLevelKey battery notification(.|\n)*"
                       "Reboot requested with context: (.|\\n)*BatteryAtCriticalLevel"
                     : "Wrote the problem log LowBatteryLog(.|\n)*"
                       "Shutting down immediately due to kIOPMPSAtCriticalLevelKey battery notification(.|\n)*"
                       "Shutdown requested for reason: BatteryAtCriticalLevel");
    }
}

// The device's battery running empty, off the charger, powers it off.
TEST_F(KSUIControllerBatteryTests, TheDevicesBatteryRunningEmptyShutsItDown) {
    const auto endsTheProcess = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 3; };
    holdAwake();
    // Here the critical state has to arise from the device's own charge instead of from a status
    // built by hand, so this also covers the path from the device to the controller.
    EXPECT_EXIT(
        {
            shell.perform("battery 0");
            RunLoop::advance(5);
            std::_Exit(3);
        },
        endsTheProcess,
        "Shutting down immediately due to kIOPMPSAtCriticalLevelKey battery notification(.|\n)*"
        "Shutdown requested for reason: BatteryAtCriticalLevel");
}

// At the low-battery mark the user set, on battery, a log tells what kept the
// device awake; not a percent away from it, nor while charging.
TEST_F(KSUIControllerBatteryTests, TheLowBatteryMarkWritesALogOfWhatKeptTheDeviceAwake) {
    // The mark is put at 30 percent before the first report, so that 31 lies just above it.
    ASSERT_TRUE(
        UserDefaults::forDomain(std::string(KSDefaultsDomain))->setObjectForKey(Value(30), "lowBatteryLevel"));
    holdAwake();
    Value report = status(31, 100);
    report.set("Voltage", Value(3712));
    controller->updateBatteryState(report);
    report = status(30, 100, true, true);
    report.set("Voltage", Value(3712));
    controller->updateBatteryState(report);
    EXPECT_TRUE(lowBatteryLogs().empty()) << "above the mark, then charging at it";

    // The charge is 30 as in the report before; what differs is that the charger is gone. The log
    // must therefore not depend on the percentage having just fallen.
    report = status(30, 100);
    report.set("Voltage", Value(3712));
    controller->updateBatteryState(report);
    const auto logs = lowBatteryLogs();
    // Fatal, because front() on an empty vector is undefined. A size of one also rules out a
    // second log for the same mark.
    ASSERT_EQ(logs.size(), 1U);
    const std::string& log = logs.front();
    EXPECT_TRUE(log.starts_with("{\"os_version\":\"")) << log;
    EXPECT_NE(log.find(",\"bug_type\":\"120\"}\nIncident Identifier: "), std::string::npos) << log;
    EXPECT_NE(log.find(": com.example.music.playback\tPreventUserIdleSystemSleep == 255"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Partial Charge: 1\nCapacity: 30\nVoltage: 3712 mV\n"), std::string::npos) << log;
}

TEST_F(KSUIControllerBatteryTests, TheDevicesChargerReachesTheBatteryState) {
    shell.perform("battery 40 --charging --plugged");
    // Gives the device's change time to reach the controller, which is not called directly here.
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isOnAC());
    EXPECT_TRUE(controller->isBatteryCharging());
    EXPECT_EQ(controller->batteryCapacityAsPercentage(), 40);
    shell.perform("power unplugged");
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isOnAC());
    EXPECT_FALSE(controller->isConnectedToExternalChargingSource());
}

// Plugging a charger in or pulling it out lights the dark lock screen
// without unlocking it; a closed cover that locks the device keeps it dark.
TEST_F(KSUIControllerBatteryTests, AChangeOfExternalPowerWakesTheLockScreenUnlessTheCoverHoldsItDark) {
    const auto backlight = KSShellServices::current().backlight().backlightController();
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // The order matters: the second turn needs the charger that the first one plugged in, or
    // unplugging would change nothing. Each turn presses lock again, because the previous change
    // left the screen lit.
    for (const char* change : {"power plugged", "power unplugged"}) {
        SCOPED_TRACE(change);
        shell.run("press lock");
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_FALSE(backlight->screenIsOn());
        shell.perform(change);
        RunLoop::advance(1);
        EXPECT_TRUE(backlight->screenIsOn());
        EXPECT_TRUE(manager->isUILocked());
    }

    // The loop ended unplugged with the lock screen lit. Pressing lock darkens it, and plugging in
    // below is again a real change of power, so the closed cover is what keeps the screen dark.
    shell.run("press lock");
    RunLoop::advance(1);
    ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->setCoverClosed(true));
    RunLoop::advance(1);
    shell.perform("power plugged");
    RunLoop::advance(1);
    EXPECT_FALSE(backlight->screenIsOn());
}
