#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAppSwitcherRemoteAlertManager.h"
#include "alerts/KSAppSwitcherRemoteAlertSet.h"
#include "alerts/KSRemoteAlertAdapterTestApi.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationAlertImpersonation.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyHost.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSRemoteAlertConfiguration.h"
#include "sillwork/SWSettingFlag.h"
#include "testsupport/KSTestLaunch.h"
#include "toolkit/TKLegibilitySettings.h"
#include "viewservices/TKViewServiceError.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KSRemoteAlertTesting;

namespace {

// Stands in for the application object's lock after a call: notes each lock
// for a lock-button press, and whether a press still seemed in flight then
// (the lock manager would then refuse to lock).
class LockRecordingTelephonyHost final : public KSTelephonyHost {
public:
    void lockAfterCallDidEndForLockPress(bool forLockPress) override {
        // The in-flight state is read inside the call because it matters at the moment of locking.
        // Read by the test afterwards, it would be false even if the lock had come too early.
        locks.push_back({forLockPress,
                         KSShellServices::current().telephony().inCallAlertManager()->isEndingCallForLockButtonPress()});
    }
    bool isShowingSheetsForApplication(const std::shared_ptr<KSApplication>&) override { return false; }
    bool isBluetoothTetheringConnected() override { return false; }
    std::function<bool()> wiFiInUseCheck() override {
        return [] { return false; };
    }

    struct Lock {
        bool forLockPress;
        bool pressStillInFlight;
        // Compares both fields, which lets a test check the whole list of locks in one comparison.
        bool operator==(const Lock&) const = default;
    };
    std::vector<Lock> locks;
};

// Registers the stand-in for one test.
struct RegisteredLockRecordingHost {
    // Registering and unregistering both go through the current shell's services, so an object of
    // this type has to be made after the shell and destroyed before it.
    RegisteredLockRecordingHost() { KSShellServices::current().telephony().setTelephonyHost(host); }
    ~RegisteredLockRecordingHost() { KSShellServices::current().telephony().setTelephonyHost(nullptr); }
    // Initialised before the constructor's body runs, so the host exists when it is registered.
    // The pointer is const, so a test reads the locks of the very host that was registered.
    const std::shared_ptr<LockRecordingTelephonyHost> host = std::make_shared<LockRecordingTelephonyHost>();
};

// Brings up a workspace with two installed services, a general one and the in-call one, and offers
// helpers that connect to them and show the result.
class KSRemoteAlertAdapterTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        // Both bundle identifiers are installed as applications before the workspace starts,
        // because the services registered below are reached under those names.
        KSWorkspaceTestingApplications::installAndStartWorkspace(
            shell, {kService, std::string(KSRemoteAlertAdapter::kInCallServiceBundleIdentifier)});
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        service.install();
        // The second registration is pointed at the in-call service's bundle and controller class
        // before it is installed. The adapter recognises the call's screen by these names.
        inCallService.serviceName = KSRemoteAlertAdapter::kInCallServiceBundleIdentifier;
        inCallService.className = KSRemoteAlertAdapter::kInCallServiceViewControllerClassName;
        inCallService.install();
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<KSRemoteAlertAdapter> connected(const Value& options = Value()) {
        auto adapter = connect(options);
        // These are EXPECTs because GoogleTest allows ASSERT only in functions that return void. A
        // null adapter can therefore be returned, and callers check it again.
        EXPECT_TRUE(adapter);
        EXPECT_TRUE(service.last);
        return adapter;
    }

    // Brings the alert up through the main workspace.
    void show(const std::shared_ptr<KSRemoteAlertAdapter>& adapter) {
        // A failed ASSERT leaves this helper but not the test that called it, which carries on
        // with an alert that is not up.
        ASSERT_TRUE(KSWorkspaceActivateAlert(adapter));
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        ASSERT_EQ(KSWorkspaceActiveAlert(), adapter);
    }

    // An alert that stands in for the service's own application.
    std::shared_ptr<KSRemoteAlertAdapter> connectedImpersonatingTheService() {
        // The alert names the same bundle as the service that provides it, so the tests can look
        // up a real installed application for it to stand in for.
        Value options;
        options.set(std::string(KSSUIRemoteAlertOptionImpersonatesApplicationBundleID), Value(std::string(kService)));
        return connected(options);
    }

    // The call's own screen.
    std::shared_ptr<KSRemoteAlertAdapter> connectedInCallAlert() {
        // Passes the in-call class and service name, and no place for an error, since a failure
        // shows as a null adapter.
        auto adapter = connect(Value(), nullptr, inCallService.className, inCallService.serviceName);
        EXPECT_TRUE(adapter && adapter->matchesInCallUIService());
        return adapter;
    }

    Registration service;
    Registration inCallService;
    RegisteredLockRecordingHost telephonyHost;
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
    // Strings where numbers belong: read as false.
    options.set(std::string(KSSUIRemoteAlertOptionDismissWithHomeButton), Value("YES"));
    // A string of digits is still a string. It is not converted, so the suppression stays off, as
    // checked further down.
    options.set(std::string(KSSUIRemoteAlertOptionSuppressVeska), Value("1"));
    const auto adapter = connected(options);
    ASSERT_TRUE(adapter);

