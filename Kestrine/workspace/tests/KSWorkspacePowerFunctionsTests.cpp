#include "base/KSShellServices.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "base/KSDefaults.h"
#include "homescreen/KSUIController.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "kestrinefoundation/KSUsageDefaults.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "power/PowerAssertions.h"
#include "power/SystemPower.h"
#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

Names heldAssertions() {
    return PowerAssertions::sharedInstance()->heldAssertionNames();
}

// Usage counted from zero, with both clocks running.
void startTrackingUsage() {
    KSWorkspaceResetUsageAfterCharge();
    KSWorkspaceStartUsageClocks();
}

std::string usageLog() {
    const auto bytes = FileManager::readFile(KSWorkspaceUsageLogPath(), StoredFileKind::Other);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<std::string> usageLogFields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

} // namespace

TEST(KSWorkspacePowerFunctionsTests, BootCompleteLetsTheSystemIdleSleepOnceNothingHoldsItOff) {
    KSWorkspaceNoteSystemBootComplete();
    const auto power = SystemPower::sharedInstance();
    EXPECT_EQ(power->rootDomainProperty("System Boot Complete"), Value(true));
    EXPECT_EQ(power->rootDomainProperty("System Idle Seconds"), Value(3));
    EXPECT_TRUE(power->isRegistered());
    EXPECT_EQ(heldAssertions(), (Names{"com.orvane.kestrine.enableidlesleep", "com.orvane.kestrine.idle"}));

    // An allow for a reason never given leaves no reason: idle sleep may come.
    KSWorkspaceSetPreventIdleSleepForReason(false, std::string("backlight"));
    EXPECT_EQ(heldAssertions(), Names{"com.orvane.kestrine.enableidlesleep"});
    KSWorkspaceSetPreventIdleSleepForReason(true, std::string("backlight"));
    KSWorkspaceSetPreventIdleSleepForReason(true, std::string("call"));
    KSWorkspaceSetPreventIdleSleepForReason(false, std::string("backlight"));
    EXPECT_EQ(heldAssertions(), (Names{"com.orvane.kestrine.enableidlesleep", "com.orvane.kestrine.idle"}));
    KSWorkspaceSetPreventIdleSleepForReason(false, std::string("call"));
    EXPECT_EQ(heldAssertions(), Names{"com.orvane.kestrine.enableidlesleep"});
    EXPECT_THROW(KSWorkspaceSetPreventIdleSleepForReason(true, std::nullopt), InternalInconsistencyException);
}

TEST(KSWorkspacePowerFunctionsTests, WithIdleSleepDisabledBootTakesNoIdleSleepAssertion) {
    KSShellServices::current().base().localDefaults()->powerDefaults()->setDisableIdleSleep(true);
    KSWorkspaceNoteSystemBootComplete();
    EXPECT_TRUE(SystemPower::sharedInstance()->rootDomainProperty("System Idle Seconds").isNull());
    EXPECT_EQ(heldAssertions(), Names{"com.orvane.kestrine.idle"});
}

