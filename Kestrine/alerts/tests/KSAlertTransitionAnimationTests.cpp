/*
 * Drives the fades and zooms that take alerts on and off the screen through a run loop whose clock
 * the tests advance by hand, and checks when they end and what they leave behind. A fixture test
 * fills the alert context of its one transition request, builds an animation from that request,
 * begins it and steps the clock until the state is CleanedUp. The alerts have to be in the request
 * before the animation is built, because constructors reject the wrong kind of alert. Two tests
 * boot their own shell instead, to watch the fake status bar during a transition.
 */
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSUIAnimationFadeAlertToAlert.h"
#include "alerts/KSUIAnimationFadeAlertToLockscreen.h"
#include "alerts/KSUIAnimationFadeHomeToPluginAlert.h"
#include "alerts/KSUIAnimationFadeLockscreenToAlert.h"
#include "alerts/KSUIAnimationFadePluginAlertToHome.h"
#include "alerts/KSUIAnimationForAlertAnimationProvider.h"
#include "alerts/KSUIAnimationZoomAppsAlert.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "alerts/KSWorkspaceAlertAnimationProviding.h"
#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSLayoutRole.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "kestrineui/KSUIFullscreenAlertController.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A plug-in controller that animates itself in only when the test says so.
class PluginController final : public KSUIFullscreenAlertController {
public:
    bool translucent = false;
    bool hasTranslucentBackground() const override { return translucent; }
    // Left empty so that the adapter's animation in stays under way until finishIn posts the
    // notification that it has ended.
    void animateViewIn() override {}
    void finishIn() { _post(KSPluginFullscreenAlertDidAnimateInNotification); }
};

// A display view that records being told to dismiss.
class RecordingAlertView final : public KSAlertView {
public:
    using KSAlertView::KSAlertView;
    int dismissals = 0;
    // Counts the call and does nothing else, so the view stays as the animation left it and its
    // alpha can still be read afterwards.
    void dismiss() override { ++dismissals; }
};

// An alert that shows and hides itself, answering when the test says.
class SelfAnimatingAlert final : public KSTestAlert, public KSWorkspaceAlertAnimationProviding {
public:
    SelfAnimatingAlert() : KSTestAlert("self-animating") {}
    std::vector<bool> visibilities;
    Completion completion;
    bool wants = true;
    bool wantsTime = true;
    std::shared_ptr<const TKLegibilitySettings> legibility;
    bool wantsTimeInStatusBar() const override { return wantsTime; }
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override { return legibility; }
    void setVisibleAnimatedCompletion(bool visible, bool, Completion done) override {
        visibilities.push_back(visible);
        // Holding the answer back instead of calling it leaves the transition open until the test
        // calls completion. A second call replaces the answer held from the first, so a test
        // answers one transition before it begins the next.
        completion = std::move(done);
    }
    bool wantsToHandleItsOwnAnimation() const override { return wants; }
    void setWantsToHandleItsOwnAnimation(bool value) override { wants = value; }
};

// Gives the tests one request and one plug-in alert. googletest builds a new fixture for each
// test, but the cases looped over inside a test share these objects, so whatever one case changes
// on the request, the controller or the adapter has to be set again or undone for the next.
class KSAlertTransitionAnimationTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        // The device is installed before the shell boots, and the request, which takes the main
        // display from the shared display manager, is made after it. Until this has run, request
        // is null.
        KSTestDevice::install({}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        adapter->setDisplay(adapter->alertDisplayViewWithSize({10, 10}));
    }
    // The platform object is shared by the whole process, so a device class set by the zoom cases
    // would otherwise carry over into later tests.
    void TearDown() override { SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass); }

    // Sets both sides on every call, so nothing from an earlier case stays in the reused request.
    // A null alert stands for a side without one: setAlerts(nullptr, alert) describes an alert
    // leaving with no alert taking its place.
    void setAlerts(const std::shared_ptr<KSAlert>& toActivate, const std::shared_ptr<KSAlert>& toDeactivate) {
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(toActivate));
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(toDeactivate));
        });
    }

    static std::shared_ptr<RecordingAlertView> recordingDisplay(const std::shared_ptr<KSAlert>& alert) {
        auto view = std::make_shared<RecordingAlertView>(Rect{{0, 0}, {10, 10}});
        alert->setDisplay(view);
        return view;
    }

    // Begins the animation and reports whether it is still running just
    // before `seconds` and finished just after.
    static void expectFinishesAfter(const std::shared_ptr<KSUIAnimationController>& animation, double seconds) {
        animation->begin();
        RunLoop::runUntilIdle();
        // For 0.3 s the clock goes to 0.29, where the animation must still run, and then to 0.31,
        // where it must be cleaned up. Times of 0.02 s or less skip the early check, as taking
        // 0.01 from zero would give a negative advance.
        if (seconds > 0.02) {
            RunLoop::advance(seconds - 0.01);
            EXPECT_FALSE(animation->isFinishedAnimating()) << "before " << seconds << " s";
        }
        RunLoop::advance(0.02);
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp) << "after " << seconds << " s";
    }

    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
    std::shared_ptr<PluginController> controller = std::make_shared<PluginController>();
    // Members are initialised in the order they are declared, so controller has to stay above
    // adapter, whose initialiser uses it.
    std::shared_ptr<KSUIFullscreenAlertAdapter> adapter = KSUIFullscreenAlertAdapter::withAlertController(controller);
};

} // namespace

