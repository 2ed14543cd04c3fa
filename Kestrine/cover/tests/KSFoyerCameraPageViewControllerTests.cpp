/*
 * Drives the cover's camera page through the calls a paging cover makes and checks what the page
 * shows, hosts and asks for. The fixture installs a simulated device with a camera, boots a test
 * shell and puts the page in a window under a root that records its actions. The tests then begin
 * an appearance, feed it scroll progress and end it, reading scale, tint and hosting mode on the
 * way. One test does without the fixture to check a device that lacks the camera.
 */
#include "KSFoyerTestControllers.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerViewControllerProtocol.h"
#include "workspace/KSFoyerEvent.h"

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "telephony/KSConferenceManager.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKApplicationLibrary.h"
#include "workspace/KSMainWorkspace.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = KSAppViewControllerMode;

constexpr const char* kCamera = "com.orvane.camera";

// The camera application is installed either way; only the still-camera capability differs, so the
// test without a camera shows that the capability decides and not the application. The profile and
// the factory are set before the application controller is asked for.
void installDevice(bool hasCamera) {
    DeviceProfile device;
    device.capabilities = hasCamera ? Value({{"still-camera", true}}) : Value(Value::Dictionary());
    device.applications = {KSTestDevice::application(kCamera)};
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSShellServices::current().applications().applicationController();
}

std::shared_ptr<const KSFoyerEvent> event(KSFoyerEventType type) { return KSFoyerEvent::eventWithType(type); }

// A root laid out as the test says.
class LaidOutRoot : public KSFoyerViewControllerProtocol {
public:
    bool isLayoutRightToLeft() const override { return rightToLeft; }
    bool rightToLeft = false;
};

// The camera page in a window, under a root that takes its actions.
class KSFoyerCameraPageViewControllerTests : public testing::Test {
protected:
    // Declared first, so it is destroyed last, after the page and the window. The members below
    // are built before SetUp installs the device and boots the shell.
    KSTestShell shell;
    void SetUp() override {
        installDevice(true);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        // Lets the work queued by the boot finish before the page goes into its window.
        RunLoop::runUntilIdle();
        showPageInWindow(page, root, parent, window);
    }

    // The horizontal factor of the view's transform, which is the scale as long as the view is not
    // rotated.
    double appScale() const { return page->appViewController()->view()->transform().a; }

    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<KSFoyerCameraPageViewController> page = std::make_shared<KSFoyerCameraPageViewController>();
    std::shared_ptr<ManualAppearanceParent> parent = std::make_shared<ManualAppearanceParent>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
};

} // namespace

TEST(KSFoyerCameraPageWithoutCameraTests, WithoutALockScreenCameraThePageIsNotOfferedAndHostsNothing) {
    installDevice(false);
    const auto page = std::make_shared<KSFoyerCameraPageViewController>();
    EXPECT_FALSE(page->isAvailableForConfiguration());
    EXPECT_EQ(page->requiredCapabilities(), KSFoyerCapabilityCamera);
    // Called only to load the view. The mask and the tint are made even without a camera, but
    // there is no hosted controller, so code using appViewController has to allow for null.
    page->view();
    ASSERT_NE(page->maskView(), nullptr);
    ASSERT_NE(page->tintView(), nullptr);
    EXPECT_EQ(page->appViewController(), nullptr);
    EXPECT_FALSE(page->canHostAnApp());
    EXPECT_EQ(page->hostedApp(), nullptr);
}

TEST_F(KSFoyerCameraPageViewControllerTests, TheCameraSitsInTheMaskUnderTheTint) {
    EXPECT_TRUE(page->isAvailableForConfiguration());
    const auto hosted = page->appViewController();
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->bundleIdentifier(), kCamera);
    EXPECT_EQ(hosted->options(), 0x10001u);
    const auto& subviews = page->maskView()->subviews();
    // Later subviews lie on top, so the tint at index 1 covers the camera at index 0 and can
    // darken it.
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], hosted->view());
    EXPECT_EQ(subviews[1], page->tintView());
    EXPECT_EQ(page->presentationAltitude(), 1);
}

