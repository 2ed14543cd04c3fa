/*
 * Drives the low-battery alert through falling and rising battery levels and checks which alerts
 * stand, what they say, which buttons they offer and when a sound plays. Levels go in through a
 * static setter, so each report is judged against the one before it, and tests that loop over
 * cases first report 30 to start above both thresholds. Simulated devices, power sources and sync
 * states supply the conditions that the message and buttons depend on. The last tests follow the
 * low-battery log, from its contents to its place in the shutdown at the critical level.
 */
#include "alerts/KSLowPowerAlertItem.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSWirelessSyncState.h"
#include "core/Kestrine.h"
#include "homescreen/KSUIController.h"
#include "testsupport/KSTestShell.h"
#include "update/KSModelessSyncController.h"

#include "analytics/AnalyticsCounters.h"
#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "power/DiagnosticReports.h"
#include "power/PowerAssertions.h"
#include "power/PowerSaving.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include <vector>

namespace {

// The levels the low-battery alerts shown report, oldest first.
std::vector<std::uint32_t> shownLevels() {
    std::vector<std::uint32_t> levels;
    for (const auto& item :
         KSShellServices::current().alerts().alertItemsController()->alertItemsOfClass<KSLowPowerAlertItem>()) {
        // The static cast relies on the query above returning items of this class only.
        levels.push_back(std::static_pointer_cast<KSLowPowerAlertItem>(item)->talkLevel());
    }
    return levels;
}

void reportLevel(std::uint32_t level) {
    KSLowPowerAlertItem::setBatteryLevel(level);
    // Lets the work queued by the report finish, so that callers see the alerts as they stand
    // after it.
    RunLoop::runUntilIdle();
}

} // namespace

TEST(KSLowPowerAlertItemTests, TheThresholdsAreTheLowBatteryLevelAndItsHalf) {
    EXPECT_EQ(KSLowPowerAlertItem::upperThreshold(), 20U);
    EXPECT_EQ(KSLowPowerAlertItem::lowerThreshold(), 10U);
}

// Falling into a lower band replaces the alert shown by one that reports
// the band's threshold; rising only takes it down; moves within a band, and
// moves of one percent on a battery without a fine gauge, change nothing.
TEST(KSLowPowerAlertItemTests, AnAlertAtEachThresholdOnTheWayDown) {
    struct Step {
        std::uint32_t level;
        std::vector<std::uint32_t> shown;
    };
    // The level 15 appears twice with different results. Reached from 18 it stays in the upper
    // band and keeps the alert for 20; reached from 0 it is a rise, which removes the alert for 10
    // and raises none, although 15 is still below 20. Only after 30 does a fall to 19 raise the
    // alert for 20 again.
    const Step steps[] = {
        {25, {}}, {19, {20}}, {18, {20}}, {15, {20}}, {9, {10}}, {5, {10}}, {0, {10}}, {15, {}}, {30, {}},
        {19, {20}},
    };
    for (const Step& step : steps) {
        reportLevel(step.level);
        EXPECT_EQ(shownLevels(), step.shown) << "at " << step.level << "%";
    }
    const auto item = std::static_pointer_cast<KSLowPowerAlertItem>(
        KSShellServices::current().alerts().alertItemsController()->alertItemsOfClass<KSLowPowerAlertItem>().front());
    EXPECT_EQ(item->alertTitle(), "Low Battery");
    // The message names the threshold, 20, and not the level of 19 that was reported.
    EXPECT_NE(item->alertMessage().find("20"), std::string::npos) << item->alertMessage();
}

TEST(KSLowPowerAlertItemTests, AFirstLowReportWhileChargingRaisesNothing) {
    // The setter returns an error, so a false result means success. The charger is connected
    // before the level is reported, since the report is what could raise the alert.
    ASSERT_FALSE(SimulatedPowerSource::sharedInstance()->setState(
        {.batteryLevel = 15, .charging = true, .externalPowerConnected = true}));
    reportLevel(15);
    EXPECT_TRUE(shownLevels().empty());
}

namespace {

// A sync with a computer as the low-battery alert sees it.
class TestSync final : public KSWirelessSyncState {
public:
    bool syncing = false;
    bool automatic = false;
    bool wireless = false;
    int lowBatteryWarnings = 0;

