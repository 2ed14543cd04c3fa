#include "animations/KSUIStartupFromBlackAnimationController.h"
#include "animations/KSUIStartupFromOverlayAnimationController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSDefaults.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "core/KSBaseStartupTransition.h"
#include "core/KSInitialRestartState.h"
#include "core/KSShell.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionToApp.h"
#include "core/KSStartupTransitionToHome.h"
#include "core/KSStartupTransitionToLockOut.h"
#include "core/KSStartupTransitionToLoginWindow.h"
#include "core/KSStartupTransitionToSetup.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "testsupport/KSTestShell.h"
#include "update/KSUIStartupToLoginWindowAnimationController.h"
#include "update/KSUIStartupToUserSetupAppZoomInAnimationController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBulletinWindowController.h"
#include "homescreen/KSIconController.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayRenderOverlayDescriptor.h"
#include "settings/KSPrototypeController.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWPlatform.h"
#include "testsupport/KSTestDevice.h"
#include "update/KSSetupManager.h"
#include "welkin/WKDisplayManager.h"
#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSUIControllerTestApi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A destination whose screen never comes up.
class StuckTransition final : public KSBaseStartupTransition {
public:
    using KSBaseStartupTransition::KSBaseStartupTransition;
    void performTransitionWithCompletionBlock(std::function<void()>) override {}
};

// The lock screen, noting the request the lock asks its animation for.
class AskedLockOut final : public KSStartupTransitionToLockOut {
public:
    using KSStartupTransitionToLockOut::KSStartupTransitionToLockOut;
    std::shared_ptr<KSUIAnimationController>
    suggestedLockAnimationForTransitionRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) override {
        askedFor = request;
        return nullptr;
    }
    std::shared_ptr<KSMainWorkspaceTransitionRequest> askedFor;
};

class KSStartupDestinationTests : public ::testing::Test {
protected:
    void SetUp() override {
        registry = KSTestDevice::install(
            {KSTestDevice::application("com.example.notes"),
             KSTestDevice::application(std::string(KSSetupManager::kSetupApplicationBundleIdentifier))},
            false);
        // As the shell starts it: the animations reach the banners and the
        // home screen through what it hands down.
        KSMainWorkspace::start({.animations = KSShellAnimationProviders(KSShellServices::current())});
        // As when the start-up transition begins, on an unlocked device.
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        KSShellServices::current().homeScreen().iconController();
        uiController = KSShellServices::current().homeScreen().uiController();
        RunLoop::runUntilIdle();
    }

    static std::shared_ptr<KSStartupTransitionContext> contextWithURL(std::optional<std::string> url) {
        auto context = std::make_shared<KSStartupTransitionContext>();
        context->setApplicationLaunchURL(std::move(url));
        return context;
    }

    // The boot state of a setup start: a passcode or not, and whether the
    // last run ended by the person powering down.
    static std::shared_ptr<KSInitialRestartState> setupState(bool passcode, bool fromUserPowerDown) {
        auto state = std::make_shared<KSInitialRestartState>();
        state->setHasPasscodeSet(passcode);
        state->setRequiresSetup(true);
        state->setBootDefaults(KSShellServices::current().base().localDefaults()->bootDefaults());
        state->bootDefaults()->setComingFromUserPowerDown(fromUserPowerDown);
        return state;
    }

    static std::shared_ptr<RWSDisplayRenderOverlay> presentedOverlay() {
        auto overlay = std::make_shared<RWSDisplayRenderOverlay>(
            RWSDisplayRenderOverlayDescriptor("test", WKDisplayManager::sharedInstance()->mainDisplay()));
        overlay->present();
        return overlay;
    }

    std::shared_ptr<KSApplication> setupApplication() const { return registry->setupApplication(); }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSUIController> uiController;
};

} // namespace