TEST_F(KSAlertTransitionAnimationTests, TheFadeIntoAPluginAlertOverHomeWaitsForTheFadeAndTheAlertsOwnAnimation) {
    struct Case {
        const char* name;
        bool translucent;
        bool tunnelOpen;
        // When the adapter's own animation in ends after the start; none when it does not animate itself.
        std::optional<double> alertFinishesAt;
        // When the member's own part ends: the display's fade, or at once when nothing fades.
        double fadeEndsAt;
        // The display starts each case at 0.5, so 1 means that the fade ran and 0.5 that the alpha
        // was left alone.
        double endAlpha;
    };
    // An opaque alert fades in 0.3 s. A translucent one whose tunnel is closed gets the tunnel
    // opened and no fade, and with the tunnel open it fades only if it is not animating itself,
    // which is why the last case ends with the alert at 0.1 s.
    const std::vector<Case> cases = {
        {"opaque, fade only", false, false, std::nullopt, 0.3, 1},
        {"opaque, the alert ends first", false, false, 0.1, 0.3, 1},
        {"opaque, the alert ends last", false, false, 0.5, 0.3, 1},
        {"translucent, only the tunnel opens", true, false, std::nullopt, 0, 0.5},
        {"translucent, tunnel open, the display fades", true, true, std::nullopt, 0.3, 1},
        {"translucent, tunnel open, the alert animating", true, true, 0.1, 0, 0.5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        controller->translucent = test.translucent;
        adapter->setWallpaperTunnelActive(test.tunnelOpen);
        adapter->display()->setAlpha(0.5);
        // Started before the animation is built, so the transition meets an alert whose own
        // animation is already under way.
        if (test.alertFinishesAt) adapter->animateViewIn();
        setAlerts(adapter, nullptr);
        const auto animation = std::make_shared<KSUIAnimationFadeHomeToPluginAlert>(request);
        // The later of the two parts decides the end: an alert done at 0.1 s with a fade of 0.3 s
        // gives 0.3, and an alert done at 0.5 s gives 0.5.
        const double finishesAt = std::max(test.fadeEndsAt, test.alertFinishesAt.value_or(0));

        animation->begin();
        RunLoop::runUntilIdle();
        if (test.alertFinishesAt) {
            RunLoop::advance(*test.alertFinishesAt);
            EXPECT_FALSE(animation->isFinishedAnimating());
            controller->finishIn();
            RunLoop::runUntilIdle();
            // The notification ends the transition only when the fade is already over: 0.5 >= 0.3
            // holds, while 0.1 >= 0.3 does not and leaves the fade 0.2 s to go.
            EXPECT_EQ(animation->isFinishedAnimating(), *test.alertFinishesAt >= test.fadeEndsAt);
        }
        const double now = test.alertFinishesAt.value_or(0);
        // The clock may already stand at the alert's end. For 0.1 and 0.3 it moves on by 0.19 to
        // check just before the end; with nothing left, as for 0.5 and 0.5, the early check is
        // skipped.
        if (finishesAt - now > 0.02) {
            RunLoop::advance(finishesAt - now - 0.01);
            EXPECT_FALSE(animation->isFinishedAnimating());
        }
        RunLoop::advance(0.02);
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_EQ(adapter->display()->alpha(), test.endAlpha);
        EXPECT_EQ(adapter->isWallpaperTunnelActive(), test.translucent);
        adapter->setWallpaperTunnelActive(false);
    }
}

TEST_F(KSAlertTransitionAnimationTests, TheFadeIntoAPluginAlertOverTheLockScreenGivesTheLockScreenItsAlphaBack) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        controller->translucent = translucent;
        const auto lockScreen = std::make_shared<KSLockScreenViewControllerBase>();
        lockScreen->setView(std::make_shared<TKView>());
        // A translucent alert fades in from where it is.
        adapter->display()->setAlpha(0.5);
        setAlerts(adapter, lockScreen);
        const auto animation = std::make_shared<KSUIAnimationFadeLockscreenToAlert>(request);

        animation->begin();
        RunLoop::runUntilIdle();
        ASSERT_NE(animation->statusBarHiding().assertion(), nullptr);
        // Kept past the clean-up so that the test can see the assertion become invalid, and not
        // just vanish from the animation.
        const auto hiding = animation->statusBarHiding().assertion();
        EXPECT_TRUE(hiding->statusBarHidden());
        EXPECT_EQ(hiding->level(), 5u);
        EXPECT_EQ(hiding->reason(), "KSUIAnimationFadeLockscreenToAlert");
        // Over a translucent alert the lock screen stays as it is.
        EXPECT_EQ(lockScreen->view()->alpha(), translucent ? 1 : 0);

        RunLoop::advance(0.31);
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_EQ(lockScreen->view()->alpha(), 1);
        EXPECT_FALSE(hiding->isValid());
        EXPECT_EQ(adapter->isWallpaperTunnelActive(), translucent);
        adapter->setWallpaperTunnelActive(false);
    }
}