    bool isSyncing() const override { return syncing; }
    // Automatic and wireless describe a running sync, so both answers are false while nothing is
    // syncing, whatever the fields hold.
    bool isAutoSyncing() const override { return syncing && automatic; }
    bool isWirelessSyncing() const override { return syncing && wireless; }
    void gotLowBatteryWarning() override { ++lowBatteryWarnings; }
};

// Replaces the whole profile, so capabilities from an earlier call don't linger. The product name
// and version are written last and win over any the caller passes; together with the build they
// make up "Handra 17.0 (17A123)", which the log tests expect.
void useDevice(Value::Dictionary capabilities) {
    DeviceProfile device;
    device.productName = "Handra";
    device.buildVersion = "17A123";
    capabilities["ProductName"] = Value("Handra");
    capabilities["ProductVersion"] = Value("17.0");
    device.capabilities = Value(std::move(capabilities));
    SimulatedDevice::sharedInstance()->setProfile(device);
}

// Lists the titles in display order and marks those with the cancel style, so that one comparison
// covers order, wording and style. The item's controller must have been prepared before.
std::vector<std::string> buttonTitles(KSAlertItem& item) {
    std::vector<std::string> titles;
    for (const auto& action : item.alertController()->actions()) {
        titles.push_back(action->title() + (action->style() == TKAlertActionStyle::Cancel ? " (cancel)" : ""));
    }
    return titles;
}

std::shared_ptr<TKAlertAction> buttonTitled(KSAlertItem& item, const std::string& title) {
    for (const auto& action : item.alertController()->actions()) {
        if (action->title() == title) {
            return action;
        }
    }
    // Null means that the alert offers no button with this title.
    return nullptr;
}

// The records build up over a test, so callers take a count beforehand and compare the difference.
std::size_t soundsPlayed() {
    return SystemSoundServices::sharedInstance()->playRecords().size();
}

} // namespace

TEST(KSLowPowerAlertItemTests, ARunningSyncIsToldAndTheMessageSaysWhatItMeansForIt) {
    struct Case {
        const char* name;
        bool syncing;
        bool automatic;
        bool wireless;
        bool wapi;
        const char* sentence;
    };
    const Case cases[] = {
        {"no sync", false, false, false, false, nullptr},
        {"a wired sync", true, false, false, false, "Syncing will continue once the device is charging"},
        {"a wireless sync", true, false, true, false,
         "Syncing over Wi-Fi will continue once the device is charging"},
        {"a wireless sync, WLAN", true, false, true, true,
         "Syncing over WLAN will continue once the device is charging"},
        {"an automatic wireless sync", true, true, true, false,
         "Automatic syncing over Wi-Fi will continue once the device is charging"},
        {"an automatic wireless sync, WLAN", true, true, true, true,
         "Automatic syncing over WLAN will continue once the device is charging"},
    };
    const auto sync = std::make_shared<TestSync>();
    // One sync object serves all the cases. Its fields are set anew in each, and its count of
    // warnings goes back to zero.
    KSShellServices::current().alerts().setWirelessSyncState(sync);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This capability decides whether the message says WLAN or Wi-Fi.
        useDevice({{"wapi", Value(c.wapi)}});
        sync->syncing = c.syncing;
        sync->automatic = c.automatic;
        sync->wireless = c.wireless;
        sync->lowBatteryWarnings = 0;

        // Leaves the low band, so that 19 is a fresh fall in every case. Without it the second
        // case would go from 19 to 19, cross no threshold and give the sync no warning.
        reportLevel(30);
        reportLevel(19);
        EXPECT_EQ(sync->lowBatteryWarnings, c.syncing ? 1 : 0);
        // A separate item for the threshold of 20 is enough to read the message, which depends on
        // the sync's state at this time.
        const KSLowPowerAlertItem item(20);
        const std::string levelText = Kestrine::formattedPercentStringForNumber(0.2) + " of battery remaining";
        // With no sync the message is the level text alone, without a full stop. Otherwise a full
        // stop and the sentence follow it.
        EXPECT_EQ(item.alertMessage(), c.sentence ? levelText + ". " + c.sentence : levelText);
    }
}

TEST(KSLowPowerAlertItemTests, TheSoundPlaysInACallAtTheLowerLevelAndAtBothWhereTheRegionAsks) {
    for (const bool region : {false, true}) {
        SCOPED_TRACE(region ? "region asks" : "no region");
        useDevice({{KSLowPowerAlertItem::kLowBatterySoundRegionCapability, Value(region)}});
        reportLevel(30);
        // Counted after the report of 30 and used for both checks, so the second expects the total
        // of both alerts: 1 at the level of 19, then 2 at the level of 9.
        const std::size_t before = soundsPlayed();
        reportLevel(19);
        EXPECT_EQ(soundsPlayed() - before, region ? 1U : 0U) << "at the upper level";
        reportLevel(9);
        EXPECT_EQ(soundsPlayed() - before, region ? 2U : 0U) << "at the lower level, out of a call";
    }
}