TEST_F(KSFoyerCameraPageViewControllerTests, PagingInGrowsTheCameraAndBringsItLiveOnlyPastAFifth) {
    page->beginAppearanceTransitionAnimated(true, true);
    const auto hosted = page->appViewController();
    // Appearing shows a snapshot; the camera's own wish to go live waits for the scroll.
    EXPECT_EQ(hosted->mode(), Mode::Static);
    struct Step {
        double progress;
        double scale;
        double tint;
        Mode mode;
    };
    // The scale stays 0.96 up to progress 0.13, then grows evenly to 1: at 0.2 it is 0.96 + 0.04 *
    // 0.07 / 0.87, about 0.963. The tint falls from 0.8 at 0.06666 to nothing at 0.6: at 0.1 it is
    // about 0.75, at 0.2 about 0.6. The camera goes live strictly past 0.2, so 0.2 itself is still
    // static and 0.2001 is live.
    for (const Step step : {Step{0, 0.96, 0.8, Mode::Static}, Step{0.1, 0.96, 0.8 * (0.6 - 0.1) / (0.6 - 0.06666), Mode::Static},
                            Step{0.2, 0.96 + 0.04 * (0.2 - 0.13) / 0.87, 0.8 * (0.6 - 0.2) / (0.6 - 0.06666), Mode::Static},
                            Step{0.2001, 0.96 + 0.04 * (0.2001 - 0.13) / 0.87, 0.8 * (0.6 - 0.2001) / (0.6 - 0.06666),
                                 Mode::Live}}) {
        page->updateTransitionToVisibleProgressMode(true, step.progress, 3);
        EXPECT_NEAR(appScale(), step.scale, 1e-9) << step.progress;
        EXPECT_NEAR(page->tintView()->alpha(), step.tint, 1e-9) << step.progress;
        EXPECT_EQ(hosted->mode(), step.mode) << step.progress;
    }
    page->endAppearanceTransition();
    // The last step stopped at 0.2001, so the full scale and the clear tint must come from
    // finishing the transition, not from scroll progress.
    page->didTransitionToVisible(true);
    EXPECT_DOUBLE_EQ(appScale(), 1);
    EXPECT_DOUBLE_EQ(page->tintView()->alpha(), 0);
    EXPECT_TRUE(page->isHostingAnApp());

    // Scrolling away lays out with what is left of the page: the tint comes back.
    page->updateTransitionToVisibleProgressMode(false, 0.75, 3);
    // Progress 0.75 on the way out leaves 0.25 of the page, which goes through the same formulas
    // as paging in: a scale of about 0.966 and a tint of about 0.525.
    EXPECT_NEAR(appScale(), 0.96 + 0.04 * (0.25 - 0.13) / 0.87, 1e-9);
    EXPECT_NEAR(page->tintView()->alpha(), 0.8 * (0.6 - 0.25) / (0.6 - 0.06666), 1e-9);
    // The camera stays still on screen while the page moves.
    const Rect appBounds = hosted->view()->bounds();
    // The conversion goes through the page's shift and the camera's scale, so the camera's centre
    // meets the window's centre only if the page's movement is fully made up for.
    const Point onScreen = hosted->view()->convertPointToView(Point{appBounds.midX(), appBounds.midY()}, window);
    EXPECT_NEAR(onScreen.x, window->bounds().midX(), 1e-9);
    EXPECT_NEAR(onScreen.y, window->bounds().midY(), 1e-9);
}

TEST_F(KSFoyerCameraPageViewControllerTests, TheHomeButtonAndAVideoCallTakeThePageAway) {
    page->beginAppearanceTransitionAnimated(true, false);
    page->endAppearanceTransition();
    ASSERT_TRUE(page->isHostingAnApp());
    const auto home = event(KSFoyerEventType::HomeButton);
    // Asking must have no effect: after this and the handling below the root has received one
    // action, not two.
    EXPECT_TRUE(page->wouldHandleButtonEvent(home));
    EXPECT_TRUE(page->handleEvent(home));
    ASSERT_EQ(root->actions.size(), 1u);
    EXPECT_EQ(root->actions[0].action->type(), KSFoyerActionType::Dismiss);

    // The control case: without a video call, disappearing sends nothing.
    EXPECT_FALSE(page->handleEvent(event(KSFoyerEventType::WillDisappear)));
    EXPECT_EQ(root->actions.size(), 1u);
    KSShellServices::current().telephony().conferenceManager()->setInVidlink(true);
    // The answer is false here too although an action is sent, so the return value does not tell
    // whether the page asked to be dismissed.
    EXPECT_FALSE(page->handleEvent(event(KSFoyerEventType::WillDisappear)));
    // The call state belongs to the shell's conference manager, not to the page, so it is put back
    // at once.
    KSShellServices::current().telephony().conferenceManager()->setInVidlink(false);
    EXPECT_EQ(root->actions.size(), 2u);
}

