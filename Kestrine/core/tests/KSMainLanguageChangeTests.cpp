#include "base/KSShellServices.h"
#include "core/KSMainLanguageChange.h"

#include "harness/TestEnvironment.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "update/KSSetupManager.h"

#include "simulator/SimulatedDevice.h"

#include "dispatch/RunLoop.h"
#include "foundation/Locale.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char* const kUnchangedMessage = "Got a language change notification but we're not doing anything!";
const char* const kChangedMessage = "Preferred languages have changed from '";

class KSMainLanguageChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setBootPreferredLanguages({"en-US", "en"});
        Locale::setPreferredLanguages({"en-US", "en"});
        KSObserveLanguageChangeNotifications();
    }

    static void post(std::string_view name) {
        SystemNotificationCenter::sharedInstance()->post(name);
        RunLoop::runUntilIdle();
    }

    static std::size_t count(const char* fragment) {
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }

    // A device in setup mode: the setup application is installed and has not finished.
    static void enterSetupMode() {
        DeviceProfile profile;
        ApplicationProfile setup;
        setup.bundleIdentifier = std::string(KSSetupManager::kSetupApplicationBundleIdentifier);
        profile.applications.push_back(setup);
        SimulatedDevice::sharedInstance()->setProfile(profile);
        ASSERT_TRUE(KSShellServices::current().update().setupManager()->updateInSetupMode());
    }
};

TEST_F(KSMainLanguageChangeTest, EqualLanguagesOnlyLog) {
    post(KSLanguageChangedNotification);
    post(KSLanguageResetReadyNotification);

    EXPECT_EQ(count(kUnchangedMessage), 2u);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error,
        "Got a language change notification but we're not doing anything! Boot languages: (\n"
        "    en-US,\n    en\n), new preferred languages: (\n    en-US,\n    en\n)"));
    EXPECT_FALSE(relaunchingForLanguageChange());
}

TEST_F(KSMainLanguageChangeTest, NoPreferredLanguagesOnlyLog) {
    Locale::setPreferredLanguages({});
    post(KSLanguageChangedNotification);

    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Unknown language: [Locale preferredLanguages] is nil."));
    EXPECT_FALSE(relaunchingForLanguageChange());
}

TEST_F(KSMainLanguageChangeTest, AChangeBeforeTheApplicationExistsEndsTheProcessWithStatusZero) {
    // The forked child shares this test's environment (the virtual clock runs no threads).
    EXPECT_EXIT(
        {
            Locale::setPreferredLanguages({"de-DE"});
            post(KSLanguageChangedNotification);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(KSMainLanguageChangeTest, TheCallbacksOnlyQueueTheirWorkOnTheMainQueue) {
    Locale::setPreferredLanguages({"en-US", "en"});
    handleLanguageChangeNotification();
    handleLanguageResetReady();
    EXPECT_EQ(count(kUnchangedMessage), 0u);
    RunLoop::runUntilIdle();
    EXPECT_EQ(count(kUnchangedMessage), 2u);
}

struct SetupCase {
    bool setupMode;
    bool lockManager;
    bool everLocked;
    bool lockedNow;
    bool languageChangeChecks;
};

class KSMainLanguageChangeSetupTest : public KSMainLanguageChangeTest,
                                      public ::testing::WithParamInterface<SetupCase> {};

// In setup mode on a device that has been locked and is unlocked now, only the
// setup application's reset-ready notification leads to the check.
TEST_P(KSMainLanguageChangeSetupTest, SetupOnAnUnlockedDeviceWaitsForTheResetReadyNotification) {
    const SetupCase& c = GetParam();
    if (c.setupMode) {
        enterSetupMode();
    }
    if (c.lockManager) {
        std::shared_ptr<KSLockScreenManager> manager = KSShellServices::current().lock().lockScreenManager();
        if (c.everLocked) {
            // Locking is open once the start-up transition begins.
            manager->_noteStartupTransitionWillBegin();
            manager->lockUIFromSourceWithOptions(KSLockSource::Startup, {.forceLock = true});
            if (!c.lockedNow) {
                // The user has proved who they are, so the unlock goes through.
                KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
                manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {});
            }
        }
    }

    post(KSLanguageChangedNotification);
    EXPECT_EQ(count(kUnchangedMessage), c.languageChangeChecks ? 1u : 0u);
    post(KSLanguageResetReadyNotification);
    EXPECT_EQ(count(kUnchangedMessage), c.languageChangeChecks ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SetupAndLockStates, KSMainLanguageChangeSetupTest,
    ::testing::Values(SetupCase{true, true, true, false, false},   // setup, unlocked after a lock
                      SetupCase{true, true, true, true, true},     // setup, locked now
                      SetupCase{true, true, false, false, true},   // setup, never locked
                      SetupCase{true, false, false, false, true},  // setup, no lock manager yet
                      SetupCase{false, true, true, false, true})); // no setup

} // namespace
