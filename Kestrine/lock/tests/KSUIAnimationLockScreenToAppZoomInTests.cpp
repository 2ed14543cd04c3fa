/*
 * Drives the animation that zooms an application in from the lock screen, on a run loop whose
 * clock the tests move by hand. The fixture brings Notes to the front, then builds a request that
 * takes down a lock screen, and holds the layout transition so that the animation can be watched
 * by itself. A test sets activation settings on the request first and constructs the animation
 * afterwards, then calls begin() and reads its state shortly after the start and again once it
 * should be over. Reduced motion, the shell's picture-in-picture and the wallpaper are shared
 * state that outlives a single animation.
 */
#include "base/KSShellServices.h"
#include "lock/KSUIAnimationLockScreenToAppZoomIn.h"

#include "animations/KSLockScreenPictureInPicture.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSWindow.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/tests/KSHeldLayoutTransitionFixture.h"
#include "settings/KSPrototypeController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "welkin/WKSceneHostView.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using namespace KSSceneLayoutTesting;

// A picture-in-picture window floating over the lock screen, made, as the
// shell's is, without a scene.
class FloatingPicture final : public KSLockScreenPictureInPicture {
public:
    // The window starts visible and its alpha is left alone here, so the 0 and the 1 that the test
    // reads later come from the animation.
    FloatingPicture() : window(KSWindow::withScreenDebugName(nullptr, "PictureInPicture")) {
        window->setHidden(false);
    }
    std::shared_ptr<KSWindow> pictureInPictureWindow() override { return window; }
    // Counting instead of touching the window lets the test tell one call from none or from
    // several.
    void showPictureInPictureWindowHiddenByLockScreen() override { ++timesShown; }

    const std::shared_ptr<KSWindow> window;
    int timesShown = 0;
};

// Notes on screen behind the older lock screen, which the request takes down.
class KSUIAnimationLockScreenToAppZoomInTests : public KSHeldLayoutTransitionFixture {
protected:
    // Order matters: Notes has to be running before the request for it is built, and the lock
    // screen has to exist before the alert context names it as the alert to take down. The hold
    // comes last because it needs the finished request, and it must be in place before a test
    // calls begin().
    void SetUp() override {
        KSHeldLayoutTransitionFixture::SetUp();
        run(transactionFor(kNotes));
        lockScreen = std::make_shared<KSLockScreenViewController>();
        KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen);
        request = requestFor(kNotes);
        request->modifyAlertContext([this](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(lockScreen));
        });
        // The animation plays while the layout transition is held.
        holdLayoutTransitionForRequest(request);
    }
    // The accessibility settings are one shared instance. The last case of
    // TheStartingScaleAndTiming leaves reduced motion on, so without this reset a later test would
    // start its zoom at scale 1 instead of 5.
    void TearDown() override {
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
        KSHeldLayoutTransitionFixture::TearDown();
    }

    // Hands out the request's own entity, so a setting put on it reaches an animation constructed
    // from the same request. It needs at least one application in the request, since front() of an
    // empty list is undefined.
    std::shared_ptr<KSWorkspaceApplication> notes() const {
        return request->applicationContext()->applications().front();
    }
    // The display mode its picture in the animation took.
    static KSAppViewDisplayMode displayModeIn(const KSUIAnimationLockScreenToAppZoomIn& animation) {
        const auto& wrapper = animation.animationWrapperView();
        // The decltype operand is not evaluated, so a null wrapper is never dereferenced here; it
        // yields an empty list instead.
        const auto elements =
            wrapper ? wrapper->elementWrapperViews() : decltype(wrapper->elementWrapperViews()){};
        // Placeholder stands for "nothing to look at". The tests expect StaticContent or
        // LiveContent, so a missing wrapper shows up as a failed expectation and not as a crash.
        return elements.empty() ? KSAppViewDisplayMode::Placeholder
                                : elements.front()->appView()->displayMode();
    }

    std::shared_ptr<KSLockScreenViewController> lockScreen;
    std::shared_ptr<KSWorkspaceTransitionRequest> request;
};