TEST_F(KSFoyerCameraPageViewControllerTests, ThePageHidesTheCoverAroundTheCameraAndKeepsTheScreenUp) {
    page->beginAppearanceTransitionAnimated(true, false);
    page->endAppearanceTransition();
    KSFoyerAppearance appearance("test");
    page->aggregateAppearance(appearance);
    // Bound to the first appearance by reference, so the status bar check further down still reads
    // the left-to-right result.
    const auto winner = [&](KSFoyerComponentType type, KSFoyerComponentProperties property) {
        return appearance.componentForTypeProperty(type, property);
    };
    EXPECT_TRUE(winner(KSFoyerComponentType::DateView, KSFoyerComponentPropertyHidden)->isHidden());
    // The wallpaper and the tint are explicitly not hidden. The lookup answers only components
    // that set the property, so hidden NO is a request of the page and not just an unset value.
    EXPECT_FALSE(winner(KSFoyerComponentType::Wallpaper, KSFoyerComponentPropertyHidden)->isHidden());
    EXPECT_FALSE(winner(KSFoyerComponentType::Tinting, KSFoyerComponentPropertyHidden)->isHidden());
    EXPECT_EQ(winner(KSFoyerComponentType::PageContent, KSFoyerComponentPropertyFlag)->flag(), SWSettingFlagNo);
    // The offset's sign follows the root's layout direction: negative for this root, positive for
    // the right-to-left one below.
    EXPECT_EQ(winner(KSFoyerComponentType::SlideableContent, KSFoyerComponentPropertyOffset)->offset(),
              (Point{-303030, 0}));
    // In a right-to-left layout the other way.
    const auto laidOut = std::make_shared<LaidOutRoot>();
    laidOut->rightToLeft = true;
    page->setFoyerViewController(laidOut);
    KSFoyerAppearance rightToLeft("test");
    page->aggregateAppearance(rightToLeft);
    EXPECT_EQ(rightToLeft.componentForTypeProperty(KSFoyerComponentType::SlideableContent, KSFoyerComponentPropertyOffset)
                  ->offset(),
              (Point{303030, 0}));
    EXPECT_TRUE(winner(KSFoyerComponentType::StatusBar, KSFoyerComponentPropertyHidden)->isHidden());

    // The page writes its requests into a record the caller passes in; starting from a fresh one,
    // the values below can only come from the page.
    KSFoyerBehavior behavior;
    page->aggregateBehavior(behavior);
    EXPECT_TRUE(behavior.areRestrictedCapabilities(KSFoyerCapabilityTapmark));
    EXPECT_EQ(behavior.scrollingStrategy(), KSFoyerScrollingStrategy::Disabled);
    EXPECT_EQ(behavior.idleTimerDuration(), KSFoyerIdleTimerDuration::DeepInteraction);
    EXPECT_EQ(behavior.idleTimerMode(), KSFoyerIdleTimerMode::Automatic);
    EXPECT_EQ(behavior.idleWarnMode(), KSFoyerIdleWarnMode::Warn);
}

TEST_F(KSFoyerCameraPageViewControllerTests, TheCameraGrowsOutOfTheTintAndComesLiveAsThePageComesIn) {
    page->beginAppearanceTransitionAnimated(true, true);
    struct Moment {
        double progress;
        double seconds;
        const char* golden;
    };
    // Two pictures: partly in at 0.3, already past the point where the camera goes live, and fully
    // in at 1.
    for (const Moment moment : {Moment{0.3, 1, "KSFoyerCameraPage-entering"}, Moment{1, 0.5, "KSFoyerCameraPage-live"}}) {
        page->updateTransitionToVisibleProgressMode(true, moment.progress, 3);
        // The full page is pictured after the transition has ended, as that is when the tint is
        // gone and the scale is exactly 1.
        if (moment.progress == 1) {
            page->endAppearanceTransition();
            page->didTransitionToVisible(true);
        }
        // Time is moved on and pending layout is done before drawing, so the picture does not
        // catch a half-finished state.
        RunLoop::advance(moment.seconds);
        window->layoutIfNeeded();
        const auto surface = TKRenderer::surfaceWithLayerScale(page->view()->layer(), 1);
        // Stops the test here, as the surface is used directly below.
        ASSERT_TRUE(surface);
        const auto comparison = TKGoldenImage::compareWithGoldenFile(
            surface->pixelBuffer(), FileManager::join(TestEnvironment::sourceDirectory(),
                                                      std::string("Kestrine/cover/tests/goldens/") + moment.golden + ".png"));
        EXPECT_TRUE(comparison.matches) << comparison.message;
    }
    EXPECT_TRUE(page->isHostingAnApp());
}