TEST_F(KSStartupDestinationTests, HomeBringsBackTheContentAndCompletes) {
    uiController->tearDownIconListAndBar();
    auto transition = std::make_shared<KSStartupTransitionToHome>(contextWithURL(std::nullopt));

    transition->begin();
    RunLoop::runUntilIdle();

    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
    EXPECT_FALSE(KSUIControllerTestApi::isIconListAndBarTornDown(*uiController));
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons().count(
        "KSUIStartupToHomescreenAnimationController"))
        << "the animation gives back what it held off";
}

TEST_F(KSStartupDestinationTests, LockScreenLocksTheUIAndCompletes) {
    auto transition = std::make_shared<KSStartupTransitionToLockOut>(contextWithURL(std::nullopt));

    transition->begin();
    RunLoop::runUntilIdle();

    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(transition->isComplete());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("LockUI from source: UNKNOWN (12)"));
}

TEST_F(KSStartupDestinationTests, AURLNoApplicationOpensFallsBackToTheHomeScreen) {
    uiController->tearDownIconListAndBar();
    auto transition = std::make_shared<KSStartupTransitionToApp>(contextWithURL("nosuchscheme://x"));

    transition->begin();
    RunLoop::runUntilIdle();

    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
    EXPECT_FALSE(KSUIControllerTestApi::isIconListAndBarTornDown(*uiController))
        << "the home screen came up instead";
}

TEST_F(KSStartupDestinationTests, TheApplicationOfTheURLLaunchesBehindTheBlackFadeWhichGoesWithTheTransition) {
    auto transition = std::make_shared<KSStartupTransitionToApp>(contextWithURL("search://com.example.notes"));
    const auto fadeWindow = KSUIStartupFromBlackAnimationController::fadeWindow();

    transition->begin();
    RunLoop::runUntilIdle();
    EXPECT_EQ(fadeWindow->_debugName(), "FadeWindow");
    EXPECT_FALSE(fadeWindow->isHidden()) << "black while the application launches";
    EXPECT_FALSE(fadeWindow->subviews().empty());
    EXPECT_FALSE(transition->isComplete());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Launching com.example.notes:100 (foreground)"));

    // Whether the activation succeeds or fails, the black view goes and the
    // start-up ends without waiting for the time-out.
    RunLoop::advance(5);
    EXPECT_TRUE(fadeWindow->subviews().empty()) << "the black view went with the clean-up";
    EXPECT_TRUE(fadeWindow->isHidden());
    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
}

TEST_F(KSStartupDestinationTests, TheLaunchingApplicationShowsLiveBehindTheBlackView) {
    auto transition = std::make_shared<KSStartupTransitionToApp>(contextWithURL("search://com.example.notes"));
    const auto fadeWindow = KSUIStartupFromBlackAnimationController::fadeWindow();
    transition->begin();

    std::shared_ptr<KSSceneLayoutAnimationWrapperView> liveCopy;
    for (int step = 0; step < 100 && !liveCopy && !transition->isComplete(); ++step) {
        RunLoop::advance(0.05);
        const auto containers = fadeWindow->subviews();
        const auto layers = containers.empty() ? std::vector<std::shared_ptr<TKView>>{} : containers.front()->subviews();
        if (layers.size() == 2) {
            liveCopy = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(layers.front());
        }
    }
    ASSERT_NE(liveCopy, nullptr) << "a copy of the application's layout, at the back";
    const auto primary = liveCopy->elementWrapperViewForLayoutRole(KSLayoutRole::Primary);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->appView()->application()->bundleIdentifier(), "com.example.notes");
    EXPECT_EQ(primary->appView()->displayMode(), KSAppViewDisplayMode::LiveContent);

    RunLoop::advance(5);
    EXPECT_TRUE(transition->isComplete());
    EXPECT_EQ(liveCopy->superview(), nullptr);
    EXPECT_TRUE(primary->appView()->isInvalidated());
}

