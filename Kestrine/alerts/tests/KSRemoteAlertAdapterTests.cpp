#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "backlight/KSBacklightController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSDeactivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSRemoteAlertConfiguration.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKLegibilitySettings.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KSRemoteAlertTesting;

namespace {

class KSRemoteAlertAdapterTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSWorkspaceTestingApplications::installAndStartWorkspace({kService});
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        service.install();
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<KSRemoteAlertAdapter> connected(const Value& options = Value()) {
        auto adapter = connect(options);
        EXPECT_TRUE(adapter);
        EXPECT_TRUE(service.last);
        return adapter;
    }

    // Brings the alert up through the main workspace.
    void show(const std::shared_ptr<KSRemoteAlertAdapter>& adapter) {
        ASSERT_TRUE(KSWorkspaceActivateAlert(adapter));
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        ASSERT_EQ(KSWorkspaceActiveAlert(), adapter);
    }

    Registration service;
};

} // namespace

TEST_F(KSRemoteAlertAdapterTests, TheRequestsOptionsShapeTheAlertAndWrongTypesCountAsAbsent) {
    const std::string uuid = "5F3A9C21-0B7E-4D2A-9C11-2E4B6A7D8F90";
    Value options;
    options.set(std::string(KSSUIRemoteAlertOptionImpersonatesApplicationBundleID), Value("com.orvane.maps"));
    options.set(std::string(KSSUIRemoteAlertOptionWantsWallpaperTunnel), Value(true));
    options.set(std::string(KSSUIRemoteAlertOptionDismissalAnimationStyle), Value(2));
    options.set(std::string(KSSUIRemoteAlertOptionLaunchingInterfaceOrientation), Value(3));
    options.set(std::string(KSSUIRemoteAlertOptionInitialBackgroundStyle), Value(4));
    options.set(std::string(KSSUIRemoteAlertOptionStatusBarStyle), Value(0));
    options.set(std::string(KSSUIRemoteAlertOptionUserInfo), Value(Value::Dictionary{{"call", Value(7)}}));
    options.set(std::string(KSSUIRemoteAlertOptionActivityContinuationIdentifier), Value(uuid));
    options.set(std::string(KSSUIRemoteAlertOptionDisableFadeInAnimation), Value(1));
    // Strings where numbers belong: read as NO.
    options.set(std::string(KSSUIRemoteAlertOptionDismissWithHomeButton), Value("YES"));
    options.set(std::string(KSSUIRemoteAlertOptionSuppressVeska), Value("1"));
    const auto adapter = connected(options);
    ASSERT_TRUE(adapter);

    EXPECT_EQ(adapter->_impersonatesApplicationWithBundleID(), std::optional<std::string>("com.orvane.maps"));
    EXPECT_TRUE(adapter->wantsWallpaperTunnel());
    EXPECT_TRUE(adapter->hasTranslucentBackground());
    EXPECT_FALSE(adapter->isWallpaperTunnelActive()) << "the creating request does not open the tunnel";
    EXPECT_EQ(adapter->dismissalAnimationStyle(), 2);
    EXPECT_FALSE(adapter->suppressesNotificationCenter());
    EXPECT_EQ(adapter->preferredInterfaceOrientationForPresentation(),
              TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(adapter->requestedBackgroundStyle(), 4);
    EXPECT_EQ(adapter->statusBarStyle(), 0);
    ASSERT_TRUE(adapter->legibilitySettings());
    EXPECT_EQ(adapter->legibilitySettings()->style(), 2);
    EXPECT_TRUE(adapter->disablesFadeInAnimation());
    EXPECT_FALSE(adapter->suppressesVeska());
    EXPECT_EQ(adapter->serviceBundleIdentifier(), kService);
    EXPECT_EQ(adapter->_displayLayoutElementIdentifier(), kService);
    EXPECT_TRUE(adapter->isRemote());
    EXPECT_EQ(service.last->calls,
              (std::vector<std::string>{"userInfo(" +
                                            Value(Value::Dictionary{{"call", Value(7)}}).description() + ")",
                                        "continuation(" + uuid + ")"}));

    // A home press without home dismissal is consumed and does nothing.
    EXPECT_TRUE(adapter->handleMenuButtonTap());
    EXPECT_FALSE(adapter->userRequestedHomeButtonDismissal());
}

TEST_F(KSRemoteAlertAdapterTests, AServiceThatCannotBeReachedGivesNoAdapterAndTheError) {
    std::shared_ptr<const TKViewServiceError> error;
    EXPECT_FALSE(connect(Value(), &error, "NoSuchController"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), TKViewServiceError::ViewControllerClassNotFound);

    EXPECT_THROW(
        KSRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(kService, Value(), [](auto, auto) {}),
        InternalInconsistencyException);
    EXPECT_THROW(KSRemoteAlertAdapter(std::make_shared<TKViewController>()), InternalInconsistencyException);
}

TEST_F(KSRemoteAlertAdapterTests, AConfigurationNamesTheServiceAndWhatItPassesOn) {
    std::shared_ptr<KSRemoteAlertAdapter> made;
    KSRemoteAlertAdapter::requestWithConfigurationCompletion(
        KSSRemoteAlertConfiguration(kService, kClassName, Value::Dictionary{{"a", Value(1)}},
                                    "com.orvane.maps"),
        [&](const auto& adapter, const auto&) { made = adapter; });
    RunLoop::advance(0.5);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(made);
    Value options;
    options.set(std::string(KSSUIRemoteAlertOptionViewControllerClass), Value(kClassName));
    EXPECT_TRUE(made->matchesRemoteAlertServiceOptions(kService, options));
    EXPECT_FALSE(made->matchesRemoteAlertServiceOptions(kService, Value()))
        << "options without a class match nothing";
    EXPECT_FALSE(made->matchesAnyInCallService());
    EXPECT_EQ(made->_impersonatesApplicationWithBundleID(), std::optional<std::string>("com.orvane.maps"));
    EXPECT_EQ(service.last->calls.size(), 1u);
}

TEST_F(KSRemoteAlertAdapterTests, HardwareButtonsGoToTheServiceOnlyWhenItAskedForThem) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto press = [&](const std::string& button) {
        if (button == "volumeUp")
            return adapter->handleVolumeUpButtonPressed();
        if (button == "volumeDown")
            return adapter->handleVolumeDownButtonPressed();
        if (button == "headsetShort")
            return adapter->handleHeadsetButtonPressed(false);
        if (button == "headsetLong")
            return adapter->handleHeadsetButtonPressed(true);
        return adapter->handleMenuButtonTap();
    };
    struct Case {
        const char* button;
        std::int64_t wanted;
        bool consumed;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"volumeUp", 0, false, {}},
        {"volumeUp", 2, true, {"buttons(2)"}},
        {"volumeDown", 2, false, {}},
        {"volumeDown", 4, true, {"buttons(4)"}},
        {"headsetShort", 8, true, {"buttons(8)"}},
        {"headsetLong", 8, true, {"buttons(32)"}},
        {"headsetLong", 32, false, {}},
        {"home", 16, true, {"buttons(16)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} with events {}", test.button, test.wanted));
        service.last->calls.clear();
        service.last->host().setDesiredHardwareButtonEvents(test.wanted);
        EXPECT_EQ(press(test.button), test.consumed);
        EXPECT_EQ(service.last->calls, test.sent);
    }
    // The actions sent wait for the service's answer until it comes.
    auto& waiting = adapter->remoteAlertHostViewController()->alertActions();
    ASSERT_EQ(waiting.size(), 5u);
    adapter->noteButtonActionResponseRecieved(waiting.front());
    EXPECT_EQ(waiting.size(), 4u);

    // Without its service the wanted buttons are left to the shell.
    adapter->_terminate();
    RunLoop::runUntilIdle();
    adapter->remoteAlertWantsToUpdateAllowedHardwareButtonEvents(2);
    EXPECT_FALSE(adapter->handleVolumeUpButtonPressed());
    EXPECT_FALSE(adapter->handleButtonActions({}));
}