    EXPECT_EQ(adapter->_impersonatesApplicationWithBundleID(), std::optional<std::string>("com.orvane.maps"));
    EXPECT_TRUE(adapter->wantsWallpaperTunnel());
    EXPECT_TRUE(adapter->hasTranslucentBackground());
    EXPECT_FALSE(adapter->isWallpaperTunnelActive()) << "the creating request does not open the tunnel";
    EXPECT_EQ(adapter->dismissalAnimationStyle(), 2);
    EXPECT_FALSE(adapter->suppressesNotificationCenter());
    // The raw value 3 from the options comes out as LandscapeRight.
    EXPECT_EQ(adapter->preferredInterfaceOrientationForPresentation(),
              TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(adapter->requestedBackgroundStyle(), 4);
    EXPECT_EQ(adapter->statusBarStyle(), 0);
    ASSERT_TRUE(adapter->legibilitySettings());
    EXPECT_EQ(adapter->legibilitySettings()->style(), 2);
    EXPECT_TRUE(adapter->disablesFadeInAnimation());
    EXPECT_FALSE(adapter->suppressesVeska());
    EXPECT_EQ(adapter->serviceBundleIdentifier(), kService);
    EXPECT_EQ(adapter->displayLayoutElementIdentifier(), kService);
    EXPECT_TRUE(adapter->isRemote());
    // The full list shows that just the user info and the continuation identifier are passed on,
    // in that order. The other options are kept by the adapter and cause no call to the service.
    EXPECT_EQ(service.last->calls,
              (std::vector<std::string>{"userInfo(" +
                                            Value(Value::Dictionary{{"call", Value(7)}}).description() + ")",
                                        "continuation(" + uuid + ")"}));

    // A home press without home dismissal is consumed and does nothing.
    EXPECT_TRUE(adapter->handleMenuButtonTap());
    // The string given for home dismissal was read as false, so the press may not be recorded as a
    // wish to leave.
    EXPECT_FALSE(adapter->userRequestedHomeButtonDismissal());
}

TEST_F(KSRemoteAlertAdapterTests, TheWorkspaceHearsThroughTheAlertBaseWhetherItSlidesOffAndTakesStatusBarTaps) {
    // Only an alert that slides off and was sent away with the home button leaves the home screen behind.
    const struct {
        // Style 2 and a home press are both needed: either of them alone gives false in the second
        // and third rows.
        std::int64_t dismissalStyle;
        bool dismissedWithHome;
        bool slidesOff;
    } cases[] = {{2, true, true}, {2, false, false}, {0, true, false}};
    for (const auto& test : cases) {
        Value options;
        options.set(std::string(KSSUIRemoteAlertOptionDismissalAnimationStyle), Value(test.dismissalStyle));
        // Home dismissal is on in all three rows, so that the rows differ only in the style and in
        // whether home is pressed.
        options.set(std::string(KSSUIRemoteAlertOptionDismissWithHomeButton), Value(true));
        const auto adapter = connected(options);
        ASSERT_TRUE(adapter);
        if (test.dismissedWithHome) {
            EXPECT_TRUE(adapter->handleMenuButtonTap());
        }
        // Held by its base type so that the question is answered through the virtual methods,
        // without knowledge of the adapter.
        const std::shared_ptr<KSFullScreenAlert> alert = adapter;
        EXPECT_EQ(alert->slidesOffAfterHomeButtonDismissal(), test.slidesOff)
            << "style " << test.dismissalStyle << ", home " << test.dismissedWithHome;
    }

    // A remote alert hands a tap on the double-height status bar to its service; a plain alert takes none.
    const std::shared_ptr<KSFullScreenAlert> remote = connected();
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->handleDoubleHeightStatusBarTap());
    EXPECT_EQ(service.last->calls.back(), "doubleHeightTap");
    const std::shared_ptr<KSFullScreenAlert> plain = std::make_shared<KSAlert>();
    EXPECT_FALSE(plain->handleDoubleHeightStatusBarTap());
    EXPECT_FALSE(plain->slidesOffAfterHomeButtonDismissal());
}

TEST_F(KSRemoteAlertAdapterTests, AServiceThatCannotBeReachedGivesNoAdapterAndTheError) {
    std::shared_ptr<const TKViewServiceError> error;
    // The service exists but does not have this class. That is a failure at run time, so it comes
    // back as an error with a null adapter instead of an exception.
    EXPECT_FALSE(connect(Value(), &error, "NoSuchController"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), TKViewServiceError::ViewControllerClassNotFound);

    // Options that name no controller class are a caller's mistake and throw before the completion
    // is needed.
    EXPECT_THROW(
        KSRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(kService, Value(), [](auto, auto) {}),
        InternalInconsistencyException);
    // An adapter accepts only the kind of controller that hosts a remote alert; a plain view
    // controller is refused.
    EXPECT_THROW(KSRemoteAlertAdapter(std::make_shared<TKViewController>()), InternalInconsistencyException);
}

