#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "update/KSLoginAppContainerView.h"
#include "update/KSLoginAppContainerViewController.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "update/KSLoginAppContainerViewControllerTestApi.h"
#include "update/KSUserSessionController.h"

#include "controlcenter/KSControlCenterController.h"
#include "update/KSLoginAppContainerPluginWrapperViewController.h"

#include "controlcenterui/CCUIControlCenterDefaults.h"
#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kestrineui/KSLockScreenPluginContext.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "applications/KSActivationSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class RecordingLoginObserver final : public KSLoginAppContainerViewControllerObserver {
public:
    void loginAppDidFinishLaunching(const std::shared_ptr<KSLoginAppContainerViewController>& container) override {
        containers.push_back(container);
    }
    std::vector<std::shared_ptr<KSLoginAppContainerViewController>> containers;
};

// A hoster whose launches the test answers.
class FakeSceneHoster final : public KSLoginAppSceneHosting {
public:
    std::vector<LaunchCompletion> launches;
    std::vector<bool> deferrals;
    std::vector<TKInterfaceOrientation> orientations;
    std::shared_ptr<TKView> content = std::make_shared<TKView>(Rect{});
    std::weak_ptr<KSLoginAppSceneHosterDelegate> hosterDelegate;

    void launchLoginAppWithCompletion(LaunchCompletion completion) override { launches.push_back(std::move(completion)); }
    void killLoginApp() override {}
    void updateSettingsWithTransitionBlockCompletion(const SettingsTransitionBlock& block,
                                                     SettingsCompletion) override {
        WKSMutableSceneSettings settings;
        block(settings);
        orientations.push_back(settings.interfaceOrientation());
    }
    std::shared_ptr<KSLoginAppSceneHosterDelegate> delegate() const override { return hosterDelegate.lock(); }
    void setDelegate(const std::weak_ptr<KSLoginAppSceneHosterDelegate>& delegate) override { hosterDelegate = delegate; }
    std::shared_ptr<TKView> contentView() override { return content; }
    std::string hostedAppBundleID() const override { return "com.orvane.doorstep"; }
    std::string hostedSceneIdentifier() const override { return "scene"; }
    std::shared_ptr<KSApplication> hostedApp() const override { return nullptr; }
    bool deferHIDEvents() const override { return deferrals.empty() ? false : deferrals.back(); }
    void setDeferHIDEvents(bool defer) override { deferrals.push_back(defer); }

    // Answers the oldest launch not yet answered.
    void answer(bool success) {
        auto completion = launches.front();
        launches.erase(launches.begin());
        completion(success, success ? std::nullopt : std::optional<std::string>("it could not launch"));
    }
};

struct ContainerWithFakeHoster {
    ContainerWithFakeHoster() {
        container->_setTargetScreen(TKScreen::mainScreen());
        container->addLoginObserver(observer);
    }
    const std::shared_ptr<FakeSceneHoster> hoster = std::make_shared<FakeSceneHoster>();
    const std::shared_ptr<KSLoginAppContainerViewController> container =
        std::make_shared<KSLoginAppContainerViewController>(hoster, nullptr);
    const std::shared_ptr<RecordingLoginObserver> observer = std::make_shared<RecordingLoginObserver>();
};