TEST_F(KSRemoteAlertAdapterTests, TheServiceSteersTheAlertThroughItsHost) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    KSUIRemoteAlertHostInterface& host = service.last->host();

    host.setAllowsAlertStacking(true);
    EXPECT_TRUE(adapter->allowsStackingOfAlert(nullptr));
    host.setAllowsBanners(true);
    EXPECT_FALSE(adapter->suppressesBanners());
    host.setStatusBarHiddenWithDuration(true, 0.3);
    EXPECT_FALSE(adapter->showsKestrineStatusBar());
    host.setDesiredStatusBarStyleOverrides(0x5);
    EXPECT_EQ(adapter->statusBarStyleOverridesToCancel(), ~std::uint64_t{0x5});
    adapter->noteShouldStopDisablingStatusBarOverrides();
    EXPECT_EQ(adapter->statusBarStyleOverridesToCancel(), 0u);
    host.setShouldDismissOnUILock(true);
    EXPECT_TRUE(adapter->dismissOnUILock());
    host.setShouldDisableFadeInAnimation(true);
    EXPECT_TRUE(adapter->disablesFadeInAnimation());
    host.setWhitePointAdaptivityStyle(3);
    EXPECT_EQ(adapter->whitePointAdaptivityStyle(), 3);
    host.setBackgroundStyleWithDuration(5, 0);
    EXPECT_EQ(adapter->requestedBackgroundStyle(), 5);
    EXPECT_EQ(adapter->customBackgroundStyle(), 5);

    // An orientation override is accepted and changes nothing.
    const auto before = adapter->supportedInterfaceOrientations();
    host.setSupportedInterfaceOrientationOverride(2);
    EXPECT_EQ(adapter->supportedInterfaceOrientations(), before);

    // An auto-lock duration of 0 or below leaves the base's in force.
    const double base = adapter->KSAlert::autoLockTime();
    host.setDesiredAutoLockDuration(0);
    EXPECT_EQ(adapter->autoLockTime(), base);
    host.setDesiredAutoLockDuration(90);
    EXPECT_EQ(adapter->autoLockTime(), 90);

    // The tunnel follows the wish at once only while the alert is shown.
    host.setWallpaperTunnelActive(true);
    EXPECT_TRUE(adapter->wantsWallpaperTunnel());
    EXPECT_FALSE(adapter->isWallpaperTunnelActive());
    show(adapter);
    host.setWallpaperTunnelActive(false);
    EXPECT_FALSE(adapter->wantsWallpaperTunnel());
    EXPECT_FALSE(adapter->isWallpaperTunnelActive());
    host.setWallpaperTunnelActive(true);
    EXPECT_TRUE(adapter->isWallpaperTunnelActive());
}

