/*
 * Exercises the animations and workspace transactions that bring a remote alert up, take it down,
 * or swap it with another alert, a lock screen, the applications or the switcher. The fixture
 * starts a workspace, connects one remote alert and keeps one transition request, which many tests
 * fill with alerts and hand straight to an animation. Other tests start a whole transaction in the
 * workspace, look at the animation and children it chose before the run loop moves, and then check
 * the alert stack after it settles. Time is moved by advancing the run loop by stated seconds and
 * then running it until idle, so the order of those calls decides what an expectation sees.
 */
#include "alerts/KSAlertToAlertWorkspaceTransaction.h"
#include "alerts/KSAlertToLockScreenWorkspaceTransaction.h"
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/KSMainScreenAlertWindowViewController.h"
#include "alerts/KSRemoteAlertAdapterTestApi.h"
#include "alerts/KSUIAnimationFadeAlertToKestrine.h"
#include "alerts/KSUIAnimationFadeAlertToLockscreen.h"
#include "alerts/KSUIAnimationRemoteAlertCrossFades.h"
#include "alerts/KSUIAnimationRemoteAlertFades.h"
#include "alerts/KSUIAnimationSwitcherDismissToRemoteAlert.h"
#include "alerts/tests/KSAlertTesting.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "assistant/KSCommandTabController.h"
#include "assistant/KSCommandTabControllerTestApi.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightControllerTestApi.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockToAppStatusBarAnimator.h"
#include "lock/KSUserAuthenticationController.h"
#include "controlcenter/KSControlCenterController.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "testsupport/KSTestShell.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace KSRemoteAlertTesting;

