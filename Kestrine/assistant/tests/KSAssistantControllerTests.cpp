#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantRootViewController.h"
#include "assistant/KSAssistantWindow.h"
#include "base/KSShellServices.h"

#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "assistant/KSUIPluginManager.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSPrototypeController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "testsupport/KSTestLaunch.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperControllerTestApi.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSMainWorkspace.h"
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/tests/KSAlertTesting.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ResourceDirectory.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "sillwork/SWPluginManager.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayLayoutElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records what the assistant tells its observers, as "<phase> <view type>".
class RecordingObserver final : public Object, public KSAssistantObserver {
public:
    void assistantViewWillAppear(const std::shared_ptr<KSAssistantController>&,
                                 KSAssistantViewType type) override {
        events.push_back("will appear " + std::to_string(type));
    }
    void assistantViewDidAppear(const std::shared_ptr<KSAssistantController>&,
                                KSAssistantViewType type) override {
        events.push_back("did appear " + std::to_string(type));
    }
    void assistantViewWillDisappear(const std::shared_ptr<KSAssistantController>&,
                                    KSAssistantViewType type) override {
        events.push_back("will disappear " + std::to_string(type));
    }
    void assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>&,
                                   KSAssistantViewType type) override {
        events.push_back("did disappear " + std::to_string(type));
    }
    std::vector<std::string> events;
};

// The shell launched past start-up and unlocked, with the assistant's
// plug-in loaded from its bundle.
class KSAssistantControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The assistant's plug-in bundle as the simulated device ships it,
        // where start-up finds it.
        const auto resources = ResourceDirectory::path();
        ASSERT_TRUE(resources.has_value());
        const auto pluginFolder = FileManager::join(*resources, "PlugIns");
        SWPluginManager::mainManager()->setShellPluginFolder(pluginFolder);
        SWPluginManager::mainManager()->setPluginFolders({pluginFolder});
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        controller = KSShellServices::current().assistant().assistantControllerIfExists();
        ASSERT_NE(controller, nullptr) << "start-up makes the assistant controller";
        plugin = controller->pluginController();
        ASSERT_NE(plugin, nullptr) << "Assistant.uibundle loads";
        observer = std::make_shared<RecordingObserver>();
        controller->addObserver(observer);
        visibilityPosts = 0;
        visibilityToken = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSAssistantVisibilityDidChangeNotification), nullptr, nullptr,
            [this](const Notification&) { ++visibilityPosts; });
        TestEnvironment::logs().clear();
    }

    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(visibilityToken); }

    // Brings the assistant up on the main screen the way a long home press does.
    void presentOnMainScreen() {
        ASSERT_TRUE(KSShellServices::current().assistant().uiPluginManager()->handleActivationEventEventSourceWithContext(
            KSUIPluginActivationEventHomeButton, 1, nullptr));
        RunLoop::advance(1);
        ASSERT_TRUE(controller->isPluginVisible());
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSAssistantController> controller;
    std::shared_ptr<KSUIPluginController> plugin;
    std::shared_ptr<RecordingObserver> observer;
    int visibilityPosts = 0;
    std::shared_ptr<Object> visibilityToken;
};

TEST_F(KSAssistantControllerTests, AHomeActivationPresentsOnTheMainScreenAndADismissalTakesItAway) {
    presentOnMainScreen();
    const auto window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 35);
    ASSERT_NE(window->assistantRootViewController(), nullptr);
    EXPECT_NE(window->assistantRootViewController()->assistantController(), nullptr);
    EXPECT_TRUE(controller->_mainDisplayLayoutElement()->isActivated());
    EXPECT_TRUE(KSAssistantController::isAssistantVisible());
    EXPECT_TRUE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen));
    EXPECT_FALSE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeBoth)) << "no car view";
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will appear 1", "did appear 1"}));
    EXPECT_EQ(visibilityPosts, 1);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Veska view did appear."));
    EXPECT_TRUE(controller->pluginSuppressesNotifications());
    double dim = 0;
    EXPECT_TRUE(controller->pluginWantsScreenDimInterval(&dim));
    EXPECT_EQ(dim, 30);

    int completions = 0;
    controller->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeBoth, 1,
                                                                       [&completions] { ++completions; });
    EXPECT_TRUE(controller->_dismissingReasons().contains(KSAssistantController::kMainScreenReason));
    EXPECT_FALSE(KSAssistantController::isAssistantRunningHidden());
    RunLoop::advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller->isPluginVisible());
    EXPECT_EQ(controller->window(), nullptr);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(controller->_mainDisplayLayoutElement()->isActivated());
    EXPECT_TRUE(controller->_dismissingReasons().empty());
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will appear 1", "did appear 1", "will disappear 1",
                                                          "did disappear 1"}));
    EXPECT_EQ(visibilityPosts, 2);
}