TEST_F(KSStartupDestinationTests, ATransitionThatNeverFinishesCompletesAfterItsTimeOut) {
    auto transition =
        std::make_shared<StuckTransition>(KSStartupTransitionDestination::Home, contextWithURL(std::nullopt));

    transition->begin();
    RunLoop::advance(KSBaseStartupTransition::kTimeout - 1);
    EXPECT_FALSE(transition->isComplete());

    RunLoop::advance(2);
    EXPECT_TRUE(transition->isComplete());
    EXPECT_TRUE(transition->timedOut());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("did not finish within 30 s").empty());
}

TEST_F(KSStartupDestinationTests, SetupStartsUnderTheLockScreenWhereAPasscodeGuardsTheDevice) {
    KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    auto transition =
        std::make_shared<KSStartupTransitionToSetup>(contextWithURL(std::nullopt), setupState(true, true));
    auto& logs = TestEnvironment::logs();

    transition->begin();
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_FALSE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    EXPECT_TRUE(logs.containsMessage("Passcode locking if necessary, because we're transitioning at boot to Setup."));
    // The lock screen goes up first, as the workspace's alert; setup's launch follows it.
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    EXPECT_NE(std::dynamic_pointer_cast<KSAppsToAlertWorkspaceTransaction>(workspace->currentTransaction()), nullptr);
    std::shared_ptr<KSActivateAppUnderLockScreenWorkspaceTransaction> launch;
    for (int step = 0; step < 100 && !launch; ++step) {
        RunLoop::advance(0.01);
        launch = std::dynamic_pointer_cast<KSActivateAppUnderLockScreenWorkspaceTransaction>(
            workspace->currentTransaction());
    }
    ASSERT_NE(launch, nullptr) << "setup is launched beneath the lock screen";
    const auto entity = launch->transitionRequest()->applicationContext()->activatingApplication();
    EXPECT_TRUE(entity->boolForActivationSetting(kKSAppActivationSettingLaunchForegroundUnderLockScreen));
    EXPECT_TRUE(entity->boolForActivationSetting(kKSAppActivationSettingNoAnimate));

    RunLoop::advance(5);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->busyReasons().count(
        "com.orvane.mauvelgreetel"));
    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
}

TEST_F(KSStartupDestinationTests, SetupAfterAPowerDownWithoutPasscodeStartsAtOnceInPortrait) {
    auto transition =
        std::make_shared<KSStartupTransitionToSetup>(contextWithURL(std::nullopt), setupState(false, true));

    transition->begin();
    EXPECT_EQ(std::dynamic_pointer_cast<KSActivateAppUnderLockScreenWorkspaceTransaction>(
                  KSShellServices::current().workspace().mainWorkspace()->currentTransaction()),
              nullptr);
    RunLoop::advance(5);

    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    const auto foreground = KSWorkspaceForegroundApplications();
    EXPECT_EQ(foreground, std::vector<std::shared_ptr<KSApplication>>{setupApplication()});
    EXPECT_TRUE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideReasons().count(
        "KSOrientationLockedForGreetel"));
    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
}

TEST_F(KSStartupDestinationTests, SetupOnATabletKeepsItsOrientation) {
    SWPlatform::sharedInstance()->setDeviceClass(2);
    auto transition =
        std::make_shared<KSStartupTransitionToSetup>(contextWithURL(std::nullopt), setupState(false, true));

    transition->begin();
    RunLoop::advance(5);

    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideReasons().count(
        "KSOrientationLockedForGreetel"));
    EXPECT_TRUE(transition->isComplete());
}

TEST_F(KSStartupDestinationTests, SetupUnderTheLastRunsPictureTakesItAwayOnceSetupIsActive) {
    auto context = contextWithURL(std::nullopt);
    const auto overlay = presentedOverlay();
    context->setOverlay(overlay);
    auto transition = std::make_shared<KSStartupTransitionToSetup>(context, setupState(true, false));

    transition->begin();
    RunLoop::advance(5);

    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked()) << "no lock under the picture";
    EXPECT_FALSE(overlay->isPresented());
    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
}