namespace {

// The test framework builds a new fixture for each test, so settings left on `remote`, `other` or
// `request` don't reach the next one. Within a test they do: rows of a table share these objects,
// and have to set again, or put back, what the previous row changed.
class KSRemoteAlertAnimationTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // The workspace comes up first, then the service, then the connection that yields `remote`,
    // and last the request that refers to the main alert manager. A fatal assertion here keeps the
    // test body from running, so the tests may use `remote` without checking it.
    void SetUp() override {
        // kService is named as an application here because later tests look up an application by
        // that same identifier and build a workspace entity from it.
        KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kService});
        // The tests take lock screens down themselves, as an outside party
        // would: the lock manager follows with its lock bit, as after boot.
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        service.install();
        RunLoop::runUntilIdle();
        remote = connect(Value());
        ASSERT_TRUE(remote);
        // Both alerts get a display and have view() called now, since several tests hand them to
        // an animation without ever activating them and then read or set the alpha of their views.
        remote->setDisplay(remote->alertDisplayViewWithSize({10, 10}));
        remote->view();
        other->setDisplay(other->alertDisplayViewWithSize({10, 10}));
        other->view();
        request =
            KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        // The manager is part of what the fades check: the fade-in over applications throws when
        // the request carries an alert manager other than the main one.
        request->setAlertManager(KSWorkspaceMainAlertManager());
    }
    void TearDown() override {
        // The platform is a shared instance, not a member of the fixture, and the fade-in test
        // ends with device class 2 set. Without this reset a later test could meet the 0.5 s fade
        // of that class where it expects 0.4 s.
        SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass);
    }

    // Both sides are written on every call, and null clears a side. That lets one request serve in
    // turn as "remote comes in over other" and "remote leaves for other" with nothing left over
    // from the previous call.
    void setAlerts(const std::shared_ptr<KSAlert>& toActivate, const std::shared_ptr<KSAlert>& toDeactivate) {
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(toActivate ? KSWorkspaceAlert::entityForAlert(toActivate) : nullptr);
            context.setAlertToDeactivate(toDeactivate ? KSWorkspaceAlert::entityForAlert(toDeactivate)
                                                      : nullptr);
        });
    }

    // A workspace request that brings `adapter` up, asking the others to
    // animate their suspension when `animateOthers`.
    static std::shared_ptr<KSMainWorkspaceTransitionRequest>
    activationRequest(const std::shared_ptr<KSRemoteAlertAdapter>& adapter, bool animateOthers) {
        // The alert to activate is the one side filled in; nothing is named as leaving. That makes
        // it a request over applications, which the workspace answers with a
        // KSAppsToAlertWorkspaceTransaction.
        auto up = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
        up->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            const auto entity = KSWorkspaceAlert::entityForAlert(adapter);
            if (animateOthers) {
                // The flag goes on this request's entity, not on the adapter. When `animateOthers`
                // is false it is left unset rather than set to NO, and over applications unset
                // already means no fade, whereas a cross-fade between alerts treats unset as
                // animated.
                entity->setFlagForActivationSetting(SWSettingFlagYes,
                                                    kKSAppActivationSettingAnimateOthersSuspension);
            }
            context.setAlertToActivate(entity);
            context.setTransitionIsAlertActivation(true);
        });
        return up;
    }

    // Runs the animation: still running just before `seconds`, cleaned up just after.
    static void expectFinishesAfter(const std::shared_ptr<KSUIAnimationController>& animation,
                                    double seconds) {
        // Brackets the end of the animation within a hundredth of a second on either side. For 0.4
        // s the run loop goes to 0.39 s, where the animation must still run, and then to 0.41 s,
        // where it must be over.
        animation->begin();
        RunLoop::runUntilIdle();
        // An immediate animation has no "just before": with 0 seconds the first step would be
        // -0.01. Such a case skips the early check and is only given the 0.02 s below.
        if (seconds > 0.02) {
            RunLoop::advance(seconds - 0.01);
            EXPECT_FALSE(animation->isFinishedAnimating()) << "before " << seconds << " s";
        }
        RunLoop::advance(0.02);
        RunLoop::runUntilIdle();
        // The state checked is the one after clean-up, not merely the end of the movement, because
        // callers go on to check things given back at clean-up, such as hosting views and status
        // bar control.
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp)
            << "after " << seconds << " s";
    }

    // Brings `bottom` up and `top` over it, `bottom` letting it stack.
    void stack(const std::shared_ptr<KSAlert>& bottom, const std::shared_ptr<KSAlert>& top) {
        // Stacking is allowed in a different way by each kind of alert, so the casts pick the one
        // that applies. An alert of neither kind goes up as it is. The permission must be in place
        // before `top` is activated.
        if (const auto test = std::dynamic_pointer_cast<KSTestAlert>(bottom))
            test->allowsStacking = true;
        if (const auto adapter = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(bottom))
            adapter->remoteAlertWantsToAllowAlertStacking(true);
        // The order matters: `bottom` gets two seconds to settle before `top` is activated, so the
        // second activation finds an alert already up and isn't mixed with the first transition.
        for (const auto& alert : {bottom, top}) {
            ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
            RunLoop::advance(2);
            RunLoop::runUntilIdle();
        }
        // `top` is active while the manager still holds `bottom`. The tests of a leaving alert
        // depend on exactly this state, since they expect `bottom` to become active again once
        // `top` is gone.
        ASSERT_EQ(KSWorkspaceActiveAlert(), top);
        ASSERT_TRUE(KSWorkspaceMainAlertManager()->containsAlert(bottom));
    }

    // A request of the main workspace changing the top alert from `from` to `to`.
    static std::shared_ptr<KSMainWorkspaceTransitionRequest>
    alertChangeRequest(const std::shared_ptr<KSAlert>& to, const std::shared_ptr<KSAlert>& from, bool activation) {
        // `activation` gives the direction of the change: true when `to` comes up over `from`,
        // false when `from` leaves and `to` is what remains. The alerts are named the same way in
        // both, so the flag is what tells the two apart.
        auto change = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
        change->setAlertManager(KSWorkspaceMainAlertManager());
        change->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(to));
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(from));
            context.setTransitionIsAlertActivation(activation);
        });
        return change;
    }

    // Names the main switcher as what the request leaves.
    static void comeFromTheSwitcher(KSMainWorkspaceTransitionRequest& request) {
        // Only the previous entity of the primary role is replaced. Where the request leads is
        // untouched, so the same helper serves requests that go to an alert, to the home screen or
        // to an application.
        request.modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
            context.setPreviousEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspacePrimarySwitcherEntity>(),
                                                   KSLayoutRole::Primary);
        });
    }

    // The answer holds for the moment of the call. Asked right after a transaction starts, true
    // means that the stack changes along with the animation, and false that the change is being
    // held back until the animation is over.
    static bool addedAlertChange(const KSTransaction& transaction) {
        const auto children = transaction.childTransactions();
        return std::ranges::any_of(children, [](const auto& child) {
            return std::dynamic_pointer_cast<KSAlertChangeTransaction>(child) != nullptr;
        });
    }

    // The notification centre, brought down without an animation.
    static std::shared_ptr<KSNotificationCenterController> openNotificationCentre() {
        auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
        // Although nothing is animated, the run loop is still given a second to settle. The helper
        // doesn't check the outcome itself; its callers assert or expect isVisible() before they
        // rely on it.
        notificationCenter->presentAnimatedCompletion(false, nullptr);
        RunLoop::advance(1);
        RunLoop::runUntilIdle();
        return notificationCenter;
    }

    // These come after the shell on purpose: members are destroyed in reverse order, so the
    // request, the alerts and the service registration are released while the shell still exists.
    Registration service;
    std::shared_ptr<KSRemoteAlertAdapter> remote;
    // The plain counterpart to `remote`. It needs no connection and so can be made with the
    // fixture, while `remote` has to wait until SetUp has installed the service.
    std::shared_ptr<KSTestAlert> other = std::make_shared<KSTestAlert>("other");
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
};

} // namespace

TEST_F(KSRemoteAlertAnimationTests, TheFadeInOverApplicationsTakesTheDeviceDurationUnlessTheAlertDisablesIt) {
    struct Case {
        const char* name;
        std::int64_t deviceClass;
        bool disablesFadeIn;
        double duration;
    };
    // The third row keeps the device class of the second, so its zero can come only from the
    // alert's own setting: 0.5 s with the fade allowed, 0 s with it disabled.
    const std::vector<Case> cases = {
        {"phone", SWPlatform::kDefaultDeviceClass, false, 0.4},
        {"tablet", 2, false, 0.5},
        {"fade-in disabled", 2, true, 0},
    };
    // Lives across the rows so that each fade's window can be compared with the one before. It is
    // null in the first row, which therefore only records the window; the comparison starts with
    // the second.
    std::shared_ptr<KSSecureWindow> window;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SWPlatform::sharedInstance()->setDeviceClass(test.deviceClass);
        remote->_setShouldDisableFadeInAnimation(test.disablesFadeIn);
        KSRemoteAlertAdapterTestApi::setWantsWallpaperTunnelImmediately(*remote, true, false);
        // The same remote alert goes through all the rows, and the previous one left its tunnel
        // active. Switching it off again while it stays wanted makes the check after the fade
        // prove that this animation turned it on.
        remote->setWallpaperTunnelActive(false);
        remote->setRequestedBackgroundStyle(3);
        setAlerts(remote, nullptr);
        const auto animation = std::make_shared<KSUIAnimationFadeAppsToRemoteAlert>(request);
        EXPECT_DOUBLE_EQ(animation->animationSettings()->duration(), test.duration);
        expectFinishesAfter(animation, test.duration);
        EXPECT_TRUE(remote->isWallpaperTunnelActive());
        EXPECT_EQ(remote->customBackgroundStyle(), 3);
        EXPECT_FALSE(animation->alertContextHostView()) << "the alert scene's hosting ends at clean-up";
        EXPECT_FALSE(animation->statusBarHiding().assertion());
        // Every fade of this kind plays in the one window above the lock screen.
        if (window) {
            EXPECT_EQ(KSUIAnimationFadeAppsToRemoteAlert::transitionWindow(), window);
        }
        window = KSUIAnimationFadeAppsToRemoteAlert::transitionWindow();
        // The window is shared and outlives the animation, so it has to be hidden again once the
        // fade is over; each row checks this before the next one uses the window.
        EXPECT_TRUE(window->isHidden());
        EXPECT_EQ(window->windowLevel(), 1055);
    }
}