TEST_F(KSAssistantControllerTests, OverTheNotificationCentreTheAssistantIsRevealedAsTheCentreRetreats) {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimated(false);
    RunLoop::advance(1);
    ASSERT_TRUE(notificationCenter->isVisible());
    presentOnMainScreen();
    EXPECT_FALSE(notificationCenter->isVisible());
    const auto root = controller->window()->assistantRootViewController();
    ASSERT_NE(root->assistantController(), nullptr);
    EXPECT_TRUE(root->assistantController()->showsStatusBar()) << "the real status bar throughout";
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will appear 1", "did appear 1"}));
}

TEST_F(KSAssistantControllerTests, DismissalCompletionsRunOnceAndOnlyForARealViewType) {
    int completions = 0;
    const auto count = [&completions] { ++completions; };
    controller->dismissAssistantViewIfNecessaryWithAnimationCompletion(0, 1, count);
    EXPECT_EQ(completions, 0) << "type 0 never completes";
    for (const KSAssistantViewType type :
         {KSAssistantViewTypeEither, KSAssistantViewTypeBoth, KSAssistantViewTypeCorvidScreen}) {
        controller->dismissAssistantViewIfNecessaryWithAnimationCompletion(type, 1, count);
    }
    EXPECT_EQ(completions, 3) << "with no view up each completes at once";

    presentOnMainScreen();
    controller->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeMainScreen, 1,
                                                                       count);
    controller->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeMainScreen, 1,
                                                                       count);
    EXPECT_EQ(completions, 4) << "a dismissal under way: the second call completes at once";
    RunLoop::advance(1);
    EXPECT_EQ(completions, 5);
    EXPECT_FALSE(controller->isPluginVisible());

    // Without animation the dismissal is over when the call returns.
    presentOnMainScreen();
    controller->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeBoth, 0, count);
    EXPECT_EQ(completions, 6);
    EXPECT_FALSE(controller->isPluginVisible());
}

TEST_F(KSAssistantControllerTests, ViewTypeQueriesAnswerOnlyForKnownTypes) {
    presentOnMainScreen();
    for (const KSAssistantViewType type : {0, 4, -2}) {
        EXPECT_FALSE(KSAssistantController::isAssistantViewVisible(type)) << type;
    }
    EXPECT_TRUE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeEither));
}

TEST_F(KSAssistantControllerTests, TheDeviceUnlockAssertionIsHeldOnceAndCanBeHandedOver) {
    const auto authentication = controller->_authController();
    const int before =
        authentication->assertionCountOfType(KSFAuthenticationAssertion::SustainAuthentication);
    controller->setUnlockedDevice(true);
    controller->setUnlockedDevice(true);
    EXPECT_EQ(authentication->assertionCountOfType(KSFAuthenticationAssertion::SustainAuthentication),
              before + 1);
    const auto handedOver = controller->transferOwnershipOfAuthenticationAssertion();
    ASSERT_NE(handedOver, nullptr);
    EXPECT_EQ(controller->transferOwnershipOfAuthenticationAssertion(), nullptr);
    EXPECT_TRUE(controller->unlockedDevice());
    handedOver->invalidate();

    // A change of visibility clears the flag and ends a held assertion.
    controller->setUnlockedDevice(true);
    presentOnMainScreen();
    EXPECT_FALSE(controller->unlockedDevice());
    EXPECT_EQ(authentication->assertionCountOfType(KSFAuthenticationAssertion::SustainAuthentication),
              before);
}