std::size_t countLogs(const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : TestEnvironment::logs().messages()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(KSLoginAppContainerViewControllerTests, ActivationLaunchesTheLoginSceneHoldingTheWorkspaceQueueUntilItIsUp) {
    ContainerWithFakeHoster fixture;
    fixture.container->activate();
    ASSERT_EQ(fixture.hoster->launches.size(), 1U);
    EXPECT_TRUE(WKWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_EQ(fixture.hoster->deferrals, (std::vector<bool>{true}));

    fixture.hoster->answer(true);
    EXPECT_FALSE(WKWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_EQ(fixture.container->loginContainerView()->contentView(), fixture.hoster->content);
    EXPECT_EQ(fixture.observer->containers.size(), 1U);

    fixture.container->deactivate();
    EXPECT_EQ(fixture.hoster->deferrals, (std::vector<bool>{true, false}));
    // Back on top of the alert stack, the container keeps the scene it has.
    fixture.container->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromDeactivatingAlert);
    fixture.container->activate();
    EXPECT_TRUE(fixture.hoster->launches.empty());
}

TEST(KSLoginAppContainerViewControllerTests, FailedLaunchesAndEndsOfTheSceneAreRetriedASecondLaterWithoutLimit) {
    ContainerWithFakeHoster fixture;
    fixture.container->activate();
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        fixture.hoster->answer(false);
        EXPECT_FALSE(WKWorkspaceEventQueue::sharedInstance()->isLocked());
        RunLoop::advance(0.9);
        EXPECT_TRUE(fixture.hoster->launches.empty());
        RunLoop::advance(0.1);
        ASSERT_EQ(fixture.hoster->launches.size(), 1U);
        EXPECT_EQ(countLogs("Failed to activate login scene, retrying; error = it could not launch"),
                  static_cast<std::size_t>(failure));
    }
    fixture.hoster->answer(true);
    EXPECT_EQ(fixture.observer->containers.size(), 1U);

    fixture.container->sceneDeactivatedWithError(std::string("the process ended"));
    EXPECT_EQ(fixture.container->loginContainerView()->contentView(), nullptr);
    RunLoop::advance(1);
    ASSERT_EQ(fixture.hoster->launches.size(), 1U);
    EXPECT_EQ(countLogs("Login scene deactivated with error, relaunching it; error = the process ended"), 1U);
}

TEST(KSLoginAppContainerViewControllerTests, TheSceneTurnsToTheOrientationOfTheContainersWindow) {
    ContainerWithFakeHoster fixture;
    fixture.container->viewWillTransitionToSizeWithTransitionCoordinator({200, 100}, nullptr);
    ASSERT_EQ(fixture.hoster->orientations.size(), 1U);
    // Without a window the scene stays upright.
    EXPECT_EQ(fixture.hoster->orientations.front(), TKInterfaceOrientation::Portrait);
}

TEST(KSLoginAppContainerViewControllerTests, OnlyTheControlCentreMayPresentAGestureAndOnlyWhenAlwaysEnabled) {
    ContainerWithFakeHoster fixture;
    EXPECT_TRUE(fixture.container->suppressesControlCenter());
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    EXPECT_FALSE(fixture.container->isSystemGesturePermittedForPresentingController(controlCenter.get()));

    UserDefaults::forDomain(CCUIControlCenterDefaults::kDomain)
        ->setObjectForKey(Value(true), std::string(CCUIControlCenterDefaults::kShouldAlwaysBeEnabledKey));
    EXPECT_FALSE(fixture.container->suppressesControlCenter());
    EXPECT_TRUE(fixture.container->isSystemGesturePermittedForPresentingController(controlCenter.get()));
    EXPECT_FALSE(fixture.container->isSystemGesturePermittedForPresentingController(fixture.container.get()));
}

TEST(KSLoginAppContainerViewControllerTests, ADoubleTapGoesNowhereWhileTheLoginApplicationDoesNotInterceptTheButton) {
    ContainerWithFakeHoster fixture;
    EXPECT_FALSE(fixture.container->handleMenuButtonDoubleTap());
    EXPECT_EQ(fixture.container->displayLayoutElementIdentifier(), "com.orvane.Kestrine.login");
}

TEST(KSLoginAppContainerViewControllerTests, OnlyTheDeviceLostPluginIsShown) {
    ContainerWithFakeHoster fixture;
    EXPECT_FALSE(fixture.container->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Other")));
    EXPECT_FALSE(fixture.container->enableLockScreenPluginWithContext(nullptr));
    EXPECT_FALSE(
        fixture.container->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("SeekwardLockScreen")));
    EXPECT_EQ(fixture.container->pluginWrapperViewController(), nullptr);
}

TEST(KSLoginAppContainerViewControllerTests, ALoginSessionOrAForcedLoginWindowGetsTheLoginContainer) {
    const struct {
        bool loginSession;
        bool forceLoginWindow;
        bool container;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.loginSession << " " << test.forceLoginWindow);
        KSTestStartAfresh();
        KSShellServices::current().update().userSessionController()->setLoginSession(test.loginSession);
        KSShellServices::current().base().localDefaults()->multiUserDefaults()->setForceLoginWindow(
            test.forceLoginWindow);
        const auto controller = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<KSLoginAppContainerViewController>(controller) != nullptr, test.container);
    }
}

TEST(KSLoginAppContainerViewControllerTests, ObserversHearTheLoginApplicationFinishOnceEach) {
    auto container = std::make_shared<KSLoginAppContainerViewController>();
    auto kept = std::make_shared<RecordingLoginObserver>();
    auto removed = std::make_shared<RecordingLoginObserver>();
    container->addLoginObserver(kept);
    container->addLoginObserver(kept);
    container->addLoginObserver(removed);
    container->removeLoginObserver(removed.get());

    KSLoginAppContainerViewControllerTestApi::loginAppDidFinishLaunching(*container);
    ASSERT_EQ(kept->containers.size(), 1U);
    EXPECT_EQ(kept->containers.front(), container);
    EXPECT_TRUE(removed->containers.empty());
}

