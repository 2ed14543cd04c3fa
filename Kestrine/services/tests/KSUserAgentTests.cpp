#include "base/KSShellServices.h"
#include "services/KSUserAgent.h"

#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBulletinWindowController.h"
#include "cover/KSFoyerViewController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIFullscreenAlertController.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "toolkit/TKLabel.h"
#include "welkin/WKApplicationLibrary.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWeatherly = "com.example.weatherly";
constexpr const char* kCantOpen = "-[KSUserAgent _openApplication:withURL:fromSource:animated:options:]: "
                                  "Can't open  when device is "
                                  "locked, passcode locked or blocked.";

// An assistant plug-in that takes the passcode unlock when asked to, and
// answers later, as the test says.
class UnlockingPlugin final : public KSUIPluginController {
public:
    bool handledPasscodeUnlockWithCompletion(const std::function<void(bool)>& completion) override {
        if (takesUnlock) {
            answer = completion;
        }
        return takesUnlock;
    }
    bool takesUnlock = true;
    std::function<void(bool cancelled)> answer;
};

// The shell past start-up, unlocked, with a passcode.
class KSUserAgentTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        agent = KSShellServices::current().servers().userAgent();
        KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    }
    void lock() {
        KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton,
                                                                                    {});
        RunLoop::advance(1);
        ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    }

    KSTestShell shell;
    std::shared_ptr<KSUserAgent> agent;
};

TEST_F(KSUserAgentTests, PluginsAskTheLockStateAndHoldTheIdleTimer) {
    EXPECT_FALSE(agent->deviceIsLocked());
    EXPECT_TRUE(agent->kestrineIsActive()) << "no application in front";
    EXPECT_TRUE(agent->canUserLaunchIcon());
    agent->setIdleTimerDisabledForReason(true, "Plugin");
    EXPECT_TRUE(agent->isIdleTimerDisabledForReason("Plugin"));
    EXPECT_TRUE(
        KSShellServices::current().backlight().backlightController()->idleTimerDisabledReasons().contains("Plugin"));

    lock();
    EXPECT_TRUE(agent->deviceIsLocked());
    EXPECT_TRUE(agent->lockScreenIsShowing());
    EXPECT_TRUE(agent->deviceIsPasscodeLocked());
    EXPECT_FALSE(agent->deviceIsBlocked());
    EXPECT_TRUE(agent->isIdleTimerDisabledForReason("Plugin")) << "the lock screen holds the reason too";
    agent->setIdleTimerDisabledForReason(false, "Plugin");
    EXPECT_FALSE(agent->isIdleTimerDisabledForReason("Plugin"));
    EXPECT_FALSE(
        KSShellServices::current().backlight().backlightController()->idleTimerDisabledReasons().contains("Plugin"));

    EXPECT_FALSE(agent->topSuspendedEventsOnlyDisplayID());
    agent->updateLockScreenInterfaceIfNecessary();
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage("-[KSUserAgent updateLockScreenInterfaceIfNecessary] This "
                                                "method doesn't do anything, and hasn't for a quite "
                                                "a while; please stop calling it."));
}

TEST_F(KSUserAgentTests, APluginLaunchesAnApplicationUnlessTheDeviceIsLocked) {
    EXPECT_FALSE(agent->canLaunchFromSourceWithURLBundleID(0, std::nullopt, "com.example.none"));
    EXPECT_FALSE(agent->launchApplicationFromSourceWithDisplayIDOptions(0, "com.example.none", Value()));
    EXPECT_FALSE(agent->launchFromSourceWithURLBundleIDAllowUnlock(0, std::nullopt, std::nullopt, false))
        << "nothing to launch";

    lock();
    EXPECT_FALSE(agent->launchFromAwayViewPluginWithURLBundleIDAllowUnlockAnimate(std::nullopt, kWeatherly,
                                                                                  false, true));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(kCantOpen));
    // A URL never unlocks the device from here.
    EXPECT_FALSE(agent->openURLAllowUnlockAnimated("weatherly://today", true, true));
    EXPECT_TRUE(agent->deviceIsLocked());

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                  {});
    RunLoop::advance(1);
    ASSERT_FALSE(agent->deviceIsLocked());
    EXPECT_TRUE(agent->launchApplicationFromSourceWithDisplayIDOptions(KSUserAgent::kSourceSearch, kWeatherly,
                                                                       Value()));
    RunLoop::advance(10);
    EXPECT_EQ(agent->foregroundApplicationDisplayID(), kWeatherly);
    EXPECT_FALSE(agent->kestrineIsActive());
    EXPECT_EQ(agent->localizedDisplayNameForDisplayID(kWeatherly), "Weatherly");
}