TEST_F(KSRemoteAlertAdapterTests, AConfigurationNamesTheServiceAndWhatItPassesOn) {
    std::shared_ptr<KSRemoteAlertAdapter> made;
    // A configuration takes the place of loose options here: service, controller class, a
    // dictionary and the application to stand in for. The result must match what separate options
    // would have produced.
    KSRemoteAlertAdapter::requestWithConfigurationCompletion(
        KSSRemoteAlertConfiguration(kService, kClassName, Value::Dictionary{{"a", Value(1)}},
                                    "com.orvane.maps"),
        [&](const auto& adapter, const auto&) { made = adapter; });
    RunLoop::advance(0.5);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(made);
    Value options;
    options.set(std::string(KSSUIRemoteAlertOptionViewControllerClass), Value(kClassName));
    // A match needs the service and the class. The same service with empty options, just below, is
    // not enough.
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
    // Maps a row's button name to the handler under test. A name not listed falls through to the
    // home button.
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
        // A mask of the events the service asked for. `consumed` is the handler's answer, and
        // `sent` is what the service must have received.
        std::int64_t wanted;
        bool consumed;
        std::vector<std::string> sent;
    };
    // The headset rows are the least obvious: both lengths of press are let through by 8, while
    // the event sent tells them apart, 8 for a short press and 32 for a long one. Asking for 32
    // alone therefore gets nothing. Likewise 2 admits volume up but not volume down, which needs
    // 4.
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
        // One adapter serves all rows, so the recorded calls are cleared for each. The actions
        // waiting for an answer are not, and they pile up for the count below.
        service.last->calls.clear();
        service.last->host().setDesiredHardwareButtonEvents(test.wanted);
        EXPECT_EQ(press(test.button), test.consumed);
        EXPECT_EQ(service.last->calls, test.sent);
    }
    // The actions sent wait for the service's answer until it comes.
    auto& waiting = adapter->remoteAlertHostViewController()->alertActions();
    // Five of the eight rows sent an action: volume up with 2, volume down with 4, both headset
    // presses with 8, and home with 16.
    ASSERT_EQ(waiting.size(), 5u);
    adapter->noteButtonActionResponseRecieved(waiting.front());
    // `waiting` refers to the controller's live list, so noting one answer is seen here as 5
    // becoming 4.
    EXPECT_EQ(waiting.size(), 4u);

    // Without its service the wanted buttons are left to the shell.
    adapter->_terminate();
    RunLoop::runUntilIdle();
    // Asking for volume up again after the end must not help: with the service gone, nobody could
    // receive the press, so the handler has to decline it.
    adapter->remoteAlertWantsToUpdateAllowedHardwareButtonEvents(2);
    EXPECT_FALSE(adapter->handleVolumeUpButtonPressed());
    EXPECT_FALSE(adapter->handleButtonActions({}));
}

TEST_F(KSRemoteAlertAdapterTests, TheServiceSteersTheAlertThroughItsHost) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    KSUIRemoteAlertHostInterface& host = service.last->host();

    // Each wish is sent through the host interface and then read from the adapter, which shows
    // that it crossed from the service's side to the alert's.
    host.setAllowsAlertStacking(true);
    EXPECT_TRUE(adapter->allowsStackingOfAlert(nullptr));
    host.setAllowsBanners(true);
    EXPECT_FALSE(adapter->suppressesBanners());
    host.setStatusBarHiddenWithDuration(true, 0.3);
    EXPECT_FALSE(adapter->showsKestrineStatusBar());
    host.setDesiredStatusBarStyleOverrides(0x5);
    // The service names the overrides it wants to keep and the adapter answers with those to
    // cancel, the complement. For 0x5 that is every bit except bits 0 and 2.
    EXPECT_EQ(adapter->statusBarStyleOverridesToCancel(), ~std::uint64_t{0x5});
    adapter->noteShouldStopDisablingStatusBarOverrides();
    // Once the disabling stops, the mask is 0 and no override is cancelled, whatever the service
    // asked for earlier.
    EXPECT_EQ(adapter->statusBarStyleOverridesToCancel(), 0u);
    host.setShouldDismissOnUILock(true);
    EXPECT_TRUE(adapter->dismissOnUILock());
    host.setShouldDisableFadeInAnimation(true);
    EXPECT_TRUE(adapter->disablesFadeInAnimation());
    host.setWhitePointAdaptivityStyle(3);
    EXPECT_EQ(adapter->whitePointAdaptivityStyle(), 3);
    host.setBackgroundStyleWithDuration(5, 0);
    EXPECT_EQ(adapter->requestedBackgroundStyle(), 5);
    // A style asked for by the service counts both as the requested style and as the custom one.
    EXPECT_EQ(adapter->customBackgroundStyle(), 5);

    // An orientation override is accepted and changes nothing.
    const auto before = adapter->supportedInterfaceOrientations();
    host.setSupportedInterfaceOrientationOverride(2);
    EXPECT_EQ(adapter->supportedInterfaceOrientations(), before);

    // An auto-lock duration of 0 or below leaves the base's in force.
    const double base = adapter->KSAlert::autoLockTime();
    // The base value was read with a qualified call that bypasses the adapter's own method. With 0
    // the adapter must return that base value; with 90 it returns 90.
    host.setDesiredAutoLockDuration(0);
    EXPECT_EQ(adapter->autoLockTime(), base);
    host.setDesiredAutoLockDuration(90);
    EXPECT_EQ(adapter->autoLockTime(), 90);

    // The tunnel follows the wish at once only while the alert is shown.
    host.setWallpaperTunnelActive(true);
    // The wish is recorded at once, but the tunnel stays closed because the alert has not been
    // shown yet.
    EXPECT_TRUE(adapter->wantsWallpaperTunnel());
    EXPECT_FALSE(adapter->isWallpaperTunnelActive());
    show(adapter);
    // Switched off and then on again while the alert is up, so that the tunnel is seen to follow
    // in both directions.
    host.setWallpaperTunnelActive(false);
    EXPECT_FALSE(adapter->wantsWallpaperTunnel());
    EXPECT_FALSE(adapter->isWallpaperTunnelActive());
    host.setWallpaperTunnelActive(true);
    EXPECT_TRUE(adapter->isWallpaperTunnelActive());
}