// Both fades start from an alert that has what they must take away. With the tunnel inactive or no
// custom background at the start, the checks afterwards would hold even if the animation did
// nothing.
TEST_F(KSRemoteAlertAnimationTests, TheFadesOutTakeTheRemoteAlertsTunnelViewAndBackgroundAway) {
    setAlerts(nullptr, remote);
    KSRemoteAlertAdapterTestApi::setWantsWallpaperTunnelImmediately(*remote, true, false);
    remote->setWallpaperTunnelActive(true);
    remote->setBackgroundStyleWithAnimationFactory(3, nullptr);
    const auto home = std::make_shared<KSUIAnimationFadeRemoteAlertToHome>(request);
    EXPECT_DOUBLE_EQ(home->animationSettings()->duration(), 0.4);
    expectFinishesAfter(home, 0.4);
    EXPECT_FALSE(remote->isWallpaperTunnelActive());
    EXPECT_DOUBLE_EQ(remote->view()->alpha(), 0);
    EXPECT_FALSE(remote->wantsCustomBackgroundStyle());
    EXPECT_EQ(remote->statusBarStyleOverridesToCancel(), 0u)
        << "the alert stops cancelling overrides on its way home";

    // The fade to the home screen has just removed the background style, so it is put back to give
    // the fade to the applications something to remove. The request is reused as it is, still
    // naming `remote` as the alert that leaves.
    remote->setBackgroundStyleWithAnimationFactory(3, nullptr);
    const auto apps = std::make_shared<KSUIAnimationFadeRemoteAlertToApps>(request);
    expectFinishesAfter(apps, 0.4);
    EXPECT_FALSE(remote->wantsCustomBackgroundStyle());
    EXPECT_FALSE(apps->alertContextHostView());
    EXPECT_TRUE(KSUIAnimationFadeRemoteAlertToApps::transitionWindow()->isHidden());
}

TEST_F(KSRemoteAlertAnimationTests, TheFadesCheckWhatTheyAreGiven) {
    // Both sides are filled, but with a plain alert, so what each fade lacks is a remote alert on
    // the side where it needs one. The exception comes from the constructor; no animation has to
    // begin for the check to run.
    setAlerts(other, other);
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeAppsToRemoteAlert>(request),
                 InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeRemoteAlertToHome>(request),
                 InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request),
                 InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSUIAnimationRemoteAlertToAlert>(request), InternalInconsistencyException);
    setAlerts(remote, nullptr);
    const auto delegate = std::make_shared<KSTestAlertManagerDelegate>();
    // The alert is now of the right kind and the manager is the one thing wrong: it is built for
    // the same main screen, yet it isn't the main alert manager that SetUp put into the request.
    request->setAlertManager(std::make_shared<KSAlertManager>(TKScreen::mainScreen(), delegate));
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeAppsToRemoteAlert>(request),
                 InternalInconsistencyException);
}

TEST_F(KSRemoteAlertAnimationTests, ACrossFadeIsImmediateWhenTheRemoteAlertSaysNotToAnimateOthers) {
    struct Case {
        const char* name;
        SWSettingFlag animateOthers;
        double duration;
    };
    // The flag has three states, and only an explicit NO makes the cross-fade immediate. Reading
    // it as a plain boolean would merge "never set" with NO and turn the first row's 0.4 s into 0.
    const std::vector<Case> cases = {
        {"never set", SWSettingFlagNotSet, 0.4},
        {"set to YES", SWSettingFlagYes, 0.4},
        {"explicitly NO", SWSettingFlagNo, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        remote->setFlagForActivationSetting(test.animateOthers,
                                            kKSAppActivationSettingAnimateOthersSuspension);
        setAlerts(remote, other);
        const auto in = std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request);
        EXPECT_DOUBLE_EQ(in->animationDuration(), test.duration);
        // The remote alert moves from the arriving side to the leaving side, and its flag decides
        // the duration in both directions.
        setAlerts(other, remote);
        const auto out = std::make_shared<KSUIAnimationRemoteAlertToAlert>(request);
        EXPECT_DOUBLE_EQ(out->animationDuration(), test.duration);
        // `in` was built before this change, so a duration stored at construction would still read
        // 0.4 in the first two rows. The expected 0 shows that the animation asks the alert anew.
        remote->_setShouldDisableFadeInAnimation(true);
        EXPECT_DOUBLE_EQ(in->animationDuration(), 0) << "asked at each use";
        // The alert is shared by the rows. If the fade stayed disabled, the second row would read
        // 0 where it expects 0.4.
        remote->_setShouldDisableFadeInAnimation(false);
    }
}