// With the assistant up, its plug-in takes the unlock for the application to
// be opened; once it is given, the application takes the assistant's
// activation settings.
TEST_F(KSUserAgentTests, TheAssistantsPluginTakesTheUnlockForAnApplicationToBeOpened) {
    const auto ui = KSShellServices::current().homeScreen().uiController();
    std::vector<bool> answers;
    const auto record = [&answers](bool unlocked) { answers.push_back(unlocked); };
    EXPECT_FALSE(ui->promptUnlockForAppActivationWithCompletion(kWeatherly, nullptr)) << "no completion";
    EXPECT_FALSE(ui->promptUnlockForAppActivationWithCompletion(kWeatherly, record))
        << "the start-up plug-in takes no unlocks";

    const auto plugin = std::make_shared<UnlockingPlugin>();
    KSShellServices::current().assistant().assistantController()->_pluginDidLoad(plugin);
    EXPECT_FALSE(ui->promptUnlockForAppActivationWithCompletion(kWeatherly, record)) << "not on screen";
    plugin->setVisible(true);
    ASSERT_TRUE(ui->promptUnlockForAppActivationWithCompletion(kWeatherly, record));
    ASSERT_TRUE(plugin->answer);
    plugin->answer(true);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "given up";
    ASSERT_TRUE(ui->promptUnlockForAppActivationWithCompletion(kWeatherly, record));
    plugin->answer(false);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    plugin->takesUnlock = false;
    EXPECT_FALSE(ui->promptUnlockForAppActivationWithCompletion(kWeatherly, record));
    EXPECT_EQ(answers.size(), 2u);
}

// A banner's launch over the assistant on a passcode-locked device waits for
// the assistant's unlock, holding the banner window busy until the unlock
// ends, the assistant goes, or at once when the prompt could not start.
TEST_F(KSUserAgentTests, OverTheAssistantALaunchWaitsForItsUnlockAndHoldsTheBannerWindow) {
    const auto plugin = std::make_shared<UnlockingPlugin>();
    KSShellServices::current().assistant().assistantController()->_pluginDidLoad(plugin);
    // Locking takes the assistant down; it comes up again over the lock screen.
    lock();
    plugin->setVisible(true);
    ASSERT_TRUE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen));
    ASSERT_TRUE(agent->deviceIsPasscodeLocked());
    const auto banners = KSShellServices::current().banners().bulletinWindowController();
    const auto busy = [&banners] { return banners->busyReasons().contains("BannerOpenAppFromUserAgent"); };

    ASSERT_TRUE(agent->launchApplicationFromSourceWithDisplayIDOptions(KSUserAgent::kSourceBanner, kWeatherly,
                                                                       Value()))
        << "the prompt started";
    EXPECT_TRUE(busy());
    EXPECT_NE(agent->foregroundApplicationDisplayID(), kWeatherly) << "nothing launched yet";
    // The user unlocks through the assistant; the launch follows.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                  {});
    RunLoop::advance(1);
    ASSERT_TRUE(plugin->answer);
    plugin->answer(false);
    EXPECT_FALSE(busy());
    RunLoop::advance(10);
    EXPECT_EQ(agent->foregroundApplicationDisplayID(), kWeatherly);

    // The assistant goes before its unlock ends: the banner window is free.
    lock();
    plugin->setVisible(true);
    plugin->answer = nullptr;
    ASSERT_TRUE(agent->launchApplicationFromSourceWithDisplayIDOptions(KSUserAgent::kSourceBanner, kWeatherly,
                                                                       Value()));
    EXPECT_TRUE(busy());
    plugin->setVisible(false);
    RunLoop::advance(1);
    EXPECT_FALSE(busy());

    // A plug-in that takes no unlock: nothing waits.
    plugin->setVisible(true);
    plugin->takesUnlock = false;
    EXPECT_FALSE(agent->launchApplicationFromSourceWithDisplayIDOptions(KSUserAgent::kSourceBanner, kWeatherly,
                                                                        Value()));
    EXPECT_FALSE(busy());
    EXPECT_TRUE(agent->deviceIsLocked());
}

