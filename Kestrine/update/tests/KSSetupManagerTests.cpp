/*
 * Checks when KSSetupManager puts the device in setup mode and what changes as it goes in or out.
 * The tests arrange the simulated device, its defaults, the lock screen and the user session
 * first, then take the manager from the shell services and call updateInSetupMode or send it an
 * event. That method works out the mode afresh, stores it and posts a notification on a change.
 * The software update flag is watched in two places, the manager and the boot defaults, which have
 * to be cleared together.
 */
#include "base/KSShellServices.h"
#include "update/KSSetupManager.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "lock/KSLockScreenManager.h"
#include "update/KSSetupUpgradeAlertItem.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSFoyerEvent.h"

#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include "simulator/SimulatedDevice.h"

#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Installs exactly one application either way, so a device without the setup application still has
// a list that is not empty. Callers use it before they ask for the manager.
void setUpDevice(bool withSetupApplication) {
    DeviceProfile profile;
    ApplicationProfile application;
    application.bundleIdentifier = withSetupApplication
                                       ? std::string(KSSetupManager::kSetupApplicationBundleIdentifier)
                                       : "com.orvane.camera";
    profile.applications.push_back(application);
    SimulatedDevice::sharedInstance()->setProfile(profile);
}

// Counts the posts made while work runs. The observer is removed straight afterwards, so a
// notification posted later is not counted.
int countPosts(std::string_view name, const std::function<void()>& work) {
    int posts = 0;
    std::shared_ptr<Object> token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(name), nullptr, nullptr, [&](const Notification&) { ++posts; });
    work();
    NotificationCenter::defaultCenter()->removeObserver(token);
    return posts;
}

struct SetupModeCase {
    std::optional<bool> device; // none, or one with or without the setup application
    bool deviceSetup;
    bool inSetupMode;
};

class KSSetupManagerModeTest : public ::testing::TestWithParam<SetupModeCase> {};

TEST_P(KSSetupManagerModeTest, SetupModeNeedsTheSetupApplicationAndADeviceNotSetUp) {
    const SetupModeCase& c = GetParam();
    // With no value, no profile is set at all, which is a different case from a device that lacks
    // the setup application.
    if (c.device) {
        setUpDevice(*c.device);
    }
    KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(c.deviceSetup);
    std::shared_ptr<KSSetupManager> manager = KSShellServices::current().update().setupManager();
    // A new manager is not in setup mode, even in the row where it should be; the answer changes
    // once updateInSetupMode has run, and its return value must agree with the stored one.
    EXPECT_FALSE(manager->isInSetupMode());
    EXPECT_EQ(manager->updateInSetupMode(), c.inSetupMode);
    EXPECT_EQ(manager->isInSetupMode(), c.inSetupMode);
}

// Just the third row enters setup mode: the application is there and the device is not set up.
// Changing either condition gives false.
INSTANTIATE_TEST_SUITE_P(Devices, KSSetupManagerModeTest,
                         ::testing::Values(SetupModeCase{std::nullopt, false, false},
                                           SetupModeCase{false, false, false},
                                           SetupModeCase{true, false, true},
                                           SetupModeCase{true, true, false}));

TEST(KSSetupManager, IsMadeBetweenItsTracePoints) {
    KSShellServices::current().update().setupManager();
    // The whole list is compared, so making the manager must emit these two codes in this order
    // and no others. It is read before the calls below, which must return the manager already
    // made.
    EXPECT_EQ(KSShellServices::current().base().tracePointSink()->emittedCodes(),
              (std::vector<std::uint32_t>{730083400, 730083404}));
    EXPECT_EQ(KSShellServices::current().update().setupManager(), KSShellServices::current().update().setupManagerIfExists());
}