TEST(KSWorkspacePowerFunctionsTests, SleepIsAllowedAndTheTimeAsleepIsNotUsage) {
    KSWorkspaceNoteSystemBootComplete();
    startTrackingUsage();
    std::vector<std::string> posted;
    const auto center = NotificationCenter::defaultCenter();
    const auto sleepObserver = center->addObserverForName(std::string(KSWorkspaceWillSleepNotification), nullptr,
                                                          nullptr, [&](const Notification&) { posted.push_back("sleep"); });
    const auto wakeObserver = center->addObserverForName(std::string(KSWorkspaceDidWakeFromSleepNotification), nullptr,
                                                         nullptr, [&](const Notification&) { posted.push_back("wake"); });
    const auto power = SystemPower::sharedInstance();

    RunLoop::advance(100);
    EXPECT_TRUE(power->wasPowerChangeAllowed(power->sendMessage(kSystemPowerMessageCanSystemSleep)));
    const auto sleep = power->sendMessage(kSystemPowerMessageSystemWillSleep);
    EXPECT_TRUE(power->wasPowerChangeAllowed(sleep));
    EXPECT_TRUE(KSWorkspaceIsSystemGoingToSleep());
    RunLoop::advance(1000);
    EXPECT_DOUBLE_EQ(KSWorkspaceUsageTime(), 100) << "asleep";
    power->sendMessage(kSystemPowerMessageSystemWillPowerOn);
    EXPECT_TRUE(KSWorkspaceIsSystemPoweringOn());
    power->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
    EXPECT_FALSE(KSWorkspaceIsSystemGoingToSleep());
    RunLoop::advance(10);

    EXPECT_DOUBLE_EQ(KSWorkspaceUsageTime(), 110);
    EXPECT_DOUBLE_EQ(KSWorkspaceStandbyTime(), 1110);
    EXPECT_EQ(posted, (std::vector<std::string>{"sleep", "wake"}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Got kIOMessageSystemHasPoweredOn"));
    center->removeObserver(sleepObserver);
    center->removeObserver(wakeObserver);
}

TEST(KSWorkspacePowerFunctionsTests, AWakePlaysTheWakeSoundOnlyWhileThePreferenceAsks) {
    ASSERT_TRUE(FileManager::fileExists(KSWorkspaceWakeSoundPath()));
    KSWorkspaceNoteSystemBootComplete();
    const auto power = SystemPower::sharedInstance();
    const auto soundDefaults = KSShellServices::current().base().localDefaults()->soundDefaults();
    power->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
    EXPECT_FALSE(KSWorkspaceIsPlayingWakeSound()) << "off by default";

    soundDefaults->setPlaySoundOnDeviceWake(true);
    power->sendMessage(kSystemPowerMessageSystemWillSleep);
    EXPECT_FALSE(KSWorkspaceIsPlayingWakeSound()) << "only a wake plays it";
    power->sendMessage(kSystemPowerMessageSystemWillNotSleep);
    EXPECT_TRUE(KSWorkspaceIsPlayingWakeSound());
    RunLoop::advance(10);
    EXPECT_FALSE(KSWorkspaceIsPlayingWakeSound()) << "played through";
    power->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
    EXPECT_TRUE(KSWorkspaceIsPlayingWakeSound()) << "again on the next wake";

    soundDefaults->setPlaySoundOnDeviceWake(false);
    power->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
    EXPECT_FALSE(KSWorkspaceIsPlayingWakeSound()) << "the player is dropped";
}

TEST(KSWorkspacePowerFunctionsTests, TheSleepWakeHistoryKeepsTheNewestEntriesWhileTracked) {
    KSWorkspaceNoteSystemBootComplete();
    const auto power = SystemPower::sharedInstance();
    power->sendMessage(kSystemPowerMessageSystemWillSleep);
    EXPECT_TRUE(KSWorkspaceCopySleepWakeHistory().isNull()) << "not tracked";

    KSWorkspaceSetTracksPowerEvents(true);
    power->setWakeReason("button");
    // A will-not-sleep also counts as a wake.
    for (const auto message : {kSystemPowerMessageSystemWillSleep, kSystemPowerMessageSystemWillNotSleep,
                               kSystemPowerMessageSystemWillSleep, kSystemPowerMessageSystemHasPoweredOn}) {
        power->sendMessage(message);
    }
    auto history = KSWorkspaceCopySleepWakeHistory();
    ASSERT_EQ(history.count(), 4u);
    EXPECT_EQ(history[0]["type"], Value("Sleep"));
    EXPECT_FALSE(history[0].contains("reason"));
    EXPECT_EQ(history[1]["type"], Value("Wake"));
    EXPECT_EQ(history[1]["reason"], Value("button"));
    EXPECT_TRUE(history[1].contains("time"));
    EXPECT_TRUE(history[1].contains("usage"));
    EXPECT_TRUE(history[1].contains("standby"));

    for (std::size_t i = 0; i < kKSWorkspaceSleepWakeHistoryLimit - 3; ++i) {
        power->sendMessage(kSystemPowerMessageSystemWillSleep);
    }
    history = KSWorkspaceCopySleepWakeHistory();
    ASSERT_EQ(history.count(), kKSWorkspaceSleepWakeHistoryLimit);
    EXPECT_EQ(history[0]["type"], Value("Wake")) << "the oldest went";

    KSWorkspaceSetTracksPowerEvents(false);
    KSWorkspaceSetTracksPowerEvents(true);
    EXPECT_TRUE(KSWorkspaceCopySleepWakeHistory().isNull());
}

TEST(KSWorkspacePowerFunctionsTests, UsageLinesGoOnlyToAnExistingLogAndNeedAMinuteUnlessPowerGoes) {
    PowerState battery;
    battery.batteryLevel = 42;
    ASSERT_EQ(SimulatedPowerSource::sharedInstance()->setState(battery), std::nullopt);
    KSShellServices::current().homeScreen().uiController();
    startTrackingUsage();
    RunLoop::advance(59);
    KSWorkspaceLogUsageForPowerSourceChange(false);
    EXPECT_FALSE(FileManager::fileExists(KSWorkspaceUsageLogPath())) << "never created";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Failed to write usage to " + KSWorkspaceUsageLogPath()));

    ASSERT_EQ(FileManager::createDirectory(FileManager::deletingLastPathComponent(KSWorkspaceUsageLogPath())),
              std::nullopt);
    ASSERT_EQ(FileManager::writeAtomically(KSWorkspaceUsageLogPath(), std::string()), std::nullopt);
    KSWorkspaceLogUsageForPowerSourceChange(true);
    EXPECT_EQ(usageLog(), "") << "less than a minute of usage";
    KSWorkspaceLogUsageForPowerSourceChange(false);
    RunLoop::advance(1);
    KSWorkspaceLogUsageForPowerSourceChange(true);
    KSWorkspaceResetUsageAfterCharge();

    std::vector<std::vector<std::string>> lines;
    std::stringstream log(usageLog());
    for (std::string line; std::getline(log, line);) {
        lines.push_back(usageLogFields(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& [line, code, usage] : {std::tuple{0, "3", "59.000000"}, std::tuple{1, "2", "60.000000"},
                                            std::tuple{2, "1", "60.000000"}}) {
        SCOPED_TRACE(line);
        ASSERT_EQ(lines[line].size(), 7u);
        EXPECT_EQ(lines[line][1], code);
        EXPECT_EQ(lines[line][2], usage);
        EXPECT_EQ(lines[line][4], "42") << "battery percentage";
        EXPECT_EQ(lines[line][5], "-1") << "no voltage from the power source";
        EXPECT_EQ(lines[line][6], "-1");
    }

    // After the reset both clocks wait for their start.
    RunLoop::advance(30);
    EXPECT_DOUBLE_EQ(KSWorkspaceUsageTime(), 0);
    EXPECT_DOUBLE_EQ(KSWorkspaceStandbyTime(), 0);
    EXPECT_TRUE(KSWorkspaceIsTrackingUsage());
    EXPECT_FALSE(KSWorkspaceHasChargedPartially());
}