TEST_F(KSUIAnimationLockScreenToAppZoomInTests, ARunningApplicationWithALaunchImageZoomsInAsAPicture) {
    // The launch image name is what makes the zoom use a picture: ARunningApplicationIsShownLive
    // uses the same request without it and gets LiveContent.
    notes()->setObjectForActivationSetting(Value("Default-Night"), kKSAppActivationSettingLaunchImageName);
    const auto animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(request);
    animation->begin();
    RunLoop::advance(0.01);
    ASSERT_TRUE(animation->viewToAnimate());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
    // Already active: a picture until the zoom is over, then live; no waiting for it.
    EXPECT_TRUE(animation->appsRequiringHostView().empty());
    EXPECT_EQ(displayModeIn(*animation), KSAppViewDisplayMode::StaticContent);
    EXPECT_TRUE(animation->finishedActivating());
    // The presentation layer carries the value in flight, while the view's own transform can
    // already hold the end value. `a` is the horizontal scale; a plain zoom has an initial scale
    // of 5, so 0.01 s into it the value is still above 1.
    EXPECT_GT(animation->viewToAnimate()->layer()->presentationLayer()->transform().affine().a, 1);

    // This brings the clock to 0.61 s, just past the 0.5 s that the animation settings give as the
    // duration. The finishing flags are read here, and the cleanup only after another second.
    RunLoop::advance(0.6);
    EXPECT_TRUE(animation->finishedZooming());
    EXPECT_TRUE(animation->finishedCrossfadingToHostView());
    EXPECT_EQ(lockScreen->view()->alpha(), 0);
    // This is the layout's own container, not the wrapper the animation showed. Automatic here
    // means the application is no longer pinned to the static picture.
    const auto container = std::dynamic_pointer_cast<KSAppContainerViewController>(
        layoutController()->layoutElementControllers().front());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->appView()->displayMode(), KSAppViewDisplayMode::Automatic);
    RunLoop::advance(1);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    // Cleanup lets go of the view and of the status bar assertion, so code that needs the animated
    // view afterwards must keep its own pointer to it.
    EXPECT_EQ(animation->viewToAnimate(), nullptr);
    EXPECT_EQ(animation->hideStatusBarAssertion(), nullptr);
}

TEST_F(KSUIAnimationLockScreenToAppZoomInTests, ARunningApplicationIsShownLive) {
    const auto animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(request);
    animation->begin();
    RunLoop::advance(0.01);
    // Without a launch image there is no picture to stand in, so Notes is listed as needing its
    // host view although it is already running.
    EXPECT_EQ(animation->appsRequiringHostView(), std::vector<std::string>{kNotes});
    EXPECT_EQ(displayModeIn(*animation), KSAppViewDisplayMode::LiveContent);
    EXPECT_FALSE(animation->isReasonableMomentToInterrupt());
}