TEST(KSSetupManager, AChangePostsOnceAndLeavingSetupModeClearsTheUpdateFlag) {
    setUpDevice(true);
    // Set before the manager is made, so that the manager has the flag from the start.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(true);
    std::shared_ptr<KSSetupManager> manager = KSShellServices::current().update().setupManager();
    ASSERT_TRUE(manager->fromOTASoftwareUpdate());

    // The first call enters setup mode and posts; the second finds the mode unchanged and stays
    // silent, giving one post for two calls. Entering does not touch the update flag.
    EXPECT_EQ(countPosts(KSInGreetelModeDidChangeNotification,
                         [&] {
                             manager->updateInSetupMode();
                             manager->updateInSetupMode();
                         }),
              1);
    EXPECT_TRUE(manager->fromOTASoftwareUpdate());

    // Marking the device as set up makes the next update leave setup mode, which posts once more
    // and clears the flag in both places.
    KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(true);
    EXPECT_EQ(
        countPosts(KSInGreetelModeDidChangeNotification, [&] { EXPECT_FALSE(manager->updateInSetupMode()); }),
        1);
    EXPECT_FALSE(manager->fromOTASoftwareUpdate());
    EXPECT_FALSE(KSShellServices::current().base().localDefaults()->bootDefaults()->fromOTASoftwareUpdate());
}

// The logo call alone posts this notification; no device profile or setup mode is needed for it.
TEST(KSSetupManager, ShowingTheSetupLogoPostsItsNotification) {
    EXPECT_EQ(countPosts(KSWorkspaceDidShowSetupLogoNotification,
                         [] { KSShellServices::current().update().setupManager()->showSetupLogoForSetupLaunch(); }),
              1);
}

struct RefusalCase {
    const char* name;
    bool lost;
    bool passcode;
    bool loginSession;
    bool inSetupMode;
};

class KSSetupManagerRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The setup application is installed and the device is not marked as set up, so the manager would
// enter setup mode in each row unless something refuses it.
TEST_P(KSSetupManagerRefusalTest, ALostDeviceWithAPasscodeAndALoginSessionNeverEnterSetup) {
    const RefusalCase& c = GetParam();
    setUpDevice(true);
    KSShellServices::current().lock().lockScreenManager()->setInLostMode(c.lost);
    if (c.passcode) {
        KSFUserAuthenticationController::sharedInstance()->setPasscode("1357");
    }
    const auto sessions = KSShellServices::current().update().userSessionController();
    // One value drives both settings, so a login session is tested only together with multi-user
    // support.
    sessions->setMultiUserSupported(c.loginSession);
    sessions->setLoginSession(c.loginSession);
    EXPECT_EQ(KSShellServices::current().update().setupManager()->updateInSetupMode(), c.inSetupMode);
}

// Being lost and having a passcode refuse setup together but not singly, while a login session is
// enough by itself. The names become part of the test names, where GoogleTest accepts letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Refusals, KSSetupManagerRefusalTest,
    ::testing::Values(RefusalCase{"LostWithAPasscode", true, true, false, false},
                      RefusalCase{"LostWithoutAPasscode", true, false, false, true},
                      RefusalCase{"APasscodeAlone", false, true, false, true},
                      RefusalCase{"ALoginSession", false, false, true, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(KSSetupManager, TheCoverShowsTheUpgradeAlertOnceAndItsGoingClearsTheFlag) {
    setUpDevice(true);
    // The device is already set up, so the alert comes up outside setup mode and isGoingToSetup()
    // is false.
    KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(true);
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(true);
    const auto presenter = std::make_shared<KSTestAlertItemPresenter>();
    const auto items = KSShellServices::current().alerts().alertItemsController();
    items->setUnlockedAlertItemPresenter(presenter);
    // Lifts the hold that keeps alerts pending during boot, so the alert can reach the presenter.
    items->setForceAlertsToPendForReason(false, "KSForceAlertItemsToPendForBoot");
    const auto manager = KSShellServices::current().update().setupManager();

    // False means the manager did not consume the event. The second activation must not queue a
    // second alert, as the size check shows.
    EXPECT_FALSE(manager->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::WillActivate)));
    EXPECT_FALSE(manager->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::WillActivate)));
    RunLoop::runUntilIdle();
    ASSERT_EQ(presenter->shown.size(), 1u);
    const auto alert = std::dynamic_pointer_cast<KSSetupUpgradeAlertItem>(presenter->shown.front());
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->isGoingToSetup());
    EXPECT_TRUE(alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(true, true)->actions().empty())
        << "unlocking dismisses it";

    // It is the cover's going that clears the flag, not the showing of the alert.
    manager->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::DidDeactivate));
    EXPECT_FALSE(manager->fromOTASoftwareUpdate());
    EXPECT_FALSE(KSShellServices::current().base().localDefaults()->bootDefaults()->fromOTASoftwareUpdate());
}

} // namespace
