/*
 * Checks the fade that replaces a deactivating alert with an application's hosted scene, by
 * stepping a simulated clock and reading opacities between the steps. The fixture lays out Notes,
 * makes a lock screen and builds a transition request that names both; each animation is made from
 * such a request and then begun. An opaque application fades in over the alert and is done at 0.15
 * + 0.35 = 0.5 seconds, while a translucent one waits for the alert to fade out first and is done
 * at 0.65. Cleanup is a later state of its own, which is why several tests run the clock on by two
 * more seconds.
 */
#include "alerts/KSUIAnimationFadeAlertToHostedApp.h"
#include "animations/KSUIAnimationControllerTestApi.h"
#include "base/KSShellServices.h"

#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "scenes/tests/KSHeldLayoutTransitionFixture.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKStatusBar.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace KSSceneLayoutTesting;

// Notes comes up in place of an alert taken down: the older lock screen
// unless a test says otherwise.
class KSUIAnimationFadeAlertToHostedAppTests : public KSHeldLayoutTransitionFixture {
protected:
    void SetUp() override {
        KSHeldLayoutTransitionFixture::SetUp();
        // Notes has to be laid out first, because the tests look up its scene and the animation
        // hosts it.
        run(transactionFor(kNotes));
        lockScreen = std::make_shared<KSLockScreenViewController>();
        // Makes the lock screen's view up front; the tests read its alpha and its layer while the
        // animation runs.
        KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen);
        alert = lockScreen;
    }

    std::shared_ptr<KSUIAnimationFadeAlertToHostedApp> animationFor(const char* bundleIdentifier) {
        // Kept in the member as well as handed to the animation, so that a test can still alter
        // the request between making the animation and beginning it.
        request = requestFor(bundleIdentifier);
        request->modifyAlertContext([this](KSWorkspaceAlertTransitionContext& context) {
            // Reads the member and not the lock screen, so a test that wants another alert assigns
            // it before calling animationFor.
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(alert));
        });
        return std::make_shared<KSUIAnimationFadeAlertToHostedApp>(request);
    }
    std::shared_ptr<KSApplication> notes() const { return registry->applicationWithBundleIdentifier(kNotes); }
    // Takes the opacity from the presentation layer, which is the value on screen part-way through
    // an animation. The view's own alpha() is the model value and already holds the end value
    // while the fade runs, so it cannot show progress.
    static double presentedAlpha(const std::shared_ptr<TKView>& view) {
        return view->layer()->presentationLayer()->opacity();
    }

    std::shared_ptr<KSLockScreenViewController> lockScreen;
    std::shared_ptr<KSAlert> alert;
    std::shared_ptr<KSWorkspaceTransitionRequest> request;
};

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, TheTimingAndCurve) {
    const auto animation = animationFor(kNotes);
    const auto settings = animation->animationSettings();
    EXPECT_EQ(settings->duration(), 0.35);
    EXPECT_EQ(settings->delay(), 0.15);
    EXPECT_EQ(settings->timingFunction(), SWTimingFunction::functionWithControlPoints({0.25, 0.1}, {0.25, 1.0}));
    EXPECT_EQ(animation->_deactivatingAlert(), lockScreen);
}

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, AnOpaqueApplicationFadesInOverTheLockScreenWithItsStatusBar) {
    // Style 0 makes appIsTranslucent() false and style 1 makes it true; the tests store the style
    // before they make the animation.
    notes()->setObjectForStateSetting(Value(std::int64_t{0}), kKSStateSettingBackgroundStyle);
    const auto animation = animationFor(kNotes);
    animation->begin();
    // A small first step lets the animation start; at 0.01 seconds it is still inside its 0.15
    // second delay.
    RunLoop::advance(0.01);
    ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
    ASSERT_TRUE(animation->viewToAnimate());
    EXPECT_FALSE(animation->appIsTranslucent());
    EXPECT_TRUE(animation->viewToAnimate()->isHosting());
    EXPECT_EQ(animation->viewToAnimate()->alpha(), 1) << "the fade's model value";
    EXPECT_EQ(presentedAlpha(animation->viewToAnimate()), 0) << "over the lock screen it starts unseen";
    EXPECT_TRUE(animation->hideStatusBarAssertion());
    EXPECT_TRUE(animation->disableStatusBarAlphaChangeAssertion());
    const auto container = animation->fakeStatusBarViewContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->superview(), animation->viewToAnimate()->superview());
    EXPECT_EQ(lockScreen->view()->alpha(), 1) << "an opaque application covers the alert";

    const std::shared_ptr<TKView> hostView = animation->viewToAnimate();
    // 0.01 + 0.45 = 0.46 seconds, just short of the end at 0.5: nearly opaque but not finished.
    // The next step goes on to 0.51.
    RunLoop::advance(0.45);
    EXPECT_GT(presentedAlpha(hostView), 0.9);
    EXPECT_FALSE(animation->reallyFinishedAnimating());
    RunLoop::advance(0.05);
    EXPECT_TRUE(animation->reallyFinishedAnimating());
    EXPECT_EQ(container->alpha(), 1) << "the fake status bar came after the status-bar step";
    // Being finished comes before being cleaned up. By the CleanedUp state both assertions must be
    // released, the container must be out of its superview and the scene must no longer be hosted
    // under this animation's identifier.
    RunLoop::advance(2);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(animation->hideStatusBarAssertion(), nullptr);
    EXPECT_EQ(animation->disableStatusBarAlphaChangeAssertion(), nullptr);
    EXPECT_EQ(container->superview(), nullptr);
    EXPECT_EQ(animation->viewToAnimate(), nullptr);
    EXPECT_FALSE(sceneOf(kNotes)->hostManager()->hostViewForRequester(KSUIAnimationControllerTestApi::animationIdentifier(*animation))->isHosting());
}

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, ATranslucentApplicationLetsTheAlertGoFirst) {
    notes()->setObjectForStateSetting(Value(std::int64_t{1}), kKSStateSettingBackgroundStyle);
    const auto animation = animationFor(kNotes);
    animation->begin();
    RunLoop::advance(0.01);
    ASSERT_TRUE(animation->appIsTranslucent());
    const std::shared_ptr<TKView> hostView = animation->viewToAnimate();
    ASSERT_TRUE(hostView);
    // 0.15 s of delay, then 0.175 s of the alert fading out.
    RunLoop::advance(0.2);
    // At 0.21 seconds the alert is part-way through its fade, which runs from 0.15 to 0.325.
    EXPECT_EQ(presentedAlpha(hostView), 0);
    EXPECT_GT(presentedAlpha(lockScreen->view()), 0);
    RunLoop::advance(0.1);
    RunLoop::advance(0.05);
    // At 0.36 seconds the alert is gone and the application is still in its own 0.15 second delay,
    // which lasts to about 0.475, so neither can be seen.
    EXPECT_EQ(presentedAlpha(lockScreen->view()), 0);
    EXPECT_EQ(presentedAlpha(hostView), 0);
    // Then the same again for the application.
    RunLoop::advance(0.27);
    // 0.36 + 0.27 = 0.63 seconds, short of twice 0.325 = 0.65. The next step reaches 0.66.
    EXPECT_FALSE(animation->reallyFinishedAnimating());
    RunLoop::advance(0.03);
    EXPECT_EQ(presentedAlpha(hostView), 1);
    EXPECT_TRUE(animation->reallyFinishedAnimating());
}

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, OverAnAlertWithoutTheWallpaperTheApplicationIsThereAtOnce) {
    alert = std::make_shared<KSTestAlert>("plain");
    // SetUp made a view for the lock screen alone, so this alert gets its display and view by
    // hand.
    alert->setDisplay(alert->alertDisplayViewWithSize({10, 10}));
    alert->view();
    // Translucent, so that the alert's fade keeps the animation running.
    notes()->setObjectForStateSetting(Value(std::int64_t{1}), kKSStateSettingBackgroundStyle);
    const auto animation = animationFor(kNotes);
    animation->begin();
    RunLoop::advance(0.2);
    ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
    ASSERT_TRUE(animation->viewToAnimate());
    // At this time an application over the lock screen would still be at 0, as in the test before;
    // here it must not fade at all.
    EXPECT_EQ(presentedAlpha(animation->viewToAnimate()), 1);
    RunLoop::advance(2);
}

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, AHiddenStatusBarGetsNoFakeOne) {
    sceneOf(kNotes)->client()->writeClientSettings(Value{{"StatusBarHidden", true}});
    const auto animation = animationFor(kNotes);
    animation->begin();
    RunLoop::advance(1);
    EXPECT_EQ(animation->fakeStatusBarViewContainer(), nullptr);
    // The fade must come to its end without a fake bar too, so the status-bar step may not hold it
    // up.
    EXPECT_TRUE(animation->reallyFinishedAnimating());
}

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, InLandscapeTheFakeStatusBarIsTurnedAQuarter) {
    const auto animation = animationFor(kNotes);
    // Set after the animation is made and before it begins, so the animation has to pick the
    // orientation up no earlier than begin().
    request->applicationContext()->applications().front()->setPreferredInterfaceOrientationOnDisplay(
        TKInterfaceOrientation::LandscapeRight, request->display());
    animation->begin();
    RunLoop::advance(0.01);
    EXPECT_EQ(animation->launchingOrientation(), TKInterfaceOrientation::LandscapeRight);
    const auto container = animation->fakeStatusBarViewContainer();
    ASSERT_TRUE(container);
    // In a rotation a is the cosine and b the sine of the angle, so atan2(b, a) gives the angle
    // back: a quarter turn has a = 0 and b = 1, which yields pi / 2.
    EXPECT_NEAR(std::atan2(container->transform().b, container->transform().a), std::numbers::pi / 2, 1e-9);
    const auto bounds = container->superview()->bounds();
    // Width and height change places so that the turned container covers its superview: inside one
    // of 320 by 480 it must measure 480 by 320.
    EXPECT_EQ(container->bounds().size, (Size{bounds.size.height, bounds.size.width}));
    ASSERT_EQ(container->subviews().size(), 1u);
    const auto bar = std::dynamic_pointer_cast<KSFakeStatusBarView>(container->subviews().front());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->orientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(bar->bounds().size, TKStatusBar::standardWindowFrame(TKInterfaceOrientation::LandscapeRight).size);
    RunLoop::advance(2);
}

TEST_F(KSUIAnimationFadeAlertToHostedAppTests, TheLockScreenWallpaperGivesWayToTheHomeScreensBeforeTheEnd) {
    struct Case {
        const char* name;
        std::int64_t variant;
        bool switches;
    };
    for (const Case& c : {Case{"lock-screen look", 0, true}, Case{"home-screen look", 1, false}}) {
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        wallpaper->setVariant(c.variant);
        // Differs from the level the switch sets, which is three below normal, so a level left
        // alone can be told from one that was changed.
        const auto level = TKWindowLevelNormal - 7;
        wallpaper->setWindowLevel(level);
        const auto animation = animationFor(kNotes);
        animation->begin();
        // Just past the fade's end at 0.5 seconds. The switch must have happened by now and may
        // not wait for the cleanup checked further down.
        RunLoop::advance(0.55);
        EXPECT_TRUE(animation->reallyFinishedAnimating()) << c.name;
        EXPECT_EQ(wallpaper->variant(), 1) << c.name;
        EXPECT_EQ(wallpaper->windowLevel(), c.switches ? TKWindowLevelNormal - 3 : level) << c.name;
        RunLoop::advance(2);
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp) << c.name;
    }
}

} // namespace