TEST_F(KSRemoteAlertAnimationTests, ACrossFadeShowsTheRemoteAlertAndGivesItsStatusBarBackAtCleanUp) {
    setAlerts(remote, other);
    KSRemoteAlertAdapterTestApi::setWantsWallpaperTunnelImmediately(*remote, true, false);
    remote->setRequestedBackgroundStyle(2);
    // Building the animation is enough to take control of the status bar's visibility away from
    // the remote alert: the two checks that follow run before begin(). Control returns only at
    // clean-up, as checked after the fade.
    const auto in = std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request);
    // The shell's status bar shows: the remote alert may not manage its visibility meanwhile.
    EXPECT_TRUE(in->crossFade().initialFakeStatusBarNeeded());
    EXPECT_FALSE(remote->canManageStatusBarVisibility());
    // A starting alpha of 0.5 makes the final value of 1 the work of the fade and not a value the
    // view already had.
    remote->view()->setAlpha(0.5);
    expectFinishesAfter(in, 0.4);
    EXPECT_DOUBLE_EQ(remote->view()->alpha(), 1);
    EXPECT_TRUE(remote->isWallpaperTunnelActive());
    EXPECT_EQ(remote->customBackgroundStyle(), 2);
    EXPECT_TRUE(remote->canManageStatusBarVisibility());
    EXPECT_FALSE(remote->managesOwnStatusBarAtActivation());

    // The second half continues from the first: the remote alert is now up, with its tunnel active
    // and background style 2, and those are what the fade out has to undo. Swapping the halves
    // would leave it nothing to take away.
    setAlerts(other, remote);
    other->view()->setAlpha(0);
    const auto out = std::make_shared<KSUIAnimationRemoteAlertToAlert>(request);
    expectFinishesAfter(out, 0.4);
    EXPECT_DOUBLE_EQ(remote->view()->alpha(), 0);
    EXPECT_DOUBLE_EQ(other->view()->alpha(), 1);
    EXPECT_FALSE(remote->isWallpaperTunnelActive());
    EXPECT_EQ(remote->customBackgroundStyle(), 0);
    EXPECT_TRUE(remote->canManageStatusBarVisibility());
}

TEST_F(KSRemoteAlertAnimationTests, TheLockScreenFadesToHomeForAQuarterSecondUnderLongerSettings) {
    setAlerts(nullptr, other);
    const auto animation = std::make_shared<KSUIAnimationFadeAlertToKestrine>(request);
    EXPECT_DOUBLE_EQ(animation->animationSettings()->duration(), 0.75);
    animation->begin();
    RunLoop::runUntilIdle();
    // 0.3 s lies past the quarter second and well short of the 0.75 s in the settings. The alert's
    // alpha must already be 0 here, though the animation as a whole is given two more seconds to
    // clean up.
    RunLoop::advance(0.3);
    RunLoop::runUntilIdle();
    EXPECT_DOUBLE_EQ(other->view()->alpha(), 0);
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(animation->statusBarAnimator()) << "only a lock screen hands its status bar over";

    // The lock screen's status bar hands over to the home screen's: the
    // applications' bars keep their alpha while the shell's bar fades.
    const auto lockScreen = std::make_shared<KSLockScreenViewController>();
    // The same animation class runs again, with a lock screen as the leaving alert. That one
    // difference is what makes a status bar animator exist once the animation has begun.
    setAlerts(nullptr, lockScreen);
    const auto fromLock = std::make_shared<KSUIAnimationFadeAlertToKestrine>(request);
    fromLock->begin();
    RunLoop::runUntilIdle();
    ASSERT_TRUE(fromLock->statusBarAnimator());
    // While the animation runs, the assertion is recognised by the text of its log record, so a
    // change in that wording breaks this check. After clean-up the animator itself is asked, and
    // must no longer hold one.
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("disable alpha change assertion: <KSDisableAppStatusBarAlphaChangesAssertion")
                     .empty());
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(fromLock->statusBarAnimator()->disableStatusBarAlphaChangeAssertion());
    EXPECT_EQ(fromLock->animationState(), KSUIAnimationControllerState::CleanedUp);
}

// Goes through the workspace rather than building the animation by hand, so it covers the choice
// the transaction makes from the entity's flag as well as what is left when the transaction
// completes.
TEST_F(KSRemoteAlertAnimationTests, AppsToAlertFadesARemoteAlertInOnlyWhenItsEntityAsksToAnimate) {
    struct Case {
        const char* name;
        bool animateOthers;
        bool fades;
    };
    const std::vector<Case> cases = {{"animated", true, true}, {"not animated", false, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each row connects an adapter of its own, so no setting from the animated row can reach
        // the one that must not animate.
        const auto adapter = connect(Value());
        ASSERT_TRUE(adapter);
        const auto workspace = KSShellServices::current().workspace().mainWorkspace();
        const auto up = activationRequest(adapter, test.animateOthers);
        // The command tab window is shown before the alert comes up, so that finding it invisible
        // afterwards says something about the transaction's completion.
        KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(), true);
        ASSERT_TRUE(workspace->executeTransitionRequest(up));
        // The transaction has to be read before the run loop advances, while it is still the
        // current one. Holding the pointer also keeps its animation available for the check below.
        const auto transaction =
            std::dynamic_pointer_cast<KSAppsToAlertWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_TRUE(transaction);
        EXPECT_EQ(std::dynamic_pointer_cast<KSUIAnimationFadeAppsToRemoteAlert>(transaction->animation()) !=
                      nullptr,
                  test.fades);
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        EXPECT_EQ(KSWorkspaceActiveAlert(), adapter);
        EXPECT_FALSE(KSShellServices::current().assistant().commandTabController()->isVisible())
            << "dismissed at completion";
        // The alert is taken down before the next row. If it stayed up, the next activation would
        // go over an alert instead of over applications, and the cast to
        // KSAppsToAlertWorkspaceTransaction would no longer fit.
        ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        EXPECT_FALSE(KSWorkspaceContainsAlert(adapter));
    }
}

