/*
 * Checks how the update controller keeps the settings icon's badge, the stored flag for it and the
 * stored system version in step. The helpers boot a simulated device and reach the shared
 * application and defaults objects that the controller works on. The migration runs while a
 * controller is constructed, so a test has to store its starting state before it makes one. Two
 * tables drive the badge and migration cases, and two single tests cover a device without the
 * settings application and a settings reset.
 */
#include "base/KSShellServices.h"
#include "update/KSSoftwareUpdateController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalSettingsDefaults.h"
#include "update/KSSoftwareUpdateControllerTestApi.h"
#include "update/KSUserSessionController.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

namespace {

// Has to match what the controller composes from the device that boot() sets up, product version
// 18.1 and build 22B83 joined by a colon. With a mismatch controllerWithoutMigration() would
// migrate after all.
constexpr const char* kCurrentVersion = "18.1:22B83";

// A device with the settings application, or none.
void boot(bool withSettings = true) {
    DeviceProfile device;
    device.buildVersion = "22B83";
    device.capabilities = Value{{"ProductVersion", Value("18.1")}};
    if (withSettings) {
        device.applications.push_back(KSApplicationRecordTesting::profile(
            std::string(KSApplicationController::kSettingsApplicationBundleIdentifier), 1));
    }
    // The profile and the factory come before the first request for the application controller,
    // which has to find the installed applications in place. That request is made for its effect,
    // so its result is dropped.
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSShellServices::current().applications().applicationController();
    RunLoop::runUntilIdle();
}

std::shared_ptr<KSApplication> settings() {
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        KSApplicationController::kSettingsApplicationBundleIdentifier);
}

std::shared_ptr<KSExternalSettingsDefaults> settingsDefaults() {
    return KSShellServices::current().base().externalDefaults()->settingsDefaults();
}

std::shared_ptr<KSSoftwareUpdateDefaults> updateDefaults() {
    return KSShellServices::current().base().localDefaults()->softwareUpdateDefaults();
}

// A controller made at the current version, so that it migrates nothing.
std::shared_ptr<KSSoftwareUpdateController> controllerWithoutMigration() {
    // Must be stored before the construction below, because the constructor is where the stored
    // version is compared with the running one.
    updateDefaults()->setLastOSVersion(std::string(kCurrentVersion));
    return std::make_shared<KSSoftwareUpdateController>();
}

// One row: the "before" fields are written, the badge is switched to `wanted`, and the "after"
// fields are what must be read back. An empty Value as a badge means no badge.
struct BadgeCase {
    const char* name;
    bool flagBefore;
    Value badgeBefore;
    bool wanted;
    // The rows for a shared device's user session use 2, the ordinary rows 0.
    std::int64_t sessionType;
    Value badgeAfter;
    bool flagAfter;
};

class KSSoftwareUpdateBadgeTest : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(KSSoftwareUpdateBadgeTest, TheIconBadgeAndTheFlagSwitchTogether) {
    const BadgeCase& c = GetParam();
    boot();
    std::shared_ptr<KSSoftwareUpdateController> controller = controllerWithoutMigration();
    settingsDefaults()->setBadgedForSoftwareUpdate(c.flagBefore);
    settings()->setBadge(c.badgeBefore);
    // Set after the controller is made, so the switch has to go by the session type of the moment.
    KSShellServices::current().update().userSessionController()->setSessionType(c.sessionType);

    // In spite of its name the call does not flip anything: it brings about the state given in
    // `wanted`, and asking for a state that already holds changes nothing.
    KSSoftwareUpdateControllerTestApi::toggleSettingsBadge(*controller, c.wanted);

    EXPECT_EQ(settings()->badgeNumberOrString(), c.badgeAfter);
    EXPECT_EQ(settingsDefaults()->isBadgedForSoftwareUpdate(), c.flagAfter);
}

// Switching on puts a 1 over nothing or over a string, but leaves the icon alone if the flag is
// already set, even with no badge there. Switching off clears the flag and removes only a badge of
// exactly 1: 3 and "new" stay. In a session of type 2 switching on is refused, while switching off
// still works.
INSTANTIATE_TEST_SUITE_P(
    Badges, KSSoftwareUpdateBadgeTest,
    ::testing::Values(BadgeCase{"OnFromNothing", false, Value(), true, 0, Value(1), true},
                      BadgeCase{"OnReplacesAString", false, Value("new"), true, 0, Value(1), true},
                      BadgeCase{"OnWhenFlagAlreadySetDoesNothing", true, Value(), true, 0, Value(), true},
                      BadgeCase{"OffRemovesOne", true, Value(1), false, 0, Value(), false},
                      BadgeCase{"OffKeepsALargerNumber", true, Value(3), false, 0, Value(3), false},
                      BadgeCase{"OffKeepsAString", true, Value("new"), false, 0, Value("new"), false},
                      BadgeCase{"NeverOnInASharedDeviceUserSession", false, Value(), true, 2, Value(), false},
                      BadgeCase{"OffInASharedDeviceUserSession", true, Value(1), false, 2, Value(), false}),
    [](const ::testing::TestParamInfo<BadgeCase>& info) { return std::string(info.param.name); });