TEST_F(KSRemoteAlertAdapterTests, TheIdleTimerIsDisabledOnlyForTheActiveAlertAndEnabledAlways) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto backlight = KSShellServices::current().backlight().backlightController();
    KSUIRemoteAlertHostInterface& host = service.last->host();

    host.setIdleTimerDisabledForReason(true, "call");
    // The request is dropped, not saved for later, which is why the service has to repeat it after
    // the alert is shown.
    EXPECT_TRUE(adapter->idleTimerDisabledReasons().empty()) << "not the active alert";
    EXPECT_FALSE(backlight->isIdleTimerDisabled());

    show(adapter);
    host.setIdleTimerDisabledForReason(true, "call");
    // Reasons are kept as a set. The backlight's idle timer stays disabled while a reason is held
    // and is enabled again when the last one is given back.
    EXPECT_EQ(adapter->idleTimerDisabledReasons(), std::set<std::string>{"call"});
    EXPECT_TRUE(backlight->isIdleTimerDisabled());
    host.setIdleTimerDisabledForReason(false, "call");
    EXPECT_TRUE(adapter->idleTimerDisabledReasons().empty());
    EXPECT_FALSE(backlight->isIdleTimerDisabled());

    // The service's end gives back what it held.
    host.setIdleTimerDisabledForReason(true, "video");
    EXPECT_TRUE(backlight->isIdleTimerDisabled());
    // The service never releases the reason "video". Its end must clear it, or the idle timer
    // would stay disabled with nobody left to enable it.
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
    // Going from 2 to 1 starts holding alert items back and going from 1 to 2 ends it. Steps that
    // start or end at 0 leave the hold as it was, so the last three rows end without one.
    const std::vector<Case> cases = {
        {2, 1, true}, {1, 2, false}, {0, 2, false}, {2, 0, false}, {0, 1, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} to {}", test.from, test.to));
        const auto adapter = connected();
        ASSERT_TRUE(adapter);
        const auto items = KSShellServices::current().alerts().alertItemsController();
        // Puts the starting style in place without using the call under test.
        KSRemoteAlertAdapterTestApi::setDismissalAnimationStyle(*adapter, test.from);
        // A step from 1 to 2 ends a forcing that an earlier step began.
        if (test.from == 1)
            items->setForceAlertsToPendForReason(true, adapter->reasonForPendingAlerts());
        adapter->remoteAlertWantstoSetDismissalAnimationStyle(test.to);
        EXPECT_EQ(adapter->dismissalAnimationStyle(), test.to);
        // The reasons are held as a set, so a count of 1 means that the hold is in force.
        EXPECT_EQ(items->forceAlertsToPendReasons().count(adapter->reasonForPendingAlerts()) == 1,
                  test.forcedAfter);
        // The row from 2 to 1 leaves its hold in the controller, which all rows share, so it is
        // released by hand.
        items->setForceAlertsToPendForReason(false, adapter->reasonForPendingAlerts());
    }
}