TEST_F(KSAssistantControllerTests, AFingerMatchedWhileTheHomeButtonWasDownUnlocksOnlyWhenTheSensorAgrees) {
    const auto tessel = KSShellServices::current().lock().lockScreenManager()->tesselCoordinator();
    ASSERT_NE(tessel, nullptr);
    for (const bool matches : {true, false}) {
        tessel->setBioAuthenticatedWhileMenuButtonDown(true);
        KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(matches);
        presentOnMainScreen();
        EXPECT_EQ(controller->unlockedDevice(), matches) << matches;
        controller->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeBoth, 0);
        ASSERT_FALSE(controller->isPluginVisible());
    }
}

TEST_F(KSAssistantControllerTests, DialRequestsWaitForARunningAssistantAndUnknownApplicationsAreRefused) {
    EXPECT_FALSE(controller->uiPluginOpenURL(plugin, std::string("tel:5551234")));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Ignoring assisted tel: URL because assistant is dismissing or not visible"));
    EXPECT_FALSE(controller->uiPluginOpenURL(plugin, std::nullopt));
    EXPECT_FALSE(controller->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
        plugin, std::string("com.example.notinstalled"), std::nullopt, true));

    const auto settings = controller->activationSettings();
    EXPECT_TRUE(settings->boolForActivationSetting(kKSAppActivationSettingFromAssistant));
    EXPECT_FALSE(settings->boolForActivationSetting(kKSAppActivationSettingFromCorvid));
}

// What the assistant opens names the assistant's road and the URL it asks
// for; whether the assistant may go as the application comes is the request's.
TEST_F(KSAssistantControllerTests, AnApplicationTheAssistantOpensNamesItsRoadAndWhetherTheAssistantMayGo) {
    for (const bool allowDismissal : {true, false}) {
        SCOPED_TRACE(allowDismissal ? "may go" : "stays");
        KSWorkspaceActivateKestrine();
        RunLoop::advance(5);
        ASSERT_TRUE(controller->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
            plugin, std::string("com.orvane.messages"), std::string("sms:5551234"), allowDismissal));
        EXPECT_EQ(KSTestRunningLaunch(), (KSLaunchIntent{.bundleIdentifier = "com.orvane.messages",
                                                         .source = KSLaunchSource::Assistant,
                                                         .url = "sms:5551234"}));
        const auto request = KSTestRunningRequest();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->applicationContext()->activatingApplication()->flagForActivationSetting(
                      kKSAppActivationSettingFromAssistant),
                  allowDismissal ? SWSettingFlagYes : SWSettingFlagNo);
        RunLoop::advance(5);
        ASSERT_NE(KSWorkspaceFrontmostApplication(), nullptr);
        EXPECT_EQ(KSWorkspaceFrontmostApplication()->bundleIdentifier(), "com.orvane.messages");
    }
}

// Over a full-screen alert, an application the assistant opens takes the
// alert down, and the assistant goes once the application is up.
TEST_F(KSAssistantControllerTests, AnApplicationOpenedOverAnAlertTakesTheAssistantAwayOnceItIsUp) {
    const auto alert = std::make_shared<KSTestAlert>("Under the assistant");
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceActiveAlert(), alert);
    presentOnMainScreen();
    ASSERT_TRUE(controller->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
        plugin, std::string("com.orvane.messages"), std::nullopt, true));
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(KSWorkspaceActiveAlert(), nullptr);
    ASSERT_NE(KSWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(KSWorkspaceFrontmostApplication()->bundleIdentifier(), "com.orvane.messages");
    EXPECT_FALSE(controller->isPluginVisible()) << "the assistant went after the launch";
}

TEST_F(KSAssistantControllerTests, TheRunningFlagIsAnnounced) {
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAssistantIsRunningDidChangeNotification), nullptr, nullptr,
        [&posts](const Notification&) { ++posts; });
    controller->uiPluginIsNowRunning(plugin, true);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(KSAssistantController::isAssistantRunningHidden());
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSAssistantControllerTests, ALongHomePressBringsUpTheAssistant) {
    shell.perform("press home --duration 1");
    RunLoop::advance(1);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "performLongPressActions result: assistant handled it for home button activation"));
    EXPECT_TRUE(controller->isPluginVisible());
}