TEST_F(KSRemoteAlertAnimationTests, ARemoteAlertOpenedFromTheSwitcherComesUpOnlyAfterTheSwitchersDismissal) {
    struct Case {
        const char* name;
        bool fromSwitcher;
        bool alertChangeFirst;
    };
    const std::vector<Case> cases = {{"from the switcher", true, false},
                                     {"from an application", false, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto adapter = connect(Value());
        ASSERT_TRUE(adapter);
        const auto workspace = KSShellServices::current().workspace().mainWorkspace();
        const auto up = activationRequest(adapter, true);
        // The request names the current layout as the previous one when the
        // transaction is made; the switcher is put there afterwards.
        const auto transaction = std::make_shared<KSAppsToAlertWorkspaceTransaction>(up);
        if (test.fromSwitcher) {
            comeFromTheSwitcher(*up);
        }
        EXPECT_EQ(transaction->_isFromMainSwitcher(), test.fromSwitcher);
        // The transaction is made current by hand instead of executing the request, because the
        // previous entity has to be changed after the transaction is built and before it starts.
        workspace->setCurrentTransaction(transaction);
        // The children in the order they were added: the animation before
        // the alert's change only when the activation waits for it.
        const auto children = transaction->childTransactions();
        // The first child shows which order was chosen. From the switcher it is the dismissal
        // animation, and the alert's change isn't first; from an application it is the alert's
        // change. The size is asserted before the vector is indexed.
        ASSERT_GE(children.size(), 2u);
        EXPECT_EQ(std::dynamic_pointer_cast<KSAlertChangeTransaction>(children[0]) != nullptr,
                  test.alertChangeFirst);
        EXPECT_EQ(std::dynamic_pointer_cast<KSUIAnimationSwitcherDismissToRemoteAlert>(children[0]) !=
                      nullptr,
                  test.fromSwitcher);
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        EXPECT_EQ(KSWorkspaceActiveAlert(), adapter);
        // Checked in both rows: once things have settled, the transaction must not be left waiting
        // for the milestone that defers the activation, whether or not the activation was
        // deferred.
        EXPECT_FALSE(transaction->isWaitingForMilestone(
            KSAppsToAlertWorkspaceTransaction::kDeferringActivationMilestone));
        ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
    }
}

// The animation a remote alert's leaving chooses, asked directly.
class ChoosingAlertToAppsTransaction final : public KSAlertToAppsWorkspaceTransaction {
public:
    using KSAlertToAppsWorkspaceTransaction::KSAlertToAppsWorkspaceTransaction;
    using KSAlertToAppsWorkspaceTransaction::_animationToApplications;
    using KSAlertToAppsWorkspaceTransaction::_animationToKestrine;
};

TEST_F(KSRemoteAlertAnimationTests, ARemoteAlertLeavingTheSwitcherGoesWithTheSwitchersDismissal) {
    struct Case {
        const char* name;
        bool fromSwitcher;
        bool toApplication;
    };
    // The rows cover each pairing of origin and destination. The origin decides between the
    // switcher's dismissal and the alert's own fade; the destination decides which of the two
    // choosing methods is asked and which fade is expected.
    const std::vector<Case> cases = {{"from the switcher to the home screen", true, false},
                                     {"from the switcher to an application", true, true},
                                     {"from the home screen", false, false},
                                     {"from an application", false, true}};
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto application = KSWorkspaceApplication::entityForApplication(
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                kService));
        ASSERT_TRUE(application);
        // A request made without an application stands for the home screen here, so the two kinds
        // of request differ in their destination and share the setup that follows.
        auto down = test.toApplication ? workspace->createRequestForApplicationActivationOptions(application, 0)
                                       : workspace->createRequestWithOptions(0);
        down->setAlertManager(KSWorkspaceMainAlertManager());
        down->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(remote));
        });
        // The transaction names the current layout as the previous one as it
        // is made; the switcher is put there afterwards.
        const auto transaction = std::make_shared<ChoosingAlertToAppsTransaction>(down);
        if (test.fromSwitcher) {
            comeFromTheSwitcher(*down);
        }
        // The transaction is only asked for its choice and is never made current. The remote alert
        // therefore needn't be up, and a row leaves no alert to take down.
        const auto animation =
            test.toApplication ? transaction->_animationToApplications() : transaction->_animationToKestrine();
        EXPECT_EQ(std::dynamic_pointer_cast<KSUIDismissSwitcherAnimationController>(animation) != nullptr,
                  test.fromSwitcher);
        if (!test.fromSwitcher) {
            // Away from the switcher the remote alert fades itself out.
            EXPECT_TRUE(test.toApplication
                            ? std::dynamic_pointer_cast<KSUIAnimationFadeRemoteAlertToApps>(animation) != nullptr
                            : std::dynamic_pointer_cast<KSUIAnimationFadeRemoteAlertToHome>(animation) != nullptr);
        }
    }
}