TEST_F(KSRemoteAlertAdapterTests, HandlersRunOnceAndAnEventOnlyDeactivationReportsNothing) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    const auto delegate = std::make_shared<RecordingDelegate>();
    adapter->setRemoteAlertAdapterDelegate(delegate);
    std::vector<std::string> handled;
    // The handlers write a different word for a false answer, so an expected "in" or "out" also
    // proves that they were called with true.
    adapter->setActivationHandlerDeactivationHandler(
        [&](bool yes) { handled.push_back(yes ? "in" : "in(NO)"); },
        [&](bool yes) { handled.push_back(yes ? "out" : "out(NO)"); });
    // Kept only when none is kept yet.
    adapter->setActivationHandlerDeactivationHandler([&](bool) { handled.push_back("second in"); }, nullptr);

    show(adapter);
    // While this flag is set a deactivation counts as an event only: neither the handler nor the
    // delegate may hear of it, so the list below still holds just "in".
    adapter->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertEventOnly);
    adapter->deactivate();
    EXPECT_EQ(handled, std::vector<std::string>{"in"});
    adapter->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertEventOnly);
    adapter->deactivate();
    // A second round after the handlers have run. The delegate hears both steps again, giving four
    // notices, while the handlers, spent in the first round, add nothing.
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
    // The action travels in the context and must be entered among the controller's pending
    // actions. The completion waits for the service to say that it is ready.
    adapter->prepareForActivationWithContextCompletion(
        std::make_shared<KSSRemoteAlertActivationContext>(KSSRemoteAlertActivationContext::Actions{action}),
        [&] { ++completions; });
    EXPECT_EQ(service.last->calls, std::vector<std::string>{"prepare"});
    EXPECT_EQ(adapter->remoteAlertHostViewController()->alertActions().size(), 1u);
    EXPECT_EQ(completions, 0);
    // Plays the service's part by calling the completion it was handed. Until this point the count
    // has to stay at 0.
    service.last->pendingPreparation();
    EXPECT_EQ(completions, 1);

    // With a pending action, lock-and-dismiss only invalidates the action.
    service.last->host().dismissAndLockUIIfNecessary();
    EXPECT_TRUE(adapter->dismissOnUILock());
    // The pending action is invalidated and leaves the list, which opens the way for the next call
    // to lock the device.
    EXPECT_FALSE(action->isValid());
    EXPECT_TRUE(adapter->remoteAlertHostViewController()->alertActions().empty());

    // With none pending it locks the device, forced.
    const auto lockManager = KSShellServices::current().lock().lockScreenManager();
    // These two calls take the lock manager past its start-up so that the device counts as
    // unlocked. Without that, finding it locked at the end would prove nothing.
    lockManager->_noteStartupTransitionWillBegin();
    lockManager->noteStartupTransitionDidBegin();
    ASSERT_FALSE(lockManager->isUILocked());
    service.last->host().dismissAndLockUIIfNecessary();
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(lockManager->isUILocked());

    adapter->_terminate();
    RunLoop::runUntilIdle();
    // With the service gone there is nobody to answer, yet the completion must still run, or a
    // caller would wait for ever. A null context is accepted, and the count goes from 1 to 2.
    adapter->prepareForActivationWithContextCompletion(nullptr, [&] { ++completions; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
}

TEST_F(KSRemoteAlertAdapterTests, TheServiceAskingToGoOrEndingTakesTheAlertDown) {
    // Each row gives one way for the alert to end and the complete list of notices its delegate
    // must receive, in order.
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
        // A new adapter for each row: the earlier one has already asked to go, and in the last row
        // the service's process is ended.
        const auto adapter = connected();
        ASSERT_TRUE(adapter);
        const auto delegate = std::make_shared<RecordingDelegate>();
        adapter->setRemoteAlertAdapterDelegate(delegate);
        show(adapter);
        if (test.crash) {
            // Ends the last process listed for the service, so the alert hears of it as a broken
            // view-service interface rather than as a request.
            WKProcessManager::sharedInstance()
                ->applicationProcessesForBundleIdentifier(kService)
                .back()
                ->crash();
        } else {
            service.last->host().dismiss();
        }
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        // Both endings must leave the same mark on the adapter, whether the service asked or
        // simply went away.
        EXPECT_TRUE(adapter->_requestedDismissal());
        EXPECT_FALSE(KSWorkspaceContainsAlert(adapter));
        EXPECT_EQ(delegate->notices, test.notices);
    }
}

TEST_F(KSRemoteAlertAdapterTests, AHostCallWithoutTheAdapterIsLost) {
    const auto adapter = connected();
    ASSERT_TRUE(adapter);
    // Shadows the fixture's registration and holds on to this one connection.
    const auto service = this->service.last;
    const auto host = adapter->remoteAlertHostViewController();
    // Cuts the link from the host controller back to the adapter. The service's calls then have
    // nowhere to go: they must neither fail nor change the adapter.
    host->setDelegate(nullptr);
    service->host().setAllowsAlertStacking(true);
    service->host().dismiss();
    EXPECT_FALSE(adapter->allowsStackingOfAlert(nullptr));
    EXPECT_FALSE(adapter->_requestedDismissal());
    // The text names the controller's address, the service and the class, which makes one remote
    // alert distinguishable from another in a log.
    EXPECT_EQ(host->description(), fmt::format("<KSRemoteAlertHostViewController:{} -> {}:{}>",
                                               static_cast<const void*>(host.get()), kService, kClassName));
}