TEST_F(KSUserAgentTests, PluginsLockTheDeviceWithOrWithoutAFade) {
    agent->lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(false, false);
    EXPECT_TRUE(agent->deviceIsLocked()) << "without dimming: at once";
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                  {});
    RunLoop::advance(1);
    ASSERT_FALSE(agent->deviceIsLocked());

    agent->lockAndDimDevice();
    EXPECT_FALSE(agent->deviceIsLocked()) << "the screen fades out first";
    RunLoop::advance(2);
    EXPECT_TRUE(agent->deviceIsLocked());
}

TEST_F(KSUserAgentTests, PluginsAskAboutApplicationsTheShellDoesNotKnow) {
    EXPECT_FALSE(agent->isApplicationRestrictedOrHidden(std::nullopt));
    EXPECT_FALSE(agent->isApplicationRestrictedOrHidden(kWeatherly));
    EXPECT_EQ(agent->networkUsageTypeForAppWithDisplayID("com.example.none"), 0u);
    EXPECT_FALSE(agent->isApplicationForegroundObscured(kWeatherly));
    EXPECT_FALSE(agent->deviceIsPasscodeLockedRemotely()) << "authenticated";
    EXPECT_FALSE(agent->deviceIsTethered());
    EXPECT_NE(agent->wifiRunLoopRef(), nullptr);
}

TEST_F(KSUserAgentTests, APluginsCallGetsPastThePasscodeOnlyForAnEmergencyNumber) {
    lock();
    EXPECT_FALSE(agent->launchFromAwayViewPluginWithURLBundleIDAllowUnlockAnimate("tel:5551234", std::nullopt,
                                                                                  true, true));
    EXPECT_TRUE(agent->deviceIsLocked()) << "any other number waits for the passcode";
}

TEST_F(KSUserAgentTests, AnApplicationStillDownloadingIsNotLaunchedWithoutAURL) {
    PlaceholderProfile update;
    update.bundleIdentifier = kWeatherly;
    update.infoDictionary = Value{{"BundleIdentifier", Value(kWeatherly)}, {"BundleDisplayName", Value("Weatherly")}};
    update.progressSteps = {0.5};
    update.stepInterval = 100;
    WKApplicationLibrary::sharedInstance()->addPlaceholder(update);
    RunLoop::advance(1);
    ASSERT_TRUE(WKApplicationLibrary::sharedInstance()->placeholderWithBundleIdentifier(kWeatherly));
    EXPECT_FALSE(agent->canLaunchFromSourceWithURLBundleID(0, std::nullopt, kWeatherly));
    EXPECT_FALSE(agent->launchApplicationFromSourceWithDisplayIDOptions(KSUserAgent::kSourceSearch, kWeatherly, Value()));
    EXPECT_TRUE(agent->canLaunchFromSourceWithURLBundleID(0, std::string("weatherly://today"), kWeatherly));
    RunLoop::runUntilIdle();
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("Opening failed: URL (none), bundle identifier com.example.weatherly")
                  .size(),
              1u)
        << "the registry hears of it";
}