TEST_F(KSRemoteAlertAnimationTests, ARemoteAlertActivatedOverAnotherAlertCrossFadesInWhileTheStackChanges) {
    // The plain alert is really brought up first, so that the transaction has an alert in the
    // stack to go over, and it gets time to settle before the next transition starts.
    ASSERT_TRUE(KSWorkspaceActivateAlert(other));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    const auto transaction =
        std::make_shared<KSAlertToAlertWorkspaceTransaction>(alertChangeRequest(remote, other, true));
    KSShellServices::current().workspace().mainWorkspace()->setCurrentTransaction(transaction);
    // The animation is fetched before the run loop advances and kept in a local, so its final
    // state can still be read after the transaction has completed.
    const auto animation = std::dynamic_pointer_cast<KSUIAnimationFadeAlertToRemoteAlert>(transaction->animation());
    ASSERT_TRUE(animation);
    // The change is added first, at the beginning, while the fade runs.
    const auto children = transaction->childTransactions();
    ASSERT_FALSE(children.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<KSAlertChangeTransaction>(children.front()));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(KSWorkspaceActiveAlert(), remote);
}

TEST_F(KSRemoteAlertAnimationTests, AnAlertLeavingForTheOneBeneathFadesOnlyToARemoteAlertAndWaitsForTheFade) {
    struct Case {
        const char* name;
        bool remoteBeneath;
        bool remoteLeaving;
        bool crossFades;
    };
    // Whether there is a cross-fade follows from the alert beneath, not from the one that leaves:
    // the first and third rows share a remote alert beneath and differ in what leaves, and both
    // fade.
    const std::vector<Case> cases = {
        {"a plain alert leaves a remote alert on top", true, false, true},
        {"a remote alert leaves a plain alert on top", false, true, false},
        {"a remote alert leaves another remote alert on top", true, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both branches are cast to the common base because the conditional operator needs one
        // type for its two results.
        const auto leaving = test.remoteLeaving ? std::static_pointer_cast<KSAlert>(connect(Value()))
                                                : std::static_pointer_cast<KSAlert>(std::make_shared<KSTestAlert>("top"));
        const auto beneath = test.remoteBeneath ? std::static_pointer_cast<KSAlert>(connect(Value()))
                                                : std::static_pointer_cast<KSAlert>(std::make_shared<KSTestAlert>("beneath"));
        ASSERT_TRUE(leaving && beneath);
        stack(beneath, leaving);
        const auto workspace = KSShellServices::current().workspace().mainWorkspace();
        // This time the workspace makes the transaction from a plain deactivation. Its entities
        // therefore carry the settings that the deactivation gives them, and those are what the
        // checks below read.
        ASSERT_TRUE(KSWorkspaceDeactivateAlert(leaving));
        const auto transaction =
            std::dynamic_pointer_cast<KSAlertToAlertWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_TRUE(transaction);
        EXPECT_FALSE(transaction->activation());
        EXPECT_EQ(std::dynamic_pointer_cast<KSUIAnimationFadeAlertToRemoteAlert>(transaction->animation()) != nullptr,
                  test.crossFades);
        // A fade holds the stack change back until it is over.
        EXPECT_EQ(addedAlertChange(*transaction), !test.crossFades);
        const auto& leavingEntity = transaction->deactivatingAlert();
        ASSERT_TRUE(leavingEntity);
        EXPECT_EQ(leavingEntity->boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption),
                  true);
        // An absent value and a zero differ here: a leaving remote alert states a delay of 0,
        // while a plain alert states none at all.
        EXPECT_EQ(leavingEntity->objectForDeactivationSetting(kKSDeactivationSettingAlertAnimationDelayForOthersActivation),
                  test.remoteLeaving ? Value(0) : Value());
        // A remote alert coming back from beneath one that hid the wallpaper comes back at once.
        EXPECT_EQ(transaction->activatingAlert()->flagForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension),
                  test.remoteBeneath && test.remoteLeaving ? SWSettingFlagNo : SWSettingFlagNotSet);
        // Up to here the checks see the transaction at its start. Only after this does a held-back
        // stack change get the time to run, so the checks that the leaving alert is gone must come
        // later.
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(KSWorkspaceContainsAlert(leaving));
        EXPECT_EQ(KSWorkspaceActiveAlert(), beneath);
        ASSERT_TRUE(KSWorkspaceDeactivateAlert(beneath));
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        // The stack must be empty before the next row builds its own pair; an alert left over
        // would lie beneath the new ones and change what is uncovered.
        ASSERT_EQ(KSWorkspaceAlertCount(), 0u);
    }
}

// A lock screen of the cover pages' kind: a lock-screen controller that is not the legacy one.
class KSTestLockScreen final : public KSLockScreenViewControllerBase {};

