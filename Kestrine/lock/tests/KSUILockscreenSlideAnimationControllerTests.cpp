/*
 * Tests the slide that uncovers an application from the older lock screen, and the opposite move
 * in which the lock screen comes over one. The fixture boots a shell with Notes installed but not
 * started and builds a request that shows Notes and takes the lock screen down. Activation flags
 * on the Notes entity tell the slide where the unlock came from, so they are set before the slide
 * is constructed. A short advance after begin() shows the arrangement, a longer one the cleanup.
 * The last test goes through the workspace instead and looks for the result in the view tree.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "lock/KSUILockscreenSlideAnimationController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspaceTestApi.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "controlcenter/KSControlCenterController.h"
#include "legacylock/KSLockScreenClippedSlideController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNotes = "com.example.notes";

// An unlock from the older lock screen into Notes, which is not running.
class KSUILockscreenSlideAnimationControllerTests : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the lock screen that a member initializer makes
    // below, and destroyed after all the other members.
    KSTestShell shell;
    void SetUp() override {
        // Notes is put on the device before the shell boots, so that the application controller
        // can find it by its identifier further down.
        KSTestDevice::install({KSTestDevice::application(kNotes)}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        request =
            KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        notes = KSWorkspaceApplication::entityForApplication(
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kNotes));
        request->applicationContext()->setApplicationForLayoutRole(notes, KSLayoutRole::Primary);
        // Read back from the context because the tests set their flags on this entity: the slide
        // sees what the context holds, whether or not that is the very object passed in.
        notes = request->applicationContext()->applicationForLayoutRole(KSLayoutRole::Primary);
        request->modifyAlertContext([this](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(lockScreen));
        });
        lockScreenView = KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen);
        // The expectations measure against the full screen through height(), so the view is given
        // that size explicitly.
        lockScreenView->setFrame(TKScreen::mainScreen()->bounds());
    }

    double height() const { return lockScreenView->bounds().size.height; }

    std::shared_ptr<KSLockScreenViewController> lockScreen = std::make_shared<KSLockScreenViewController>();
    std::shared_ptr<KSLockScreenView> lockScreenView;
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
    std::shared_ptr<KSWorkspaceApplication> notes;
};

} // namespace

TEST_F(KSUILockscreenSlideAnimationControllerTests, AnUnlockIntoALiveApplicationNotRunningYetWaitsForIt) {
    // This flag alone decides fromNC(); the control centre has a flag of its own, so fromCC()
    // stays false. The second flag rules out a picture, which makes Notes need live content that
    // it cannot supply before it runs.
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBulletinList);
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    EXPECT_TRUE(slide->fromNC());
    EXPECT_FALSE(slide->fromCC());
    slide->begin();
    RunLoop::advance(0.1);
    EXPECT_EQ(slide->appsNeedingContextHosting(), std::vector<std::string>{kNotes});
    EXPECT_TRUE(slide->waitForAppActivationForContextHostView());
    EXPECT_NE(slide->animationState(), KSUIAnimationControllerState::Running) << "it waits for Notes";
    // Nothing in this test launches Notes, so the wait is ended by hand instead of leaving a
    // pending animation behind.
    slide->interrupt();
}

TEST_F(KSUILockscreenSlideAnimationControllerTests, TheSlideTakesTheNotificationCentresTimingFromTheList) {
    struct Case {
        bool fromList;
        double duration;
    };
    for (const Case& c : {Case{true, 0.35}, Case{false, 0.4}}) {
        // Both passes share one request, so the flag is written each time: the second pass has to
        // replace the yes left by the first with an explicit no.
        notes->setFlagForActivationSetting(SWSettingFlagForBool(c.fromList),
                                           kKSAppActivationSettingFromBulletinList);
        const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
        slide->begin();
        RunLoop::advance(0.05);
        EXPECT_TRUE(slide->appsNeedingContextHosting().empty())
            << "a picture of Notes will do, so nothing waits";
        // Only from the list is Notes, not running yet, among the applications looked at.
        EXPECT_EQ(slide->waitForAppActivationForContextHostView(), c.fromList);
        // The slide takes 0.35 s when the unlock came from the list and 0.4 s otherwise.
        EXPECT_DOUBLE_EQ(slide->animationDuration(), c.duration) << c.fromList;
        // Interrupting and then letting a second pass clears the first slide away before the next
        // one is built on the same lock screen.
        slide->interrupt();
        RunLoop::advance(1);
    }
}

TEST_F(KSUILockscreenSlideAnimationControllerTests,
       AnUnlockUncoversTheApplicationsFromBelowWhileTheLockScreenStays) {
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    slide->begin();
    // Long enough for begin() to set up the slide, and well inside the 0.4 s that an unlock
    // without the list flag takes.
    RunLoop::advance(0.05);
    const auto& clipped = slide->lockscreenClippedSlideController();
    ASSERT_NE(clipped, nullptr);
    EXPECT_TRUE(clipped->hidesKestrineStatusBarInitially());
    EXPECT_TRUE(clipped->cleanupManually());
    EXPECT_FALSE(clipped->shouldSlideLockScreenView());
    EXPECT_EQ(clipped->fakeStatusBar(), nullptr);
    EXPECT_NE(clipped->hideStatusBarAssertion(), nullptr) << "the real status bar is hidden for the slide";
    // Held in a local because the slide gives up its clipped controller at cleanup, and the check
    // that this view has left the lock screen comes after that.
    const auto clippingView = clipped->clippingView();
    EXPECT_EQ(clippingView->superview(), lockScreenView);
    // The strip the lock screen uncovers ends as the whole screen.
    EXPECT_DOUBLE_EQ(clippingView->frame().minY(), 0);
    // The frame is the model value, which already holds the end of the animation: it has the full
    // height at 0.05 s, although the strip on screen is still growing.
    EXPECT_DOUBLE_EQ(clippingView->frame().size.height, height());
    // No vertical shift: the lock screen stays put while the application is uncovered. From the
    // control centre the same value is the negative height.
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundView()->transform().ty, 0);

    RunLoop::advance(1);
    EXPECT_EQ(slide->animationState(), KSUIAnimationControllerState::CleanedUp);
    // The clipped controller is marked for manual cleanup, so these checks show that the finished
    // slide has taken its view out and let go of it.
    EXPECT_EQ(clippingView->superview(), nullptr);
    EXPECT_EQ(slide->lockscreenClippedSlideController(), nullptr);
}

TEST_F(KSUILockscreenSlideAnimationControllerTests,
       AnUnlockFromTheControlCentreTakesItDownAndSlidesTheLockScreen) {
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    controlCenter->presentAnimated(false);
    RunLoop::runUntilIdle();
    // The control centre must really be up first, or finding it gone at the end would prove
    // nothing.
    ASSERT_TRUE(controlCenter->isVisible());
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCC);
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    EXPECT_TRUE(slide->fromCC());
    slide->begin();
    RunLoop::advance(0.05);
    const auto& clipped = slide->lockscreenClippedSlideController();
    ASSERT_NE(clipped, nullptr);
    EXPECT_TRUE(clipped->shouldSlideLockScreenView());
    // The sliding lock screen carries a drawn status bar along with it; the plain unlock, where
    // the lock screen does not move, has none.
    ASSERT_NE(clipped->fakeStatusBar(), nullptr);
    EXPECT_TRUE(clipped->fakeStatusBar()->showsForegroundView()) << "it shows the bar's items";
    // Up is negative here: on a screen 667 points tall the shift would be -667. As a model value
    // it is the end position, reached on screen only later.
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundView()->transform().ty, -height()) << "it slides up and away";
    RunLoop::advance(1);
    EXPECT_FALSE(controlCenter->isVisible());
    EXPECT_EQ(slide->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST_F(KSUILockscreenSlideAnimationControllerTests, AnUnlockFromTheListSlidesAsTheNotificationCentreGoesUp) {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimated(false);
    RunLoop::runUntilIdle();
    // The sheet has to be visible before the slide begins. With the same flag but no sheet, the
    // slide is over almost at once, as the next test but this one's neighbour shows.
    ASSERT_TRUE(notificationCenter->isVisible());
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBulletinList);
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    slide->begin();
    RunLoop::advance(0.05);
    // Both grabbers are out of sight while the sheet and the lock screen move together, and the
    // cleanup has to bring them back.
    EXPECT_TRUE(lockScreenView->grabbers().isTopGrabberHidden());
    EXPECT_TRUE(lockScreenView->grabbers().isBottomGrabberHidden());
    ASSERT_NE(slide->lockscreenClippedSlideController(), nullptr);
    const auto clippingView = slide->lockscreenClippedSlideController()->clippingView();
    // The sheet's move is the lock screen's: it went up by the whole of it.
    EXPECT_DOUBLE_EQ(clippingView->frame().size.height, height());
    EXPECT_NE(slide->animationState(), KSUIAnimationControllerState::CleanedUp) << "it ends with the sheet";

    RunLoop::advance(1);
    EXPECT_FALSE(notificationCenter->isVisible());
    EXPECT_EQ(slide->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(lockScreenView->grabbers().isTopGrabberHidden()) << "the next lock shows the grabbers again";
    EXPECT_FALSE(lockScreenView->grabbers().isBottomGrabberHidden());
}

TEST_F(KSUILockscreenSlideAnimationControllerTests, WithTheNotificationCentreAlreadyGoneTheSlideEndsAtOnce) {
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBulletinList);
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    slide->begin();
    RunLoop::advance(0.05);
    // Already cleaned up at 0.05 s, although a slide from the list is timed at 0.35 s: its end is
    // tied to the sheet leaving, and here there is no sheet to wait for.
    EXPECT_EQ(slide->animationState(), KSUIAnimationControllerState::CleanedUp);
}

namespace {

// The wrapper of the applications' picture somewhere under `view`.
std::shared_ptr<KSSceneLayoutAnimationWrapperView> wrapperUnder(const std::shared_ptr<TKView>& view) {
    // Searches depth first in subview order, testing each subview before going into it, and
    // returns the first match or null. `view` itself is not tested and must not be null.
    for (const auto& subview : view->subviews()) {
        if (auto wrapper = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(subview)) {
            return wrapper;
        }
        if (auto found = wrapperUnder(subview)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

TEST(KSUILockscreenSlideInTheWorkspaceTests, TheLockScreenCoversAPictureOfTheApplicationItComesOver) {
    KSTestShell shell;
    const auto registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes});
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
    // Taken after the startup note and kept to the end, so that the searches during and after the
    // transition look through the same lock screen's views.
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
    RunLoop::advance(5);
    // Notes has to be in front before the lock screen returns, because the picture looked for
    // below is of the application being covered.
    ASSERT_EQ(KSWorkspaceFrontmostApplication()->bundleIdentifier(), std::optional<std::string>(kNotes));

    // Making the selected transaction current is what sets the return to the lock screen going;
    // from here the test only advances the clock.
    workspace->setCurrentTransaction(
        KSMainWorkspaceTestApi::selectTransactionForReturningToTheLockScreenWithResult(*workspace, nullptr));
    // Looks in while the transition is under way: the picture exists only during it, and is gone
    // by the check after 5 more seconds.
    RunLoop::advance(0.2);
    const auto wrapper = wrapperUnder(lockScreen->view());
    ASSERT_NE(wrapper, nullptr) << "Notes shows through the lock screen's edge";
    ASSERT_EQ(wrapper->elementWrapperViews().size(), 1u);
    const auto clippingView = wrapper->superview();
    ASSERT_NE(clippingView, nullptr);
    // Clipping keeps the picture inside the strip; without it a larger picture would spill over
    // the rest of the lock screen.
    EXPECT_TRUE(clippingView->clipsToBounds());
    EXPECT_EQ(clippingView->superview(), lockScreen->view());

    RunLoop::advance(5);
    // Two separate checks, because removing the picture alone would still leave an empty clipping
    // view on the lock screen.
    EXPECT_EQ(wrapperUnder(lockScreen->view()), nullptr);
    EXPECT_EQ(clippingView->superview(), nullptr);
}