// The simulated device's assistant shows nothing of its own, so the home
// button is the way out: a press takes it down and the phone answers again.
TEST_F(KSAssistantControllerTests, AHomePressTakesTheAssistantDown) {
    shell.perform("press home --duration 1");
    RunLoop::advance(1);
    ASSERT_TRUE(controller->isPluginVisible());
    shell.perform("press home");
    RunLoop::advance(2);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("performSinglePressUpActions result: assistant handled it"));
    EXPECT_FALSE(controller->isPluginVisible());
    EXPECT_FALSE(KSAssistantController::isAssistantVisible());
    EXPECT_FALSE(plugin->handledButtonTapFromSource(1)) << "a tap while it is down is not the plug-in's";
}

// On the lock screen the assistant's arrival needs the wallpaper under it
// until its appearance animation has ended; elsewhere it asks for nothing.
TEST_F(KSAssistantControllerTests, OnTheLockScreenTheWallpaperIsRequiredUntilTheAppearanceAnimationEnds) {
    for (const bool locked : {false, true}) {
        if (locked) {
            KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton,
                                                                                               {});
            RunLoop::advance(2);
        }
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        const auto requiredByTheAssistant = [&wallpaper] {
            return KSWallpaperControllerTestApi::requireWallpaperReasons(*wallpaper).contains("Veska");
        };
        ASSERT_TRUE(KSShellServices::current().assistant().uiPluginManager()->handleActivationEventEventSourceWithContext(
            KSUIPluginActivationEventHomeButton, 1, nullptr));
        RunLoop::advance(0.2);
        EXPECT_EQ(requiredByTheAssistant(), locked) << "during the appearance, locked " << locked;
        RunLoop::advance(1);
        ASSERT_TRUE(controller->isPluginVisible());
        EXPECT_FALSE(requiredByTheAssistant()) << "after it, locked " << locked;
        controller->dismissAssistantViewIfNecessary(KSAssistantViewTypeBoth);
        RunLoop::advance(2);
    }
}

TEST_F(KSAssistantControllerTests, ACarEventWithoutACarScreenCompletesLaterWithNothingShown) {
    std::optional<bool> shown;
    EXPECT_TRUE(controller->uiPluginWantsActivationForEventCompletion(
        plugin, KSUIPluginActivationEventCorvidVoiceCommandButton,
        [&shown](bool activated) { shown = activated; }));
    EXPECT_FALSE(shown.has_value()) << "in a later turn of the main queue";
    RunLoop::runUntilIdle();
    EXPECT_EQ(shown, false);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Not activating assistant in corvid mode because corvid is not active : event=10 state=-1"));
    EXPECT_FALSE(KSAssistantController::isAssistantVisible());
}

TEST_F(KSAssistantControllerTests, TheEarGestureIsRefusedWhileProximityDetectionRunsAndTheAssistantIsDown) {
    RWSHIDServicesRequestProximityDetectionMode(1);
    std::optional<bool> refused;
    EXPECT_FALSE(controller->uiPluginWantsActivationForEventCompletion(
        plugin, KSUIPluginActivationEventRaiseToEar, [&refused](bool activated) { refused = activated; }));
    EXPECT_EQ(refused, false) << "answered at once";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Not activating assistant from ear gesture, prox active: Y, assistant active: N"));
    EXPECT_FALSE(controller->isPluginVisible());

    RWSHIDServicesRequestProximityDetectionMode(0);
    std::optional<bool> shown;
    EXPECT_TRUE(controller->uiPluginWantsActivationForEventCompletion(
        plugin, KSUIPluginActivationEventRaiseToEar, [&shown](bool activated) { shown = activated; }));
    RunLoop::advance(1);
    EXPECT_EQ(shown, true);
    EXPECT_TRUE(controller->isPluginVisible());
}