TEST_F(KSUIAnimationLockScreenToAppZoomInTests, AnApplicationAnimatedWithoutAPictureIsLiveAndAwaited) {
    notes()->setObjectForActivationSetting(Value("Default-Night"), kKSAppActivationSettingLaunchImageName);
    // This flag wins over the launch image name set just before it: the name alone gives
    // StaticContent and an empty list of awaited applications, both together give LiveContent and
    // Notes in the list.
    notes()->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
    const auto animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(request);
    animation->begin();
    RunLoop::advance(0.01);
    EXPECT_EQ(animation->appsRequiringHostView(), std::vector<std::string>{kNotes});
    EXPECT_EQ(displayModeIn(*animation), KSAppViewDisplayMode::LiveContent);
    RunLoop::advance(2);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST_F(KSUIAnimationLockScreenToAppZoomInTests, AFloatingPictureInPictureZoomsInWithTheApplication) {
    // Kept so that the shell gets its own object back at the end. The replacement is installed
    // before the animation is constructed, so it is found whether it is looked up then or in
    // begin().
    const auto shellsPicture = KSShellServices::current().animations().lockScreenPictureInPicture();
    const auto picture = std::make_shared<FloatingPicture>();
    KSShellServices::current().animations().setLockScreenPictureInPicture(picture);
    const auto animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(request);
    animation->begin();
    RunLoop::advance(0.01);
    const auto zooming = animation->viewToAnimate();
    ASSERT_TRUE(zooming);
    // Subviews run from back to front, so front() is the lowest view and back() the topmost. The
    // size is asserted first because both calls need a list that is not empty.
    ASSERT_EQ(zooming->subviews().size(), 2u) << "the applications and, above them, the picture";
    EXPECT_EQ(zooming->subviews().front(), animation->animationWrapperView());
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(zooming->subviews().back());
    ASSERT_TRUE(hostView);
    EXPECT_TRUE(hostView->isHosting());
    EXPECT_EQ(picture->window->alpha(), 0) << "its content shows in the zoom instead";
    EXPECT_EQ(picture->timesShown, 1) << "the lock screen hid it";

    RunLoop::advance(3);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    // The test's own pointer keeps the host view alive after the animation has dropped it, which
    // is why it can still be asked whether it is hosting.
    EXPECT_FALSE(hostView->isHosting());
    EXPECT_EQ(picture->window->alpha(), 1) << "it floats on its own again";
    // The picture's window was made without a scene, so this checks that its content was hosted
    // without a complaint in the log about that.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("it has no live scene").empty());
    KSShellServices::current().animations().setLockScreenPictureInPicture(shellsPicture);
}

TEST_F(KSUIAnimationLockScreenToAppZoomInTests, TheLockWallpaperGivesWayToTheHomeOneWhereItIs) {
    ASSERT_NE(KSShellServices::current().lock().lockScreenManager()->lockScreenViewController(), nullptr);
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // Sets the starting point of a locked device: the lock variant, in a window one level below
    // the lock screen's. Only the variant should differ at the end, so the same level is expected
    // again.
    wallpaper->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel - 1);
    wallpaper->setVariant(KSWallpaperVariantLockScreen);
    const auto animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(request);
    animation->begin();
    RunLoop::advance(3);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantHomeScreen);
    EXPECT_EQ(wallpaper->windowLevel(), KSPrototypeController::kLockScreenWindowLevel - 1)
        << "the lock screen puts the window back as it leaves";
}

// Only a plain zoom with full motion starts enlarged; the crossfade, reduced motion or both start
// at 1. The animations are never begun, so the scale and the settings must be readable straight
// after construction.
TEST_F(KSUIAnimationLockScreenToAppZoomInTests, TheStartingScaleAndTiming) {
    struct Case {
        bool crossfade;
        bool reduceMotion;
        double scale;
    };
    for (const Case& c :
         {Case{false, false, 5}, Case{false, true, 1}, Case{true, false, 1}, Case{true, true, 1}}) {
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(c.reduceMotion);
        // Both kinds are held through the zoom's type, so the calls below also check what the
        // crossfade overrides. Reduced motion is set before construction, in case the value is
        // read there.
        const std::shared_ptr<KSUIAnimationLockScreenToAppZoomIn> animation =
            c.crossfade ? std::make_shared<KSUIAnimationLockScreenToAppCrossfade>(request)
                        : std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(request);
        // The two flags are printed side by side on failure: "01" is the plain zoom with reduced
        // motion, "10" the crossfade with full motion.
        EXPECT_EQ(animation->initialAppViewScale(), c.scale) << c.crossfade << c.reduceMotion;
        if (!c.reduceMotion) {
            EXPECT_EQ(animation->animationSettings()->duration(), 0.5);
        }
    }
}

} // namespace