TEST_F(KSStartupDestinationTests, ANewUsersSetupZoomsInOverAPictureOfTheScreenAndTakesTheLoginPictureAway) {
    auto context = contextWithURL(std::nullopt);
    const auto overlay = presentedOverlay();
    context->setOverlay(overlay);
    context->setLogin(true);
    auto transition = std::make_shared<KSStartupTransitionToSetup>(context, setupState(true, false));
    const auto window = KSUIStartupToUserSetupAppZoomInAnimationController::transitionWindow();

    transition->begin();
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> zooming;
    for (int step = 0; step < 200 && !zooming && !transition->isComplete(); ++step) {
        RunLoop::advance(0.01);
        const auto containers = window->subviews();
        const auto layers = containers.empty() ? std::vector<std::shared_ptr<TKView>>{} : containers.front()->subviews();
        if (layers.size() == 2) {
            zooming = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(layers.back());
        }
    }
    ASSERT_NE(zooming, nullptr) << "setup's live copy in front of the picture of the screen";
    EXPECT_EQ(window->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 5);
    EXPECT_FALSE(overlay->isPresented()) << "the last session's picture goes at once";
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked())
        << "a login never starts setup under the lock";

    RunLoop::advance(5);
    EXPECT_TRUE(transition->isComplete());
    EXPECT_FALSE(transition->timedOut());
    EXPECT_EQ(zooming->superview(), nullptr);
    EXPECT_EQ(zooming->transform(), AffineTransform::identity());
    EXPECT_DOUBLE_EQ(zooming->alpha(), 1);
}

TEST_F(KSStartupDestinationTests, TheSetupZoomRunsOnlyForTheSetupApplication) {
    const auto request =
        KSShellServices::current().workspace().mainWorkspace()->createRequestForApplicationActivationOptions(
            KSWorkspaceApplication::entityForApplication(
                registry->applicationWithBundleIdentifier("com.example.notes")),
            0);
    EXPECT_THROW(KSUIStartupToUserSetupAppZoomInAnimationController(request, nullptr), InternalInconsistencyException);
}

TEST_F(KSStartupDestinationTests, TheLoginWindowLocksLikeTheLockScreen) {
    auto transition = std::make_shared<KSStartupTransitionToLoginWindow>(contextWithURL(std::nullopt));
    EXPECT_EQ(transition->destination(), KSStartupTransitionDestination::LoginWindow);

    transition->begin();
    RunLoop::runUntilIdle();

    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(transition->isComplete());
}

TEST_F(KSStartupDestinationTests, TheLockAsksTheDestinationForTheAnimationOfItsTransaction) {
    auto transition = std::make_shared<AskedLockOut>(contextWithURL(std::nullopt));
    transition->begin();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(transition->isComplete());
    ASSERT_NE(transition->askedFor, nullptr);
    EXPECT_EQ(transition->askedFor->eventLabel(), std::optional<std::string>("Activate LockScreen"));
}

TEST_F(KSStartupDestinationTests, OnlyALogoutBringsTheLoginWindowUpOverTheLastSessionsPicture) {
    const auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    for (const bool logout : {false, true}) {
        SCOPED_TRACE(logout);
        auto context = contextWithURL(std::nullopt);
        context->setLogout(logout);
        context->setOverlay(presentedOverlay());
        auto transition = std::make_shared<KSStartupTransitionToLoginWindow>(context);
        const auto animation = std::dynamic_pointer_cast<KSUIStartupToLoginWindowAnimationController>(
            transition->suggestedLockAnimationForTransitionRequest(request));
        EXPECT_EQ(animation != nullptr, logout);
        if (animation) {
            EXPECT_EQ(animation->persistentSnapshotOverlay(), context->overlay());
        }
    }
}