TEST_F(KSRemoteAlertAdapterTests, TheIdleTimerIsDisabledOnlyForTheActiveAlertAndEnabledAlways) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto backlight = KSBacklightController::sharedInstance();
    KSUIRemoteAlertHostInterface& host = service.last->host();

    host.setIdleTimerDisabledForReason(true, "call");
    EXPECT_TRUE(adapter->idleTimerDisabledReasons().empty()) << "not the active alert";
    EXPECT_FALSE(backlight->isIdleTimerDisabled());

    show(adapter);
    host.setIdleTimerDisabledForReason(true, "call");
    EXPECT_EQ(adapter->idleTimerDisabledReasons(), std::set<std::string>{"call"});
    EXPECT_TRUE(backlight->isIdleTimerDisabled());
    host.setIdleTimerDisabledForReason(false, "call");
    EXPECT_TRUE(adapter->idleTimerDisabledReasons().empty());
    EXPECT_FALSE(backlight->isIdleTimerDisabled());

    // The service's end gives back what it held.
    host.setIdleTimerDisabledForReason(true, "video");
    EXPECT_TRUE(backlight->isIdleTimerDisabled());
    WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kService).back()->crash();
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(adapter->idleTimerDisabledReasons().empty());
    EXPECT_FALSE(backlight->isIdleTimerDisabled());
}

TEST_F(KSRemoteAlertAdapterTests, OnlyTheStepBetweenStylesOneAndTwoChangesAlertItemPending) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        bool forcedAfter;
    };
    const std::vector<Case> cases = {
        {2, 1, true}, {1, 2, false}, {0, 2, false}, {2, 0, false}, {0, 1, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} to {}", test.from, test.to));
        const auto adapter = connected();
        ASSERT_TRUE(adapter);
        const auto items = KSAlertItemsController::sharedInstance();
        adapter->_setDismissalAnimationStyle(test.from);
        // A step from 1 to 2 ends a forcing that an earlier step began.
        if (test.from == 1)
            items->setForceAlertsToPendForReason(true, adapter->_reasonForPendingAlerts());
        adapter->remoteAlertWantstoSetDismissalAnimationStyle(test.to);
        EXPECT_EQ(adapter->dismissalAnimationStyle(), test.to);
        EXPECT_EQ(items->forceAlertsToPendReasons().count(adapter->_reasonForPendingAlerts()) == 1,
                  test.forcedAfter);
        items->setForceAlertsToPendForReason(false, adapter->_reasonForPendingAlerts());
    }
}