// With no settings the fade waits 0.75 s and then runs for 0.3 s, so it must still run at 1.04 s
// and be cleaned up by 1.06 s. With 0.2 and 0.5 those two checks fall at 0.69 and 0.71 s.
TEST_F(KSAlertTransitionAnimationTests, TheFadesOutOfAnAlertAreTimedByItsDeactivationSettings) {
    struct Case {
        const char* name;
        std::optional<double> delay;
        std::optional<double> duration;
        double expectedDelay;
        double expectedDuration;
    };
    const std::vector<Case> cases = {
        {"no settings", std::nullopt, std::nullopt, 0.75, 0.3},
        {"no delay", 0.0, std::nullopt, 0, 0.3},
        {"both set", 0.2, 0.5, 0.2, 0.5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto alert = std::make_shared<KSTestAlert>("leaving");
        // This asks whether a delay is given, not whether it is above zero. The 0.0 of the second
        // case is therefore stored, and it has to override the default of 0.75 instead of counting
        // as unset.
        if (test.delay) {
            alert->setObjectForDeactivationSetting(Value(*test.delay),
                                                   kKSDeactivationSettingAlertAnimationDelayForOthersActivation);
        }
        if (test.duration) {
            alert->setObjectForDeactivationSetting(Value(*test.duration),
                                                   kKSDeactivationSettingAnimationDurationForOthersActivation);
        }
        alert->setWallpaperTunnelActive(true);
        const auto display = recordingDisplay(alert);
        setAlerts(nullptr, alert);
        const auto animation = std::make_shared<KSUIAnimationFadePluginAlertToHome>(request);
        EXPECT_EQ(animation->animationSettings()->delay(), test.expectedDelay);
        EXPECT_EQ(animation->animationSettings()->duration(), test.expectedDuration);

        animation->begin();
        RunLoop::runUntilIdle();
        // Told to dismiss as the fade starts, not when it ends.
        EXPECT_EQ(display->dismissals, 1);
        RunLoop::advance(test.expectedDelay + test.expectedDuration - 0.01);
        EXPECT_FALSE(animation->isFinishedAnimating());
        RunLoop::advance(0.02);
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_EQ(display->alpha(), 0);
        EXPECT_FALSE(alert->isWallpaperTunnelActive());
    }
}

// While an application leaves, the zooms show the fake status bar crossing
// over: down to an alert, from the leaving application's style to the home
// screen's; up from an alert, from the home screen's to the style of the
// application coming up. Clean-up takes the bar away.
TEST(KSAlertTransitionAnimationInTheShellTests, TheZoomsCrossTheStatusBarBetweenTheApplicationAndTheHomeScreen) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    RunLoop::advance(5);
    const auto registry = KSShellServices::current().applications().applicationController();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto ui = KSAlertAnimationUIController();
    ASSERT_NE(ui, nullptr);
    const auto maps = registry->applicationWithBundleIdentifier("com.orvane.maps");
    ASSERT_TRUE(KSTestLaunch(maps));
    RunLoop::advance(5);
    const auto messages = registry->applicationWithBundleIdentifier("com.orvane.messages");
    for (const bool up : {false, true}) {
        SCOPED_TRACE(up ? "up" : "down");
        // Down: Maps leaves for the home screen. Up: Maps comes back as Messages leaves.
        const auto request = up ? workspace->createRequestForApplicationActivationOptions(
                                      KSWorkspaceApplication::entityForApplication(maps), 0)
                                : workspace->createRequestWithOptions(0);
        // The previous entity is the application that leaves, and deactivatingApps below has to
        // report it. Going up also names the application that arrives, whose style the bar must
        // take.
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setPreviousEntityForLayoutRole(KSWorkspaceApplication::entityForApplication(up ? messages : maps),
                                                   KSLayoutRole::Primary);
            if (up) {
                context.setApplicationForLayoutRole(KSWorkspaceApplication::entityForApplication(maps),
                                                    KSLayoutRole::Primary);
            }
        });
        std::shared_ptr<KSUIMainScreenAnimationController> animation;
        if (up) {
            animation = std::make_shared<KSUIAnimationZoomUpAppsFromAlert>(request);
        } else {
            animation = std::make_shared<KSUIAnimationZoomDownAppsToAlert>(request);
        }
        ASSERT_FALSE(animation->deactivatingApps().empty());
        animation->begin();
        // Looked up straight after begin, with no turn of the run loop, so the bar has to be in
        // place and already set to its final style when begin returns.
        const auto bar = std::dynamic_pointer_cast<KSFakeStatusBarView>(KSAlertAnimationFakeStatusBarView());
        EXPECT_NE(bar, nullptr);
        const auto target = up ? maps->statusBar().effectiveStatusBarStyleRequest()
                               : ui->fakeStatusBarStyleRequestForStyle(KSAlertAnimationHomeScreenStatusBarStyle());
        if (bar) {
            EXPECT_NE(bar->superview(), nullptr);
            EXPECT_TRUE(bar->styleRequest() && target && *bar->styleRequest() == *target);
        }
        // Two seconds is longer than the longest timing the zoom cases expect, a delay of 0.75 s
        // and a duration of 0.3 s.
        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        if (bar) EXPECT_EQ(bar->superview(), nullptr);
    }
}