// Two transactions in one: the legacy lock screen gets a fade of its own, and another kind of lock
// screen gets the general fade from a remote alert to an alert. In both, the stack must not change
// while the fade runs.
TEST_F(KSRemoteAlertAnimationTests, ARemoteAlertLeavingForTheLockScreenFadesOutBeforeTheStackChanges) {
    struct Case {
        const char* name;
        std::shared_ptr<KSLockScreenViewControllerBase> lockScreen;
        bool legacyFade;
    };
    const std::vector<Case> cases = {
        {"the legacy lock screen", std::make_shared<KSLockScreenViewController>(), true},
        {"another lock screen", std::make_shared<KSTestLockScreen>(), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto leaving = connect(Value());
        ASSERT_TRUE(leaving);
        const auto transaction = std::make_shared<KSAlertToLockScreenWorkspaceTransaction>(
            alertChangeRequest(test.lockScreen, leaving, false));
        // The transaction already exists but isn't current yet. stack() takes the workspace
        // through two activations of its own, so those have to finish before this transaction is
        // handed over.
        stack(test.lockScreen, leaving);
        KSShellServices::current().workspace().mainWorkspace()->setCurrentTransaction(transaction);
        EXPECT_EQ(std::dynamic_pointer_cast<KSUIAnimationFadeAlertToLockscreen>(transaction->animation()) != nullptr,
                  test.legacyFade);
        EXPECT_EQ(std::dynamic_pointer_cast<KSUIAnimationRemoteAlertToAlert>(transaction->animation()) != nullptr,
                  !test.legacyFade);
        EXPECT_FALSE(addedAlertChange(*transaction));
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(KSWorkspaceContainsAlert(leaving));
        EXPECT_EQ(KSWorkspaceActiveAlert(), test.lockScreen);
        // The lock screen is taken down through the alert manager directly, without a workspace
        // transition, so running the loop until idle is enough and no time has to be advanced.
        KSWorkspaceMainAlertManager()->deactivate(test.lockScreen);
        RunLoop::runUntilIdle();
    }
    // The target is a plain alert, so the constructor itself refuses the request, before anything
    // is started.
    EXPECT_THROW(std::make_shared<KSAlertToLockScreenWorkspaceTransaction>(alertChangeRequest(other, remote, false)),
                 InternalInconsistencyException);
}

TEST_F(KSRemoteAlertAnimationTests, TheOpenNotificationCentreIsHostedBeneathAnAlertUntilItIsDismissed) {
    // The centre is opened before the alert comes up, so the alert finds an overlay already
    // showing, which it then has to host beneath itself.
    const auto notificationCenter = openNotificationCentre();
    ASSERT_TRUE(notificationCenter->isVisible());
    const auto window = notificationCenter->window();
    ASSERT_TRUE(window);

    // The centre's content shows beneath the alert; its own window takes no
    // touches meanwhile.
    ASSERT_TRUE(KSWorkspaceActivateAlert(other));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSWorkspaceActiveAlert(), other);
    const auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(KSWorkspaceMainAlertManager());
    ASSERT_TRUE(manager);
    const auto wrappers = manager->hostedAccessoryWrappersForAlert(other);
    // Exactly one wrapper is expected, so the requester read from the front one identifies the
    // single hosted overlay as the notification centre.
    ASSERT_EQ(wrappers.size(), 1u);
    EXPECT_EQ(wrappers.front()->windowHostWrapper()->contextHostRequester(),
              KSMainAlertManager::kNotificationCenterRequester);
    EXPECT_FALSE(window->isUserInteractionEnabled());

    // The centre goes while the alert is still up. The end of the hosting and the return of
    // touches to the window can then be put down to the dismissal and not to the alert leaving.
    notificationCenter->dismissAnimated(false);
    RunLoop::advance(1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSWorkspaceActiveAlert(), other);
    EXPECT_TRUE(manager->hostedAccessoryWrappersForAlert(other).empty());
    EXPECT_TRUE(window->isUserInteractionEnabled());
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(other));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
}

// A translucent remote alert fading in over another alert takes the overlays
// hosted beneath it out with it, over the fade, not at once.
TEST_F(KSRemoteAlertAnimationTests, ATranslucentRemoteAlertFadesTheOverlaysBeneathItOutWithIt) {
    ASSERT_TRUE(openNotificationCentre()->isVisible());
    remote->_setHasTranslucentBackground(true);
    // The remote alert is activated for real at first, because only then does the manager host the
    // notification centre beneath it and give the fade an overlay to work on.
    ASSERT_TRUE(KSWorkspaceActivateAlert(remote));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    ASSERT_EQ(KSWorkspaceActiveAlert(), remote);
    const auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(KSWorkspaceMainAlertManager());
    const auto wrappers = manager->hostedAccessoryWrappersForAlert(remote);
    ASSERT_EQ(wrappers.size(), 1u);
    const auto& view = wrappers.front()->windowHostWrapper()->contextHostView();
    ASSERT_NE(view, nullptr);
    // A full starting alpha gives the fade a known beginning, against which the opacity halfway
    // and the final 0 can be judged.
    view->setAlpha(1);

    // The cross-fade is then built by hand from the fixture's request. The plain alert is named as
    // leaving without having been activated; the remote alert is the one that carries the
    // overlays.
    setAlerts(remote, other);
    remote->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceProgrammatic);
    const auto in = std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request);
    ASSERT_DOUBLE_EQ(in->animationDuration(), 0.4);
    in->begin();
    RunLoop::runUntilIdle();
    RunLoop::advance(0.2);
    const auto& keys = view->layer()->animationKeys();
    EXPECT_FALSE(keys.empty()) << "the overlays fade out";
    // 0.2 s is half of the 0.4 s fade, so the opacity must lie clearly between its ends. The
    // presentation layer is asked because it gives the value in flight, while the view's own alpha
    // can already hold the final one. The wide limits leave room for the timing curve.
    EXPECT_GT(view->layer()->presentationLayer()->opacity(), 0.1);
    EXPECT_LT(view->layer()->presentationLayer()->opacity(), 0.9);
    // Brings the total to 0.5 s, past the end of the 0.4 s fade.
    RunLoop::advance(0.3);
    RunLoop::runUntilIdle();
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
}