TEST_F(KSRemoteAlertAdapterTests, TheCallsScreenAnswersTheLockButtonAndAnUnhandledPressLocksAfterTheCall) {
    struct Case {
        const char* name;
        std::int64_t dismissalStyle;
        // The service's answer: the events it left unhandled, or none (the action dropped).
        std::optional<std::uint64_t> unhandled;
        // Whether the unanswered press is to lock the device. That takes both an unhandled press
        // and a dismissal style of 2: the last row is unhandled as well, but its style of 0
        // prevents the lock.
        bool locks;
    };
    const std::vector<Case> cases = {
        {"the call ends for the press", 2, 0, false},
        {"the press is left unhandled", 2, KSUIRemoteAlertButtonEventLock, true},
        {"no answer counts as unhandled", 2, std::nullopt, true},
        {"unhandled, but the screen stays on its own", 0, KSUIRemoteAlertButtonEventLock, false},
    };
    const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
    const auto switcherAlerts = KSShellServices::current().alerts().appSwitcherRemoteAlertManager();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto adapter = connectedInCallAlert();
        ASSERT_TRUE(adapter);
        show(adapter);
        // Making the alert current does two things that the rows rely on: a lock-button press is
        // treated as ending this call, and the alert becomes a page of the switcher.
        inCall->noteActivatedInCallAlert(adapter);
        const auto pages = switcherAlerts->currentRemoteAlerts();
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->serviceBundleIdentifiers(), std::vector{adapter->serviceBundleIdentifier()})
            << "a page of the switcher";
        EXPECT_TRUE(pages->containsAlert(adapter));
        const auto callScreen = inCallService.last;
        // The service has to ask for the lock event, as with the other hardware buttons, so that
        // the press is handed to it.
        callScreen->host().setDesiredHardwareButtonEvents(KSUIRemoteAlertButtonEventLock);
        callScreen->host().setDismissalAnimationStyle(test.dismissalStyle);

        EXPECT_TRUE(adapter->handleLockButtonPressed());
        EXPECT_EQ(callScreen->calls, std::vector<std::string>{"buttons(1)"});
        EXPECT_TRUE(inCall->isEndingCallForLockButtonPress()) << "until the service answers";
        ASSERT_EQ(callScreen->buttonActions.size(), 1u);
        // An optional tests whether a value is present, not whether it is nonzero. The first row's
        // 0 is therefore sent as an answer, meaning that nothing was left unhandled, while the row
        // without a value drops the action.
        if (test.unhandled) {
            callScreen->buttonActions.front()->sendResponse(*test.unhandled);
        } else {
            callScreen->buttonActions.front()->invalidate();
        }
        RunLoop::runUntilIdle();
        EXPECT_FALSE(inCall->isEndingCallForLockButtonPress());
        EXPECT_TRUE(adapter->remoteAlertHostViewController()->alertActions().empty()) << "the answer was noted";
        // The call's screen stops being current when the device is to lock,
        // and the lock comes with no press in flight, so that it goes ahead.
        EXPECT_EQ(inCall->currentActiveInCallAlert() == nullptr, test.locks);
        EXPECT_EQ(switcherAlerts->currentRemoteAlerts()->count() == 0, test.locks);
        const auto& locks = telephonyHost.host->locks;
        using Locks = std::vector<LockRecordingTelephonyHost::Lock>;
        // A lock must be recorded once, as one for a lock-button press and with no press in
        // flight. Any other outcome leaves the list empty.
        EXPECT_EQ(locks, (test.locks ? Locks{{true, false}} : Locks{}));
        // One host serves all the rows, so its list is emptied before the next.
        telephonyHost.host->locks.clear();

        // Clearing the current alert also empties the switcher's pages. In rows that did not lock,
        // the alert is still current here and would carry over into the next row.
        inCall->noteActivatedInCallAlert(nullptr);
        EXPECT_EQ(switcherAlerts->currentRemoteAlerts()->count(), 0u);
        KSWorkspaceDeactivateAlert(adapter);
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
    }
    // Without a call's screen the press is not taken, and nothing waits.
    EXPECT_FALSE(inCall->handleLockButtonPressed(false));
    // The run loop is drained before the last check, so that a press wrongly taken as in flight
    // would have had time to show.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(inCall->isEndingCallForLockButtonPress());
}