TEST_F(KSAssistantControllerTests, WithoutAHostedControllerTheRootFollowsTheScreen) {
    // The phone's home screen does not rotate: portrait only, on the main
    // screen and on any other.
    const auto root = std::make_shared<KSAssistantRootViewController>(nullptr);
    EXPECT_EQ(root->supportedInterfaceOrientations(), TKInterfaceOrientationMaskPortrait);
    const auto hosted = std::make_shared<KSUIPluginViewController>();
    root->setAssistantController(hosted);
    EXPECT_EQ(root->supportedInterfaceOrientations(), TKInterfaceOrientationMaskPortrait)
        << "the active orientation, which the hosted controller allows";
}

TEST_F(KSAssistantControllerTests, WhileUpApplicationsModalAlertsStayHidden) {
    const auto coordinator = application->modalAlertPresentationCoordinator();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_FALSE(coordinator->isHidingApplicationModalAlerts());
    presentOnMainScreen();
    EXPECT_TRUE(coordinator->isHidingApplicationModalAlerts());
    controller->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeBoth, 0);
    ASSERT_FALSE(controller->isPluginVisible());
    EXPECT_FALSE(coordinator->isHidingApplicationModalAlerts());
    EXPECT_EQ(controller->_modalAlertHidingAssertion(), nullptr);
}

TEST_F(KSAssistantControllerTests, AFingerTheSensorMatchesWhileUpUnlocksAndAfterwardsNothing) {
    const auto matcher = KSFSimulatedBiometricMatcher::sharedInstance();
    const auto sensor = KSUIBiometricResource::sharedInstance();
    presentOnMainScreen();
    ASSERT_FALSE(controller->unlockedDevice());
    matcher->presentFinger(true);
    sensor->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_TRUE(controller->unlockedDevice());

    controller->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeBoth, 0);
    ASSERT_FALSE(controller->isPluginVisible());
    matcher->presentFinger(true);
    sensor->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_FALSE(controller->unlockedDevice()) << "no longer listening";
}

TEST_F(KSAssistantControllerTests, OverTheControlCentreTheAssistantFadesInAsThePanelGoes) {
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    controlCenter->presentAnimated(false);
    RunLoop::advance(1);
    ASSERT_TRUE(controlCenter->isVisible());
    ASSERT_FALSE(controlCenter->isGrabberVisible());
    presentOnMainScreen();
    EXPECT_FALSE(controlCenter->isVisible());
    const auto hosted = controller->window()->assistantRootViewController()->assistantController();
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->view()->alpha(), 1);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will appear 1", "did appear 1"}));
}

} // namespace

// While the assistant shows, the switcher neither comes up over it nor goes.
TEST_F(KSAssistantControllerTests, TheSwitcherNeitherComesNorGoesWhileTheAssistantShows) {
    const auto switcher = KSShellServices::current().switcher().mainSwitcherViewController();
    presentOnMainScreen();
    switcher->activateSwitcherNoninteractively();
    RunLoop::advance(3);
    EXPECT_FALSE(switcher->isVisible());

    controller->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeMainScreen, 0);
    RunLoop::advance(3);
    ASSERT_FALSE(KSAssistantController::isAssistantVisible());
    switcher->activateSwitcherNoninteractively();
    RunLoop::advance(3);
    ASSERT_TRUE(switcher->isVisible());
    presentOnMainScreen();
    switcher->dismissSwitcherNoninteractively();
    RunLoop::advance(3);
    EXPECT_TRUE(switcher->isVisible()) << "the switcher stays under the assistant";
}

// The alerts' transition animations take the assistant away with the other
// overlays, at once, except for a remote alert the assistant brought up.
TEST_F(KSAssistantControllerTests, AnAlertAnimationsOverlayDismissalTakesTheAssistantUnlessItIsKept) {
    for (const auto dismissal : {KSAlertOverlayDismissal::All, KSAlertOverlayDismissal::KeepingTheAssistant}) {
        SCOPED_TRACE(dismissal == KSAlertOverlayDismissal::All ? "all" : "keeping the assistant");
        presentOnMainScreen();
        bool finished = false;
        KSAlertAnimationDismissOverlays(dismissal, [&finished] { finished = true; });
        EXPECT_TRUE(finished);
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->isPluginVisible(), dismissal == KSAlertOverlayDismissal::KeepingTheAssistant);
    }
}