TEST_F(KSRemoteAlertAdapterTests, HandlersRunOnceAndAnEventOnlyDeactivationReportsNothing) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto delegate = std::make_shared<RecordingDelegate>();
    adapter->setRemoteAlertAdapterDelegate(delegate);
    std::vector<std::string> handled;
    adapter->setActivationHandlerDeactivationHandler(
        [&](bool yes) { handled.push_back(yes ? "in" : "in(NO)"); },
        [&](bool yes) { handled.push_back(yes ? "out" : "out(NO)"); });
    // Kept only when none is kept yet.
    adapter->setActivationHandlerDeactivationHandler([&](bool) { handled.push_back("second in"); }, nullptr);

    show(adapter);
    adapter->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertEventOnly);
    adapter->deactivate();
    EXPECT_EQ(handled, std::vector<std::string>{"in"});
    adapter->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertEventOnly);
    adapter->deactivate();
    adapter->activate();
    adapter->deactivate();
    EXPECT_EQ(handled, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(delegate->notices,
              (std::vector<std::string>{"didActivate", "didDeactivate", "didActivate", "didDeactivate"}));
}

TEST_F(KSRemoteAlertAdapterTests, PreparationReachesTheServiceAndLockAndDismissLocksOnlyWithNothingPending) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto action = std::make_shared<KSUIRemoteAlertButtonAction>(1, nullptr, nullptr);
    int completions = 0;
    adapter->prepareForActivationWithContextCompletion(
        std::make_shared<KSSRemoteAlertActivationContext>(KSSRemoteAlertActivationContext::Actions{action}),
        [&] { ++completions; });
    EXPECT_EQ(service.last->calls, std::vector<std::string>{"prepare"});
    EXPECT_EQ(adapter->remoteAlertHostViewController()->alertActions().size(), 1u);
    EXPECT_EQ(completions, 0);
    service.last->pendingPreparation();
    EXPECT_EQ(completions, 1);

    // With a pending action, lock-and-dismiss only invalidates the action.
    service.last->host().dismissAndLockUIIfNecessary();
    EXPECT_TRUE(adapter->dismissOnUILock());
    EXPECT_FALSE(action->isValid());
    EXPECT_TRUE(adapter->remoteAlertHostViewController()->alertActions().empty());

    // With none pending it locks the device, forced.
    const auto lockManager = KSLockScreenManager::sharedInstance();
    lockManager->_noteStartupTransitionWillBegin();
    lockManager->_noteStartupTransitionDidBegin();
    ASSERT_FALSE(lockManager->isUILocked());
    service.last->host().dismissAndLockUIIfNecessary();
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(lockManager->isUILocked());

    adapter->_terminate();
    RunLoop::runUntilIdle();
    adapter->prepareForActivationWithContextCompletion(nullptr, [&] { ++completions; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
}

TEST_F(KSRemoteAlertAdapterTests, TheServiceAskingToGoOrEndingTakesTheAlertDown) {
    struct Case {
        const char* name;
        bool crash;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        // The alert is taken down before the controller hears why.
        {"the service asks to be dismissed", false, {"didActivate", "didDeactivate", "didRequestDismissal"}},
        {"the service crashes",
         true,
         {"didActivate", "didDeactivate",
          "didTerminate(" + std::string(TKViewServiceError::kInterfaceErrorDomain) + ")"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto adapter = connected();
        ASSERT_TRUE(adapter);
        const auto delegate = std::make_shared<RecordingDelegate>();
        adapter->setRemoteAlertAdapterDelegate(delegate);
        show(adapter);
        if (test.crash) {
            WKProcessManager::sharedInstance()
                ->applicationProcessesForBundleIdentifier(kService)
                .back()
                ->crash();
        } else {
            service.last->host().dismiss();
        }
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        EXPECT_TRUE(adapter->_requestedDismissal());
        EXPECT_FALSE(KSWorkspaceContainsAlert(adapter));
        EXPECT_EQ(delegate->notices, test.notices);
    }
}

TEST_F(KSRemoteAlertAdapterTests, AHostCallWithoutTheAdapterIsLost) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto service = this->service.last;
    const auto host = adapter->remoteAlertHostViewController();
    host->setDelegate(nullptr);
    service->host().setAllowsAlertStacking(true);
    service->host().dismiss();
    EXPECT_FALSE(adapter->allowsStackingOfAlert(nullptr));
    EXPECT_FALSE(adapter->_requestedDismissal());
    EXPECT_EQ(host->description(), fmt::format("<_KSRemoteAlertHostViewController:{} -> {}:{}>",
                                               static_cast<const void*>(host.get()), kService, kClassName));
}