TEST(KSLoginAppContainerViewControllerTests, TheLoginWindowNeverUnlocksAndAutoUnlocksOnlyForItsTwoSources) {
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    for (int value = 0; value <= 30; ++value) {
        const std::optional<KSUnlockSource> source = KSUnlockSourceFromValue(value);
        if (!source) {
            continue;
        }
        SCOPED_TRACE(value);
        EXPECT_FALSE(container->canUIUnlockFromSource(*source));
        EXPECT_FALSE(container->canBeDeactivatedForUIUnlockFromSource(*source));
        EXPECT_FALSE(container->requiresPasscodeInputForUIUnlockFromSourceWithOptions(*source, {}));
        EXPECT_EQ(container->shouldAutoUnlockForSource(*source),
                  *source == KSUnlockSource::Cover || *source == KSUnlockSource::Tessel);
    }
    EXPECT_TRUE(container->hasTranslucentBackground());
    EXPECT_FALSE(container->showsKestrineStatusBar());
    EXPECT_TRUE(container->allowsStackingOfAlert(nullptr));
    EXPECT_TRUE(container->shouldShowLockStatusBarTime());
    EXPECT_FALSE(container->shouldDisableALS());
}

TEST(KSLoginAppContainerViewControllerTests, ItsDisplayIsTheContainerViewAtTheAskedSize) {
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    const auto display = container->alertDisplayViewWithSize({300, 200});
    EXPECT_EQ(display, std::static_pointer_cast<KSAlertView>(container->loginContainerView()));
    EXPECT_EQ(display->frame().size, (Size{300, 200}));
}

TEST(KSLoginAppContainerViewControllerTests, TheLoginApplicationSetsTheIdleTimerAndRotationLock) {
    KSTestStartAfresh();
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    EXPECT_FALSE(container->wantsLockScreenIdleTimer());
    container->sceneUpdatedIdleTimerMode(1);
    EXPECT_TRUE(container->wantsLockScreenIdleTimer());
    container->sceneUpdatedIdleTimerMode(2);
    EXPECT_FALSE(container->wantsLockScreenIdleTimer());

    const auto orientationLock = KSShellServices::current().backlight().orientationLockManager();
    for (const std::int64_t mode : {1, 2, 1, 0}) {
        SCOPED_TRACE(mode);
        container->sceneUpdatedRotationMode(mode);
        EXPECT_EQ(orientationLock->lockOverrideReasons().count(KSLoginAppContainerViewController::kRotationLockReason),
                  mode == 1 ? 1U : 0U);
    }
}

TEST(KSLoginAppContainerViewControllerTests, TheStatusBarShowsWhileAnyReasonAsksAndGoesWithTheContainer) {
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    container->_setTargetScreen(TKScreen::mainScreen());
    container->activate();
    const auto assertion = container->_statusBarSettingsAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(assertion->level(), KSLoginAppContainerViewController::kStatusBarAssertionLevel);
    EXPECT_TRUE(assertion->statusBarHidden());

    KSLoginAppContainerViewControllerTestApi::showStatusBarForReason(*container, "SeekwardLockScreen");
    KSLoginAppContainerViewControllerTestApi::showStatusBarForReason(*container, "SeekwardLockScreen");
    KSLoginAppContainerViewControllerTestApi::showStatusBarForReason(*container, "other");
    EXPECT_FALSE(assertion->statusBarHidden());
    KSLoginAppContainerViewControllerTestApi::hideStatusBarForReason(*container, "SeekwardLockScreen");
    EXPECT_FALSE(assertion->statusBarHidden());
    KSLoginAppContainerViewControllerTestApi::hideStatusBarForReason(*container, "absent");
    EXPECT_FALSE(assertion->statusBarHidden());
    KSLoginAppContainerViewControllerTestApi::hideStatusBarForReason(*container, "other");
    EXPECT_TRUE(assertion->statusBarHidden());
    EXPECT_EQ(container->_statusBarSettingsAssertion(), assertion);

    container->deactivate();
    EXPECT_FALSE(assertion->isValid());
    EXPECT_EQ(container->_statusBarSettingsAssertion(), nullptr);
}