TEST_F(KSStartupDestinationTests, TheLoginWindowAnimationWaitsForTheLoginApplicationAndGivesBackTheBanners) {
    const auto overlay = presentedOverlay();
    const auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    const auto animation = KSUIStartupToLoginWindowAnimationController::withTransitionRequestOverlay(request, overlay);
    animation->begin();
    RunLoop::advance(5);
    EXPECT_FALSE(animation->isComplete());
    EXPECT_TRUE(overlay->isPresented()) << "the login application is still launching";
    EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->isBusy());

    animation->loginAppDidFinishLaunching(nullptr);
    RunLoop::advance(0.01);
    ASSERT_NE(animation->containerView(), nullptr);
    ASSERT_NE(animation->containerView()->backgroundColor(), nullptr);
    EXPECT_EQ(*animation->containerView()->backgroundColor(), *TKColor::blackColor());
    EXPECT_EQ(animation->containerView()->window(), KSUIStartupToLoginWindowAnimationController::transitionWindow());
    RunLoop::advance(1.1);
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(overlay->isPresented());
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->isBusy());
}

TEST_F(KSStartupDestinationTests, TheOverlayAnimationEndsWithItsSettingsOrAtOnceWithout) {
    for (const double duration : {0.5, -1.0}) {
        SCOPED_TRACE(duration);
        const auto overlay = presentedOverlay();
        const auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        auto animation = std::make_shared<KSUIStartupFromOverlayAnimationController>(request, overlay);
        if (duration > 0) {
            animation->setAnimationSettings(SWAnimationSettings::settingsWithDuration(duration));
        }

        animation->begin();
        RunLoop::advance(0.01);
        EXPECT_EQ(animation->isComplete(), duration < 0);
        EXPECT_EQ(overlay->isPresented(), duration > 0) << "fading over the settings' time";

        RunLoop::advance(std::max(duration, 0.0));
        EXPECT_TRUE(animation->isComplete());
        EXPECT_FALSE(overlay->isPresented());
    }
}

TEST(KSStartupApplicationOrientationTests, OverTheLastRunsPictureTheApplicationLaunchesInItsOrientationOnlyWhenAllAgree) {
    // On the tablet, whose home screen turns: a full-screen application launches in landscape only there.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
    const auto app = shell.application();
    struct Case {
        const char* bundleIdentifier;
        TKInterfaceOrientation shell;
        TKInterfaceOrientation overlay;
        bool launchesInOverlayOrientation;
    };
    for (const Case& test : {Case{"com.orvane.maps", TKInterfaceOrientation::Portrait,
                                  TKInterfaceOrientation::LandscapeRight, false},
                             Case{"com.orvane.weather", TKInterfaceOrientation::LandscapeRight,
                                  TKInterfaceOrientation::Unknown, false},
                             Case{"com.orvane.calendar", TKInterfaceOrientation::LandscapeRight,
                                  TKInterfaceOrientation::LandscapeRight, true}}) {
        SCOPED_TRACE(test.bundleIdentifier);
        app->orientation().noteInterfaceOrientationChangedForceLogMessage(test.shell, true, "test");
        RWSDisplayRenderOverlayDescriptor descriptor("test", WKDisplayManager::sharedInstance()->mainDisplay());
        descriptor.setInterfaceOrientation(test.overlay);
        const auto overlay = std::make_shared<RWSDisplayRenderOverlay>(descriptor);
        overlay->present();
        auto context = std::make_shared<KSStartupTransitionContext>();
        context->setApplicationLaunchURL(std::string("search://") + test.bundleIdentifier);
        context->setOverlay(overlay);
        constexpr std::string_view kLaunchOrientationLine = "Setting interface orientation for app at launch to 3";
        const auto linesBefore = TestEnvironment::logs().recordsContaining(kLaunchOrientationLine).size();
        auto transition = std::make_shared<KSStartupTransitionToApp>(context);
        transition->begin();
        RunLoop::runUntilIdle();
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(kLaunchOrientationLine).size() - linesBefore,
                  test.launchesInOverlayOrientation ? 1u : 0u);
        RunLoop::advance(10);
        EXPECT_TRUE(transition->isComplete());
    }
}