// What cannot be resolved or launched is reported to the application
// registry; a request that names nothing is not.
TEST_F(KSUserAgentTests, AFailedOpenIsReportedToTheApplicationRegistry) {
    EXPECT_FALSE(agent->launchApplicationFromSourceWithDisplayIDOptions(0, "com.example.none", Value()));
    EXPECT_FALSE(agent->launchApplicationFromSourceWithURLOptions(0, "nowhere://at-all", Value()));
    EXPECT_FALSE(agent->launchFromSourceWithURLBundleIDAllowUnlock(0, std::nullopt, std::nullopt, false));
    RunLoop::runUntilIdle();
    const auto& logs = TestEnvironment::logs();
    EXPECT_EQ(logs.recordsContaining("Opening failed: URL (none), bundle identifier com.example.none").size(), 1u);
    EXPECT_EQ(logs.recordsContaining("Opening failed: URL nowhere://at-all, bundle identifier (none)").size(), 1u);
    EXPECT_EQ(logs.recordsContaining("Opening failed").size(), 2u) << "nothing named: no report";
}

} // namespace

// A plug-in sets the carrier's idle line, opens its full-screen alert's
// wallpaper tunnel, and has the shell turn to the device: at once while the
// screen is lit, for the coming undim while the lock screen is dark.
TEST_F(KSUserAgentTests, PluginsSetTheIdleLineTheWallpaperTunnelAndTheOrientation) {
    agent->setIdleText("Carrier notice");
    RunLoop::advance(1);
    const auto& view = KSShellServices::current().homeScreen().iconController()->_rootFolderController()->rootFolderView();
    ASSERT_NE(view->_idleTextLabel(), nullptr);
    EXPECT_EQ(view->_idleTextLabel()->text(), "Carrier notice");
    agent->setIdleText(std::nullopt);
    RunLoop::advance(1);
    EXPECT_EQ(view->_idleTextLabel(), nullptr);
    agent->setIdleText("Carrier notice");
    RunLoop::advance(1);
    ASSERT_NE(view->_idleTextLabel(), nullptr);
    KSShellServices::current().telephony().telephonyManager()->KSTelephonyDaemonRestartHandler();
    RunLoop::advance(1);
    EXPECT_EQ(view->_idleTextLabel(), nullptr) << "a restart of the telephony server takes the line away";

    const auto controller = std::make_shared<KSUIFullscreenAlertController>();
    agent->setWallpaperTunnelActiveForFullscreenAlertController(true, controller);
    EXPECT_EQ(KSUIFullscreenAlertAdapter::adapterForController(controller), nullptr) << "no alert: nothing";
    KSUIFullscreenAlertAdapter::activateAlertForController(controller, false, false, false, false);
    RunLoop::advance(2);
    const auto adapter = KSUIFullscreenAlertAdapter::adapterForController(controller);
    ASSERT_NE(adapter, nullptr);
    agent->setWallpaperTunnelActiveForFullscreenAlertController(true, controller);
    EXPECT_TRUE(adapter->isWallpaperTunnelActive());
    agent->setWallpaperTunnelActiveForFullscreenAlertController(false, controller);
    EXPECT_FALSE(adapter->isWallpaperTunnelActive());
    KSUIFullscreenAlertAdapter::deactivateAlertForController(controller, false, 0, false);
    RunLoop::advance(2);

    agent->updateInterfaceOrientationIfNecessary();
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("KSUserAgent thinks the screen is on").empty());
    lock();
    const auto& lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    lockScreen->setInScreenOffMode(true);
    ASSERT_TRUE(lockScreen->isInScreenOffMode());
    TestEnvironment::logs().clear();
    agent->updateInterfaceOrientationIfNecessary();
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Lock screen is undimming").empty());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("KSUserAgent thinks the screen is on").empty());
}