// Without the application there is no icon to badge, so the flag must stay clear too, or the two
// would disagree.
TEST(KSSoftwareUpdateController, WithoutTheSettingsApplicationNothingChanges) {
    boot(false);
    std::shared_ptr<KSSoftwareUpdateController> controller = controllerWithoutMigration();
    KSSoftwareUpdateControllerTestApi::toggleSettingsBadge(*controller, true);
    EXPECT_FALSE(settingsDefaults()->isBadgedForSoftwareUpdate());
}

struct MigrationCase {
    const char* name;
    // A Value and not a string, so that a row can store nothing at all or something of the wrong
    // type.
    Value storedVersion;
    bool migrates;
    Value badgeAfter; // the icon showed 3 with the flag set
};

class KSSoftwareUpdateMigrationTest : public ::testing::TestWithParam<MigrationCase> {};

TEST_P(KSSoftwareUpdateMigrationTest, ANewSystemVersionClearsTheStoredUpdateState) {
    const MigrationCase& c = GetParam();
    boot();
    updateDefaults()->setSoftwareUpdateState(Value{{"KSSoftwareUpdateAlertFlow", Value(2)}});
    settingsDefaults()->setBadgedForSoftwareUpdate(true);
    settings()->setBadge(Value(3));
    // Stored as it is, whatever its type.
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(c.storedVersion, "lastOSVersion");

    // Nothing but the construction happens between the stored state and the checks, so every
    // change they find was made by the constructor.
    KSSoftwareUpdateController controller;

    EXPECT_EQ(updateDefaults()->softwareUpdateState().isNull(), c.migrates);
    EXPECT_EQ(settingsDefaults()->isBadgedForSoftwareUpdate(), !c.migrates);
    EXPECT_EQ(settings()->badgeNumberOrString(), c.badgeAfter);
    if (c.migrates) {
        // The migration records the running version, so the next start finds a match and does not
        // migrate again.
        EXPECT_EQ(updateDefaults()->lastOSVersion(), kCurrentVersion);
    } else {
        // Read back in its raw form, since the stored value may be the number 5 and must be left
        // as it was.
        EXPECT_EQ(updateDefaults()->storedLastOSVersion(), c.storedVersion);
    }
}

// No version and a different version both migrate, which clears the state and the flag but leaves
// the 3 on the icon. Only the row with 5.0.1:9A405 loses the badge as well. A stored value that is
// not a string does not migrate.
INSTANTIATE_TEST_SUITE_P(
    Versions, KSSoftwareUpdateMigrationTest,
    ::testing::Values(MigrationCase{"NoneStored", Value(), true, Value(3)},
                      MigrationCase{"SameVersion", Value(kCurrentVersion), false, Value(3)},
                      MigrationCase{"OtherVersion", Value("18.0:22A3354"), true, Value(3)},
                      MigrationCase{"FromTheLegacyBadgeVersion", Value("5.0.1:9A405"), true, Value()},
                      MigrationCase{"NotAString", Value(5), false, Value(3)}),
    [](const ::testing::TestParamInfo<MigrationCase>& info) { return std::string(info.param.name); });

TEST(KSSoftwareUpdateController, ASettingsResetKeepsTheFlagAndMigratesNothingNext) {
    boot();
    std::shared_ptr<KSSoftwareUpdateController> controller = controllerWithoutMigration();
    KSSoftwareUpdateControllerTestApi::toggleSettingsBadge(*controller, true);
    updateDefaults()->setSoftwareUpdateState(Value{{"KSSoftwareUpdateAlertFlow", Value(1)}});

    // Has to run while the flag is still stored; the completing call comes after the removal and
    // puts the flag back.
    controller->prepareMigrationForSettingsReset();
    // The reset removes the preference files.
    settingsDefaults()->setBadgedForSoftwareUpdate(false);
    updateDefaults()->setLastOSVersion(std::nullopt);
    controller->completeMigrationForSettingsReset();

    EXPECT_TRUE(settingsDefaults()->isBadgedForSoftwareUpdate());
    // The kept state proves that the completing call also stored the version: with none stored,
    // this construction would have migrated and cleared it.
    KSSoftwareUpdateController nextStartup;
    EXPECT_FALSE(updateDefaults()->softwareUpdateState().isNull());
    EXPECT_TRUE(settingsDefaults()->isBadgedForSoftwareUpdate());
}

} // namespace