TEST(KSLowPowerAlertItemTests, LowPowerModeIsOfferedWhereTheDeviceHasItAndIsOff) {
    struct Case {
        const char* name;
        bool capable;
        std::int64_t mode;
        std::vector<std::string> buttons;
    };
    // Close has the cancel style only when it stands beside Low Power. As the single button it has
    // the default style.
    const Case cases[] = {
        {"capable, mode off", true, PowerSaving::kNormalMode, {"Low Power", "Close (cancel)"}},
        {"capable, already on", true, PowerSaving::kLowPowerMode, {"Close"}},
        {"not capable", false, PowerSaving::kNormalMode, {"Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice({{KSLowPowerAlertItem::kLowPowerModeCapability, Value(c.capable)}});
        // The mode has to be set before the item prepares its controller, since the choice of
        // buttons depends on it.
        ASSERT_FALSE(PowerSaving::sharedInstance()->setPowerMode(c.mode));
        const auto item = std::make_shared<KSLowPowerAlertItem>(20);
        item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
        EXPECT_EQ(buttonTitles(*item), c.buttons);
        const auto lockedItem = std::make_shared<KSLowPowerAlertItem>(20);
        // The first argument says that the device is locked, and even a capable device with the
        // mode off then gets no buttons.
        lockedItem->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(true, false);
        EXPECT_TRUE(buttonTitles(*lockedItem).empty()) << "no buttons when locked";
    }
}

TEST(KSLowPowerAlertItemTests, TheButtonsAreCountedAndTheLowPowerButtonTurnsTheModeOn) {
    useDevice({{KSLowPowerAlertItem::kLowPowerModeCapability, Value(true)}});
    const auto counters = AnalyticsCounters::sharedInstance();
    const auto item = std::make_shared<KSLowPowerAlertItem>(20);
    item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    // Performs the action through the controller, as a tap would, so that both the button's effect
    // and its counter are exercised.
    item->alertController()->_performAction(buttonTitled(*item, "Low Power"));
    EXPECT_EQ(PowerSaving::sharedInstance()->powerMode(), PowerSaving::kLowPowerMode);
    EXPECT_EQ(counters->valueForScalarKey(KSLowPowerAlertItem::kLowPowerModeActionKey), 1);
    EXPECT_EQ(counters->valueForScalarKey(KSLowPowerAlertItem::kCloseActionKey), 0);

    // A refused request is logged and the alert goes all the same.
    ASSERT_FALSE(PowerSaving::sharedInstance()->setPowerMode(PowerSaving::kNormalMode));
    // The refusal is set only after the mode went back to normal, so that it meets the button's
    // request and not the reset. The reset itself is needed because an alert made in low power
    // mode has no Low Power button to press.
    PowerSaving::sharedInstance()->setRefusal("no power saving today");
    const auto refused = std::make_shared<KSLowPowerAlertItem>(20);
    refused->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    refused->alertController()->_performAction(buttonTitled(*refused, "Low Power"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "KSLowPowerAlertItem: Unable to enable low power mode: no power saving today"));
    // The refused request leaves the mode as it was.
    EXPECT_EQ(PowerSaving::sharedInstance()->powerMode(), PowerSaving::kNormalMode);

    const auto closed = std::make_shared<KSLowPowerAlertItem>(20);
    closed->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    closed->alertController()->_performAction(buttonTitled(*closed, "Close"));
    EXPECT_EQ(counters->valueForScalarKey(KSLowPowerAlertItem::kCloseActionKey), 1);
    // Two presses, one granted and one refused: the counter records the press and not its success.
    EXPECT_EQ(counters->valueForScalarKey(KSLowPowerAlertItem::kLowPowerModeActionKey), 2);
}

TEST(KSLowPowerAlertItemTests, TheLowBatteryLogListsTheAssertionsAndTheBattery) {
    useDevice({{"InverseDeviceID", Value("7d1c94e2")}, {"hw.model", Value("HD80AP")}});
    const auto reports = DiagnosticReports::sharedInstance();
    // The same call is made again below once an assertion is held, so the assertion is the only
    // condition that differs.
    KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(1, 3400);
    EXPECT_TRUE(reports->problemLogs().empty()) << "nothing is written while no assertion is held";

    SWProcessTable::Process player;
    player.processName = "mediaplayerd";
    // The assertion is made for process 412, and the log shows a process by name, so the table
    // must know that number.
    SWProcessTable::sharedInstance()->addProcessWithPID(412, player);
    std::uint32_t identifier = 0;
    ASSERT_EQ(PowerAssertions::sharedInstance()->createWithPropertiesForProcess(
                  Value{{"AssertType", Value("PreventUserIdleSystemSleep")},
                        {"AssertLevel", Value(255)},
                        {"AssertName", Value("Playing audio")}},
                  412, identifier),
              PowerAssertions::kSuccess);
    // The log states how long an assertion has been held: 65 seconds appear as 1:05 in the line
    // expected below.
    RunLoop::advance(65);
    KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(1, 3400);
    const auto logs = reports->problemLogs();
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(logs[0].type, DiagnosticReports::ProblemType::LowBattery);
    EXPECT_EQ(logs[0].name, "LowBatteryLog");
    const std::string& contents = logs[0].contents;
    const std::string header = "{\"os_version\":\"Handra 17.0 (17A123)\",\"bug_type\":\"120\"}";
    // The first line has to be exactly this JSON header, with nothing before it. The other parts
    // are only searched for, so their order is not checked.
    EXPECT_EQ(contents.substr(0, contents.find('\n')), header);
    EXPECT_NE(contents.find("Faultrecorder Key:   7d1c94e2\n"), std::string::npos) << contents;
    EXPECT_NE(contents.find("OS Version:          Handra 17.0 (17A123)\n\n"), std::string::npos) << contents;
    EXPECT_NE(contents.find("mediaplayerd: Playing audio\tPreventUserIdleSystemSleep == 255, held for 1:05\n"),
              std::string::npos)
        << contents;
    EXPECT_NE(contents.find("Hardware Model: HD80AP\n"), std::string::npos) << contents;
    EXPECT_NE(contents.find("Capacity: 1\nVoltage: 3400 mV\n"), std::string::npos) << contents;

    // A failed write is reported in the system log, and the call still returns normally.
    reports->setWritesFail(true);
    KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(1, 3400);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Failed to write the problem log LowBatteryLog"));
}

TEST(KSLowPowerAlertItemTests, TheSystemVersionNamesWhatIsMissing) {
    useDevice({});
    EXPECT_EQ(KSLowPowerAlertItem::systemVersionDescription(), "Handra 17.0 (17A123)");
    SimulatedDevice::sharedInstance()->setProfile(DeviceProfile{});
    // An empty profile leaves the name, version and build unknown, and each is replaced by three
    // question marks. Spelled out in a literal, the last group would contain a question mark pair
    // followed by a closing parenthesis, which C++ before C++17 reads as a trigraph.
    const std::string unknown(3, '?');
    EXPECT_EQ(KSLowPowerAlertItem::systemVersionDescription(), unknown + " " + unknown + " (" + unknown + ")");
}

TEST(KSLowPowerAlertItemTests, TheModelessSyncControllerIsTheSyncTheAlertAsks) {
    // Must come before the controller is asked for: this query only looks and creates nothing,
    // while the next line brings the controller into being and makes it the sync state.
    EXPECT_EQ(KSShellServices::current().alerts().wirelessSyncStateIfExists(), nullptr);
    const auto controller = KSShellServices::current().update().modelessSyncController();
    EXPECT_EQ(KSShellServices::current().alerts().wirelessSyncStateIfExists(),
              std::static_pointer_cast<KSWirelessSyncState>(controller));
}

// The battery at its critical level: the low-battery log is written before
// the shell goes down (the way down ends the process).
TEST(KSLowPowerAlertItemTests, ACriticalBatteryWritesTheLogBeforeTheShellGoesDown) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    std::uint32_t identifier = 0;
    // Without a held assertion no log would be written, and the first half of the expected output
    // would be missing.
    ASSERT_EQ(PowerAssertions::sharedInstance()->createWithProperties(
                  Value{{"AssertType", Value("PreventUserIdleSystemSleep")},
                        {"AssertLevel", Value(255)},
                        {"AssertName", Value("Playing audio")}},
                  identifier),
              PowerAssertions::kSuccess);
    // Accepts a normal exit with any code but 3. That code is kept for the end of the block below,
    // which is reached only if the shell is still up after 5 seconds; death by a signal doesn't
    // count either.
    const auto endsTheProcess = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 3; };
    // A capacity of 1 out of 100 alone doesn't state that the level is critical; the flag set
    // below does so explicitly.
    Value critical{{"CurrentCapacity", Value(1)}, {"MaxCapacity", Value(100)}};
    critical.set("Voltage", Value(3400));
    critical.set("AtCriticalLevel", Value(true));
    // The block runs in a child process, so the shutdown doesn't end the test program. The pattern
    // is matched against the child's error output and fixes the order: the log's message first,
    // the shutdown request later, with other lines allowed between them.
    EXPECT_EXIT(
        {
            KSShellServices::current().homeScreen().uiController()->updateBatteryState(critical);
            RunLoop::advance(5);
            std::_Exit(3);
        },
        endsTheProcess,
        "Wrote the problem log LowBatteryLog(.|\n)*Shutdown requested for reason: BatteryAtCriticalLevel");
}