TEST_F(KSRemoteAlertAdapterTests, ARemoteAlertShownByServiceNameIsRequestedOnceAndShownAgainWhenKnown) {
    std::vector<std::string> handled;
    // Makes a handler that records its name with the answer. The name is captured by value because
    // the parameter is gone once the factory returns; the list is captured by reference and
    // outlives the handlers.
    const auto handler = [&handled](const char* name) {
        return [&handled, name](bool succeeded) { handled.push_back(fmt::format("{}({})", name, succeeded)); };
    };
    Value options;
    options.set(std::string(KSSUIRemoteAlertOptionViewControllerClass), Value(kClassName));
    // This request is still waiting for its view controller when the next one is made. The second
    // one's handlers both answer false straight away, which is why they stand before
    // "activated(true)" in the list.
    KSWorkspaceActivateRemoteAlert(kService, options, nullptr, handler("activated"), handler("deactivated"));
    // A second request before the first one's view controller came is dropped.
    KSWorkspaceActivateRemoteAlert(kService, options, nullptr, handler("dropped"), handler("dropped"));
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    const auto adapter = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(KSWorkspaceActiveAlert());
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->serviceBundleIdentifier(), kService);
    // Counts the view controllers the service was asked for, which shows that the dropped request
    // never reached it.
    EXPECT_EQ(service.made, 1);
    EXPECT_EQ(service.last->calls.front(), "prepare") << "the service hears of the activation";
    EXPECT_EQ(handled, (std::vector<std::string>{"dropped(false)", "dropped(false)", "activated(true)"}));

    // The alert showing already: its handlers answer false, and no second one is made.
    handled.clear();
    // The alert is found by service and class and is already up, so both handlers answer false and
    // the first request's handlers stay in place. The first deactivation handler is therefore the
    // one called when the alert goes.
    KSWorkspaceActivateRemoteAlert(kService, options, nullptr, handler("again"), handler("again"));
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(service.made, 1);
    EXPECT_EQ(handled, (std::vector<std::string>{"again(false)", "again(false)"}));
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(handled, (std::vector<std::string>{"again(false)", "again(false)", "deactivated(true)"}))
        << "the first request's handler hears of the deactivation";
}

TEST_F(KSRemoteAlertAdapterTests, ARemoteAlertThatCannotBeShownByServiceNameAnswersNoOrIsNotAsked) {
    struct Case {
        const char* name;
        std::string serviceName;
        bool withClass;
        std::vector<std::string> handled;
    };
    // The first two rows name too little to make a request, and their handlers are never called.
    // The third is a proper request that fails, so both handlers answer false, written as 0 by the
    // number format.
    const std::vector<Case> cases = {
        {"no class named", kService, false, {}},
        {"no service named", "", true, {}},
        {"a service that is not installed", "com.orvane.test.missing", true, {"activated(0)", "deactivated(0)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> handled;
        Value options;
        if (test.withClass)
            options.set(std::string(KSSUIRemoteAlertOptionViewControllerClass), Value(kClassName));
        KSWorkspaceActivateRemoteAlert(
            test.serviceName, options, nullptr,
            [&](bool succeeded) { handled.push_back(fmt::format("activated({:d})", succeeded)); },
            [&](bool succeeded) { handled.push_back(fmt::format("deactivated({:d})", succeeded)); });
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        EXPECT_EQ(handled, test.handled);
        EXPECT_EQ(KSWorkspaceActiveAlert(), nullptr);
    }
}

TEST_F(KSRemoteAlertAdapterTests, TheCallsScreenComesBackAsTheCurrentInCallAlertAndEndsTheCallForALockPress) {
    const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
    // None current: the in-call service's screen is requested and becomes current.
    inCall->reactivateAlertFromStatusBarTap();
    // The tap found no current call screen, so one is requested from the in-call service. It needs
    // this time to connect and come up.
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    const auto adapter = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(KSWorkspaceActiveAlert());
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(adapter->matchesInCallUIService());
    EXPECT_TRUE(adapter->wantsWallpaperTunnel()) << "the in-call defaults";
    // The alert was made current by the manager itself, without the call to
    // noteActivatedInCallAlert that other tests make by hand.
    EXPECT_EQ(inCall->currentActiveInCallAlert(), adapter);
    EXPECT_EQ(inCallService.made, 1);

    // Current: it is shown again and told to end the call, with a lock-button
    // action that keeps the press in flight until the service answers.
    inCallService.last->calls.clear();
    // The count of controllers made stays at 1 after this: the existing screen is prepared again,
    // with the lock press carried in the activation context.
    inCall->reactivateAlertForLockButtonPress();
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(inCallService.made, 1);
    EXPECT_EQ(inCallService.last->calls, std::vector<std::string>{"prepare"});
    EXPECT_TRUE(inCall->isEndingCallForLockButtonPress());
    const auto& context = inCallService.last->lastContext;
    ASSERT_TRUE(context);
    // The reason and the action together tell the service that it is being activated for a lock
    // press and which button event it has to answer.
    EXPECT_EQ(context->reason(), std::optional<std::string>(KSUIRemoteAlertActivationReasonActivatingForUILock));
    ASSERT_EQ(context->actions().size(), 1u);
    EXPECT_EQ(context->actions().front()->events(), KSUIRemoteAlertButtonEventLock);
    // 0 leaves no event unhandled, so the press is over and nothing locks. The screen stays the
    // current call alert, unlike after an unhandled press.
    context->actions().front()->sendResponse(0);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(inCall->isEndingCallForLockButtonPress());
    EXPECT_EQ(inCall->currentActiveInCallAlert(), adapter) << "the call ended for the press";

    inCall->noteActivatedInCallAlert(nullptr);
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
}

// The call's screen asked for a lock-button press cannot come up (its service
// is not installed): the press is no longer in flight and locks as a plain
// lock-button press.
TEST(KSInCallAlertManagerTests, ALockPressWhoseCallScreenCannotComeUpLocksAsAPlainPress) {
    KSTestShell shell;
    // An empty list of applications, so the in-call service cannot be found and the request for
    // its screen is bound to fail.
    KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {});
    RunLoop::runUntilIdle();
    // Declared after the shell, so it is unregistered while the shell still exists.
    const RegisteredLockRecordingHost telephonyHost;
    const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
    RunLoop::runUntilIdle();

    inCall->reactivateAlertForLockButtonPress();
    EXPECT_TRUE(inCall->isEndingCallForLockButtonPress()) << "until the call's screen answers or fails";
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSWorkspaceActiveAlert(), nullptr);
    EXPECT_FALSE(inCall->isEndingCallForLockButtonPress());
    // One lock, marked as coming from a lock-button press and recorded after the press had stopped
    // being in flight. If it were still in flight, the lock manager would refuse.
    EXPECT_EQ(telephonyHost.host->locks, (std::vector<LockRecordingTelephonyHost::Lock>{{true, false}}));

    // Nothing is left waiting: a press the lock manager takes later is not refused for it.
    inCall->maybeLockUIAfterCallEnded();
    // The failed press has already locked and been forgotten, so this call must not add a second
    // lock.
    EXPECT_EQ(telephonyHost.host->locks.size(), 1u);
}

