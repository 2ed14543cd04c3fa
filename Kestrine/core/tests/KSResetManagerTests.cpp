/*
 * Checks how the reset manager takes its mode and options, when it agrees to begin a reset, and
 * which clients may ask for one. Refusals are checked twice, by the returned value and by the log
 * records they leave. The client checks fill the shared process table first, since a token is
 * judged by the process behind it.
 */
#include "core/KSResetManager.h"

#include "harness/TestEnvironment.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ModeAndOptions {
    std::int64_t mode;
    std::int64_t options;
    bool operator==(const ModeAndOptions&) const = default;
};

// Reads both values together, so one comparison notices a setter that changes the wrong one.
ModeAndOptions modeAndOptions(const KSResetManager& manager) {
    return {manager.mode(), manager.options()};
}

// A process in the table, with the wipe entitlement or without.
std::shared_ptr<SWAuditToken> processToken(pid_t pid, std::optional<std::string> bundleIdentifier,
                                           bool entitled) {
    SWProcessTable::Process process;
    process.bundleIdentifier = std::move(bundleIdentifier);
    process.processName = "client";
    if (entitled) {
        process.entitlements = Value{{std::string(KSResetManager::kWipeDeviceEntitlement), true}};
    }
    // The process is entered before its token is requested by the same pid.
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, std::move(process));
    return SWAuditToken::tokenForPID(pid);
}

} // namespace

TEST(KSResetManagerTests, LegacyModesSetTheModeAndOptionsTogether) {
    // Each pair is a legacy number and the mode and options it sets. Legacy 4, for instance, gives
    // mode 3 with option 1, while 3 and 6 both give mode 3 with no options.
    const std::vector<std::pair<std::int64_t, ModeAndOptions>> cases = {
        {1, {2, 0}}, {2, {1, 0}}, {3, {3, 0}}, {4, {3, 1}},
        {5, {3, 3}}, {6, {3, 0}}, {7, {3, 1}}, {8, {4, 3}},
    };
    for (const auto& [legacy, expected] : cases) {
        // A new manager for each number keeps an earlier result from hiding a call that sets
        // nothing.
        KSResetManager manager;
        EXPECT_TRUE(manager.setModeLegacy(legacy)) << legacy;
        EXPECT_EQ(modeAndOptions(manager), expected) << legacy;
    }
}

TEST(KSResetManagerTests, ValuesThatNameNoModeOrOptionChangeNothing) {
    KSResetManager manager;
    ASSERT_TRUE(manager.prepareToResetInMode(4));
    const ModeAndOptions before = modeAndOptions(manager);
    for (const std::int64_t legacy : {0, 9, -1}) {
        EXPECT_FALSE(manager.setModeLegacy(legacy)) << legacy;
    }
    for (const std::int64_t mode : {0, 5, -3}) {
        EXPECT_FALSE(manager.setModeNew(mode)) << mode;
    }
    for (const std::int64_t options : {4, -1, 7}) {
        EXPECT_FALSE(manager.setOptions(options)) << options;
    }
    EXPECT_EQ(modeAndOptions(manager), before);
    // Three refused values for each of the three setters make nine records, one per refusal.
    EXPECT_EQ(TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Common").size(), 9u);

    EXPECT_TRUE(manager.setModeNew(KSResetManager::kModeResetNetworkSettings));
    EXPECT_TRUE(manager.setOptions(KSResetManager::kOptionHideProgress));
    EXPECT_EQ(modeAndOptions(manager), (ModeAndOptions{1, 2}));
}

TEST(KSResetManagerTests, AResetNeedsAMode) {
    KSResetManager manager;
    manager.beginReset();
    EXPECT_FALSE(manager.hasBegunReset());
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage(LogLevel::Error, "Refusing to begin a reset without a mode"));
    ASSERT_TRUE(manager.setModeNew(KSResetManager::kModeResetAllSettings));
    manager.setReason("settings");
    manager.beginReset();
    EXPECT_TRUE(manager.hasBegunReset());
}

TEST(KSResetManagerTests, OnlyEntitledProcessesAndSystemClientsMayAskForAReset) {
    struct Case {
        const char* name;
        std::shared_ptr<SWAuditToken> token;
        bool allowed;
    };
    // The daemon has no bundle identifier and passes without the entitlement, while an application
    // needs it. Process 404 is not entered in the table, so its token is built from raw words.
    const std::vector<Case> cases = {
        {"entitled application", processToken(401, "com.orvane.test.settings", true), true},
        {"daemon", processToken(402, std::nullopt, false), true},
        {"application without the entitlement", processToken(403, "com.orvane.test.notes", false), false},
        {"process that is gone",
         std::make_shared<SWAuditToken>(SWAuditToken::Words{0, 0, 0, 0, 0, 404, 0, 1}), false},
        {"no token", nullptr, false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(KSResetManager::authenticateClient(testCase.token), testCase.allowed) << testCase.name;
    }
    // One record for each of the three refused clients, the missing token included.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a reset request: ").size(), 3u);
}