// Between the lock screen and a full-screen alert the fake status bar stands
// in for the bar of what goes and crosses over to the style of what comes;
// going to the lock screen also hides the time. Clean-up takes the bar away.
TEST(KSAlertTransitionAnimationInTheShellTests, TheFadesBetweenTheLockScreenAndAnAlertCrossTheStatusBarOver) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    RunLoop::advance(5);
    const auto stateProvider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    for (const bool toLockScreen : {false, true}) {
        SCOPED_TRACE(toLockScreen ? "to the lock screen" : "to the alert");
        // The pass to the lock screen must hide the time and the pass to the alert must not, which
        // only shows if the time is on beforehand.
        stateProvider->enableTime(true);
        const auto request =
            KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        const auto adapter = KSUIFullscreenAlertAdapter::withAlertController(std::make_shared<PluginController>());
        adapter->setDisplay(adapter->alertDisplayViewWithSize({10, 10}));
        const auto lockScreen = std::make_shared<KSLockScreenViewControllerBase>();
        lockScreen->setView(std::make_shared<TKView>());
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            // The cast gives both arms of the conditional one type. Pointers to the lock screen
            // and to the adapter do not convert to each other, but both convert to a pointer to
            // KSAlert.
            context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(
                toLockScreen ? std::static_pointer_cast<KSAlert>(lockScreen) : adapter));
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(
                toLockScreen ? std::static_pointer_cast<KSAlert>(adapter) : lockScreen));
        });
        std::shared_ptr<KSUIMainScreenAnimationController> animation;
        if (toLockScreen) {
            animation = std::make_shared<KSUIAnimationFadeAlertToLockscreen>(request);
        } else {
            animation = std::make_shared<KSUIAnimationFadeLockscreenToAlert>(request);
        }
        animation->begin();
        const auto bar = std::dynamic_pointer_cast<KSFakeStatusBarView>(KSAlertAnimationFakeStatusBarView());
        EXPECT_NE(bar, nullptr);
        const auto target = toLockScreen ? lockScreen->statusBarStyleRequest() : adapter->effectiveStatusBarStyleRequest();
        if (bar) {
            EXPECT_EQ(bar->alpha(), 1);
            EXPECT_NE(bar->superview(), nullptr);
            EXPECT_TRUE(bar->styleRequest() && target && *bar->styleRequest() == *target);
        }
        // Read before the run loop turns, so the time has to change within begin and not at
        // clean-up.
        EXPECT_EQ(stateProvider->isTimeEnabled(), !toLockScreen);

        RunLoop::advance(2);
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        if (bar) EXPECT_EQ(bar->superview(), nullptr);
    }
    stateProvider->enableTime(true);
}