TEST_F(KSRemoteAlertAdapterTests, AServiceEndingWhileItsOwnApplicationIsInFrontGoesHomeOnlyForAnInterfaceError) {
    struct Case {
        const char* name;
        // The error's domain is the only thing that varies between the rows, and it decides
        // whether the shell goes home.
        std::string domain;
        bool home;
    };
    const std::vector<Case> cases = {
        {"the view-service interface ended", std::string(TKViewServiceError::kInterfaceErrorDomain), true},
        {"another error", std::string(TKViewServiceError::kErrorDomain), false},
    };
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kService);
    ASSERT_TRUE(application);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Launched again for each row, because the first one ends on the home screen.
        ASSERT_TRUE(KSTestLaunch(application));
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), application);
        const auto adapter = connected();
        ASSERT_TRUE(adapter);
        show(adapter);
        // The termination reaches the alert while the service's application is still in front.
        adapter->remoteAlertDidTerminateWithError(std::make_shared<TKViewServiceError>(test.domain, 1, "ended"));
        // The error was handed to the adapter directly instead of by ending the process, so the
        // application stays in front and its leaving can only be the adapter's doing.
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        EXPECT_FALSE(KSWorkspaceContainsAlert(adapter));
        // No frontmost application means that the home screen is showing. The alert is taken down
        // in both rows.
        EXPECT_EQ(KSWorkspaceFrontmostApplication() == nullptr, test.home);
    }
}

TEST_F(KSRemoteAlertAdapterTests, AnAlertThatEndsStandsInForItsApplicationNoLonger) {
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kService);
    ASSERT_TRUE(application);
    const auto adapter = connectedImpersonatingTheService();
    ASSERT_TRUE(adapter);
    // The car screen records the alert in its application's place.
    KSApplicationSetAlertImpersonatorForWorkspaceType(*application, adapter, kKSWorkspaceTypeCorvid);

    // Called on an alert that was never shown, so the cleaning up cannot depend on a deactivation
    // through the workspace.
    adapter->remoteAlertDidRequestDismissal();
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    // Both sides of the link are checked: the application no longer names the alert, and the alert
    // no longer names the application.
    EXPECT_EQ(KSApplicationAlertImpersonatorForWorkspaceType(*application, kKSWorkspaceTypeCorvid), nullptr);
    EXPECT_EQ(adapter->_impersonatesApplicationWithBundleID(), std::nullopt);
}

TEST_F(KSRemoteAlertAdapterTests, AnAlertTakenDownAfterAskingToGoStandsInForItsApplicationNoLonger) {
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kService);
    ASSERT_TRUE(application);
    const auto adapter = connectedImpersonatingTheService();
    ASSERT_TRUE(adapter);
    show(adapter);
    KSApplicationSetAlertImpersonatorForWorkspaceType(*application, adapter, kKSWorkspaceTypeCorvid);

    // Taken down without asking to go: it still stands in.
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
    // The first of two identical takedowns, with the dismissal not asked for. The record in the
    // application must survive it, since the alert may be shown again.
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSApplicationAlertImpersonatorForWorkspaceType(*application, kKSWorkspaceTypeCorvid), adapter);

    show(adapter);
    // The one difference from the first takedown. With the mark set, the same deactivation must
    // also end the standing in.
    adapter->_setRequestedDismissal(true);
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSWorkspaceContainsAlert(adapter));
    EXPECT_EQ(KSApplicationAlertImpersonatorForWorkspaceType(*application, kKSWorkspaceTypeCorvid), nullptr);
}