// A remote alert that has faded in over another alert leaves no overlay over
// it: the notification centre and the control centre go at once as it ends.
TEST_F(KSRemoteAlertAnimationTests, ARemoteAlertFadedInTakesTheOverlaysAwayWithoutAnimation) {
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    // Each row opens one overlay, but the checks at the end look at both. The second row thus also
    // shows that the notification centre taken away in the first hasn't come back.
    for (const bool centre : {true, false}) {
        SCOPED_TRACE(centre ? "the notification centre" : "the control centre");
        if (centre) {
            ASSERT_TRUE(openNotificationCentre()->isVisible());
        } else {
            controlCenter->presentAnimated(false);
            RunLoop::advance(1);
            RunLoop::runUntilIdle();
            ASSERT_TRUE(controlCenter->isVisible());
        }
        setAlerts(remote, other);
        KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
            KSBacklightChangeSourceProgrammatic);
        const auto in = std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request);
        // The helper stops 0.01 s after the fade's end, so an overlay that began an animated
        // dismissal only at that point would still be on its way out when the next checks run.
        expectFinishesAfter(in, 0.4);
        // Gone as the fade ends, with no dismissal animation of its own.
        EXPECT_FALSE(KSShellServices::current().notifications().notificationCenterController()->isVisible());
        EXPECT_FALSE(controlCenter->isVisible());
    }
}

// The transaction that brings an alert up names what it covers and the alert.
TEST_F(KSRemoteAlertAnimationTests, BringingAnAlertUpDescribesWhatItCoversAndTheAlert) {
    // No application is named in the request yet, which is the case the first description must
    // report as Kestrine.
    setAlerts(other, nullptr);
    const std::string overHome = std::make_shared<KSAppsToAlertWorkspaceTransaction>(request)->description();
    EXPECT_NE(overHome.find("fromApps = Kestrine"), std::string::npos) << overHome;
    EXPECT_NE(overHome.find("toAlert = <KSWorkspaceAlert"), std::string::npos) << overHome;
    EXPECT_NE(overHome.find(other->description()), std::string::npos) << overHome;

    const auto application = KSWorkspaceApplication::entityForApplication(
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kService));
    // The application is added to the same request and a second transaction is built from it. Only
    // the covered side changes, so the difference between the two descriptions comes from that.
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(application, KSLayoutRole::Primary);
    });
    // The transactions in this test are built for their description alone and never started. The
    // text is also streamed into each expectation, so a failure shows what was actually written.
    const std::string overApplication = std::make_shared<KSAppsToAlertWorkspaceTransaction>(request)->description();
    EXPECT_EQ(overApplication.find("fromApps = Kestrine"), std::string::npos) << overApplication;
    EXPECT_NE(overApplication.find(application->succinctDescription()), std::string::npos) << overApplication;
}

// While the screen waits to light up with the next commit, a remote alert's
// appearance ends inside its service's synchronized drawing; otherwise, and
// for any other alert, the main screen's window runs it at once.
TEST_F(KSRemoteAlertAnimationTests, ARemoteAlertAppearsInStepWithItsServiceWhileTheScreenWaitsToLight) {
    struct Case {
        const char* name;
        bool pendingUnblank;
        bool isRemote;
        bool synchronized;
    };
    const auto backlight = KSShellServices::current().backlight().backlightController();
    const auto controller = std::make_shared<KSMainScreenAlertWindowViewController>(
        TKScreen::mainScreen(), KSShellServices::current().workspace().mainWorkspace()->providers().backlight);
    // The rows drop one condition at a time: the appearance is synchronized only for a remote
    // alert while the screen waits. With the screen lit, or with another alert, the expected
    // result is false.
    for (const Case& test : {Case{"remote, the screen waiting", true, true, true},
                             Case{"remote, the screen lit", false, true, false},
                             Case{"another alert, the screen waiting", true, false, false}}) {
        SCOPED_TRACE(test.name);
        // Work left by the previous row is run off first, so that it isn't mixed into the commit
        // counts this row compares.
        RunLoop::runUntilIdle();
        KSBacklightControllerTestApi::setPendingScreenUnblankAfterCACommit(*backlight, test.pendingUnblank);
        bool ended = false;
        // The fence is fetched before the call, so the same object can be asked afterwards whether
        // a synchronized commit was recorded on it.
        const auto fence = TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true);
        controller->performEndAppearanceToControllerWithTransitionBlock(
            test.isRemote ? std::static_pointer_cast<KSAlert>(remote) : std::static_pointer_cast<KSAlert>(other),
            [&ended] { ended = true; });
        // The block must have run by the time the call returns in every row, synchronized or not.
        // Its running therefore doesn't tell the cases apart; the commit count below does.
        EXPECT_TRUE(ended);
        // Equal counts mean that the fence's synchronized commit is the latest one made. A count
        // left from earlier commits wouldn't match, and that is what the other two rows expect.
        EXPECT_EQ(fence->synchronizedCommitCount() == TKLayerTransaction::commitCount(), test.synchronized);
    }
    // The pending state belongs to the shell's backlight controller, not to a local object, so it
    // is cleared before the fixture is taken down.
    KSBacklightControllerTestApi::setPendingScreenUnblankAfterCACommit(*backlight, false);
}