TEST_F(KSAlertTransitionAnimationTests, TheFadeToTheLockScreenReadsItsTimingWhenItStartsAndLeavesTheLockScreenShown) {
    const auto alert = std::make_shared<KSTestAlert>("leaving");
    const auto display = recordingDisplay(alert);
    const auto lockScreen = std::make_shared<KSLockScreenViewControllerBase>();
    lockScreen->setView(std::make_shared<TKView>());
    lockScreen->view()->setHidden(true);
    setAlerts(lockScreen, alert);
    const auto animation = std::make_shared<KSUIAnimationFadeAlertToLockscreen>(request);
    // The transaction may change the timing after making the animation.
    request->alertContext()->alertToDeactivate()->setObjectForDeactivationSetting(
        Value(0.0), kKSDeactivationSettingAlertAnimationDelayForOthersActivation);

    // This holds only if the delay of 0 set after construction is used. Timing read in the
    // constructor would give the default 0.75 s plus 0.3 s, and the animation would still be
    // running at 0.31 s.
    expectFinishesAfter(animation, 0.3);
    EXPECT_EQ(display->dismissals, 1);
    EXPECT_EQ(display->alpha(), 0);
    EXPECT_FALSE(lockScreen->view()->isHidden());
    EXPECT_EQ(animation->statusBarHiding().assertion(), nullptr);
}

TEST_F(KSAlertTransitionAnimationTests, TheZoomsBetweenApplicationsAndAnAlertFinishEvenWithoutApplicationsToHost) {
    struct Case {
        const char* name;
        std::int64_t deviceClass;
        bool up;
        double duration;
        double delay;
    };
    // The zoom down lasts 0.4 s with device class 0 and 0.5 s with class 2, and has no delay. The
    // zoom up has the same 0.75 s delay and 0.3 s duration as a fade out of an alert without
    // settings.
    const std::vector<Case> cases = {
        {"down on a phone", 0, false, 0.4, 0},
        {"down on a tablet", 2, false, 0.5, 0},
        {"up", 2, true, 0.3, 0.75},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SWPlatform::sharedInstance()->setDeviceClass(test.deviceClass);
        const auto alert = std::make_shared<KSTestAlert>("alert");
        const auto display = recordingDisplay(alert);
        setAlerts(test.up ? nullptr : alert, test.up ? alert : nullptr);
        std::shared_ptr<KSUIAnimationController> animation;
        if (test.up) {
            animation = std::make_shared<KSUIAnimationZoomUpAppsFromAlert>(request);
        } else {
            animation = std::make_shared<KSUIAnimationZoomDownAppsToAlert>(request);
        }
        EXPECT_EQ(animation->animationSettings()->duration(), test.duration);
        EXPECT_EQ(animation->animationSettings()->delay(), test.delay);
        // No applications' window to host here: nothing moves, and the zoom still ends.
        animation->begin();
        // The clock is not advanced: although the settings give up to 1.05 s, the zoom has to end
        // on the first idle pass.
        RunLoop::runUntilIdle();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        // Only the zoom up takes the alert's display away.
        EXPECT_EQ(display->dismissals, test.up ? 1 : 0);
    }
}

TEST_F(KSAlertTransitionAnimationTests, ASelfAnimatingAlertEndsTheAnimationOnTheMainQueueAfterItAnswers) {
    const auto alert = std::make_shared<SelfAnimatingAlert>();
    setAlerts(nullptr, alert);
    const auto animation = std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, alert, false);
    EXPECT_EQ(animation->animationSettings()->duration(), 0.5);

    animation->begin();
    RunLoop::runUntilIdle();
    ASSERT_EQ(alert->visibilities, std::vector<bool>{false});
    ASSERT_TRUE(alert->completion);
    // Ten times the nominal duration passes without an answer, and the animation must still wait.
    RunLoop::advance(5);
    EXPECT_FALSE(animation->isFinishedAnimating());
    alert->completion(true);
    // The answer alone does not finish it. The end is queued and needs a turn of the run loop, so
    // the state does not change inside the completion call.
    EXPECT_FALSE(animation->isFinishedAnimating());
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}

// The status bar turns to the alert that shows itself: its colour and, with a
// cross-fade, its time; an alert that hides itself leaves the bar in the
// default colour and its time as it was.
TEST_F(KSAlertTransitionAnimationTests, ASelfAnimatingAlertTakesTheStatusBarWithIt) {
    const auto stateProvider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    auto& statusBar = TKStatusBar::applicationStatusBar();
    const auto alert = std::make_shared<SelfAnimatingAlert>();
    alert->legibility = std::make_shared<TKLegibilitySettings>(1, nullptr);
    alert->wantsTime = false;
    // On before the show, so that finding it off afterwards proves that the alert's wantsTime of
    // false was applied.
    stateProvider->enableTime(true);

    setAlerts(alert, nullptr);
    const auto show = std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, alert, true);
    show->begin();
    RunLoop::runUntilIdle();
    ASSERT_NE(statusBar.foregroundColor(), nullptr);
    EXPECT_TRUE(statusBar.foregroundColor()->isEqual(*TKColor::whiteColor()));
    EXPECT_TRUE(statusBar.lastForegroundColorChangeAnimated());
    EXPECT_FALSE(stateProvider->isTimeEnabled());
    alert->completion(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(show->animationState(), KSUIAnimationControllerState::CleanedUp);

    setAlerts(nullptr, alert);
    const auto hide = std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, alert, false);
    hide->begin();
    RunLoop::runUntilIdle();
    EXPECT_EQ(statusBar.foregroundColor(), nullptr);
    // Still off from the show: hiding the alert resets the colour but does not turn the time back
    // on.
    EXPECT_FALSE(stateProvider->isTimeEnabled());
    alert->completion(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(hide->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST_F(KSAlertTransitionAnimationTests, TheFadeBetweenAlertsBringsTheNewDisplayInAndOpensATranslucentAlertsTunnel) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        const auto from = std::make_shared<KSTestAlert>("from");
        const auto to = std::make_shared<KSTestAlert>("to");
        to->translucent = translucent;
        const auto display = recordingDisplay(to);
        setAlerts(to, from);
        // The leaving alert has no settings, yet the fade ends after 0.3 s: the 0.75 s delay of
        // the fade to home and the zoom up does not apply between alerts.
        expectFinishesAfter(std::make_shared<KSUIAnimationFadeAlertToAlert>(request), 0.3);
        EXPECT_EQ(display->alpha(), 1);
        EXPECT_EQ(to->isWallpaperTunnelActive(), translucent);
    }
}

TEST_F(KSAlertTransitionAnimationTests, AnimationsMadeForTheWrongKindOfAlertAreProgrammingErrors) {
    const auto plain = std::make_shared<KSTestAlert>("plain");
    // The plain alert fits none of the three: the first needs a plug-in alert coming up, the
    // second the lock screen, and the third an alert with the self-animating interface that
    // SelfAnimatingAlert adds. The checks run in the constructors, so no animation object results.
    setAlerts(plain, plain);
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeHomeToPluginAlert>(request), InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeAlertToLockscreen>(request), InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, plain, true),
                 InternalInconsistencyException);
    // Now the arriving side is right for this fade, and the plain alert standing where the lock
    // screen belongs is what has to be refused.
    setAlerts(adapter, plain);
    EXPECT_THROW(std::make_shared<KSUIAnimationFadeLockscreenToAlert>(request), InternalInconsistencyException);
}
