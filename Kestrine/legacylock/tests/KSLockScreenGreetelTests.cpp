/*
 * Boots a shell that is still waiting for setup, locks it, and checks the greeting that covers the
 * older lock screen. The fixture turns the screen off and on, then keeps the controller, its view
 * and the greeting controller. The tests act on these through shell buttons, posted notifications,
 * control events or touches, and read the outcome from the same objects. Time is moved by hand
 * with RunLoop::advance, so a check on the language cycle depends on the sum of the advances since
 * the screen came on, including the second spent in SetUp.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockScreenGreetelView.h"
#include "legacylock/KSLockScreenGreetelViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "legacylock/KSSetupGreetingLanguages.h"
#include "legacylock/KSSetupGreetingViews.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSetupManager.h"
#include "update/KSSetupRegulatoryInfoViewController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "base/KSDefaults.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineuiservices/KSUIOrvaneLogoView.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKGlintyStringView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A shell waiting for its setup, locked with a passcode: its older lock
// screen is up with the screen on.
class KSLockScreenGreetelTests : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().withCover(false).withPasscode("1234").withoutUnlocking()));
        setup = KSShellServices::current().update().setupManager();
        // The manager works out its mode when told to, so this comes before the mode is read and
        // before the screen is cycled.
        setup->updateInSetupMode();
        ASSERT_TRUE(setup->isInSetupMode());
        manager = KSShellServices::current().lock().lockScreenManager();
        controller = std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(controller);
        // Lock then home takes the screen off and on again. The second that follows the home press
        // already counts towards the greeting's cycle, so a longer wait here would shift the
        // timings in the tests below.
        shell.perform("press lock");
        RunLoop::advance(1);
        shell.perform("press home");
        RunLoop::advance(1);
        // A failed ASSERT in SetUp keeps the test body from running, which is why the tests use
        // view and greetel without checking them again.
        ASSERT_EQ(KSWorkspaceActiveAlert(), controller);
        view = controller->lockScreenViewIfLoaded();
        ASSERT_TRUE(view);
        greetel = controller->greetelController();
        ASSERT_TRUE(greetel);
    }

    std::string greeting() { return greetel->greetelView()->titleLabel()->text(); }
    // The slide text belongs to the lock screen's own view, not to the greeting's view, so the
    // tests can tell whether the greeting also reaches the texts beneath it.
    std::string slideText() { return view->slideToUnlock().slideToUnlockView()->text(); }

    KSTestShell shell;
    std::shared_ptr<KSSetupManager> setup;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSLockScreenView> view;
    // The fixture owns a share of the greeting controller, so a test can still question it after
    // the lock screen controller has let go of it.
    std::shared_ptr<KSLockScreenGreetelViewController> greetel;
};

} // namespace

TEST_F(KSLockScreenGreetelTests, SetupModeGreetsOverTheLockScreenAtItsPriorityWithItsOwnSlideText) {
    ASSERT_FALSE(controller->prioritizedOverlays().empty());
    // The greeting is expected last in the list. back() needs a list that is not empty, hence the
    // ASSERT before it.
    const auto& top = controller->prioritizedOverlays().back();
    EXPECT_EQ(top->viewController(), greetel);
    EXPECT_EQ(top->priority(), 4u);
    EXPECT_EQ(greetel->greetelView()->viewState(), KSLockScreenGreetelView::Greeting);
    EXPECT_EQ(greetel->greetelView()->style(), KSLockScreenGreetelView::kGreetingStyle);
    EXPECT_EQ(greeting(), "Hello");
    EXPECT_EQ(slideText(), "Press home to set up");
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->textLanguage(), "en");
    EXPECT_TRUE(view->grabbers().isTopGrabberHidden());
    // "Greetel" is the name under which the greeting asks for the notifications to be hidden. The
    // test for the end of setup looks for the same name to be gone.
    EXPECT_TRUE(view->notificationsHiddenRequesters().contains("Greetel"));
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 0)
        << "the greeting takes the date's place";
    EXPECT_FALSE(KSLockScreenViewControllerTestApi::shouldShowDate(*controller));
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveVisibleStatusBarAlpha(*controller), 1);
    EXPECT_FALSE(view->grabbers().cameraGrabberView())
        << "no camera before setup, so nothing in the information button's corner";
}

TEST_F(KSLockScreenGreetelTests, TheGreetingChangesLanguageWhileTheScreenIsOnAndStartsAfreshWhenItComesBack) {
    ASSERT_TRUE(greetel->isCyclingLabels());
    // 4 s after the screen came on (a second ago) the first change: out
    // over a second, in over another.
    RunLoop::advance(3.5);
    // The screen has now been on for 4.5 s: 1 s from SetUp and 3.5 s here. The fade out runs from
    // 4 s to 5 s, so this falls in the middle of it.
    EXPECT_EQ(greetel->greetelView()->viewState(), KSLockScreenGreetelView::BetweenGreetings);
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->alpha(), 0)
        << "the slide text changes language out of sight";
    // At 6.5 s both fades are over, the second having ended at 6 s, so the next language is fully
    // in view.
    RunLoop::advance(2);
    EXPECT_EQ(greetel->greetelView()->viewState(), KSLockScreenGreetelView::Greeting);
    EXPECT_EQ(greetel->languages()->currentLanguageIdentifier(), std::optional<std::string>("es"));
    // The expected texts come from the language list itself, so the test holds whatever the
    // translation says. What it proves is that the title and the slide text follow the same
    // current language.
    EXPECT_EQ(greeting(), greetel->languages()->currentTextForKey("Greeting"));
    EXPECT_EQ(slideText(), greetel->languages()->currentTextForKey("Configure"));
    EXPECT_NE(view->slideToUnlock().slideToUnlockView()->alpha(), 0);

    shell.perform("press lock");
    RunLoop::advance(1);
    EXPECT_FALSE(greetel->isCyclingLabels()) << "no cycle in the dark";
    shell.perform("press home");
    RunLoop::advance(1);
    EXPECT_TRUE(greetel->isCyclingLabels());
    EXPECT_EQ(greetel->languages()->currentStringIndex(), 0u);
    EXPECT_EQ(greeting(), "Hello") << "the likely languages come first again";
}

TEST_F(KSLockScreenGreetelTests, TheSetupLogoCopyHidesTheLockScreensTextsUntilTheFirstGreeting) {
    // The test posts the notification itself and reads the result without advancing the run loop,
    // so the greeting controller has to react within the post.
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidShowSetupLogoNotification), nullptr);
    EXPECT_TRUE(greetel->isShowingBootLogo());
    EXPECT_FALSE(greetel->greetelView()->isFakeLogoHidden());
    EXPECT_EQ(greetel->greetelView()->logoView()->alpha(), 1);
    EXPECT_FALSE(greetel->isCyclingLabels());
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->alpha(), 0);
    // The status text view may not exist at all. That counts as hidden, so a missing view is read
    // as an alpha of 0.
    EXPECT_EQ(view->hudContent().statusTextView() ? view->hudContent().statusTextView()->alpha() : 0, 0);

    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidHideSetupLogoNotification), nullptr);
    EXPECT_TRUE(greetel->isCyclingLabels());
    RunLoop::advance(1.5);
    EXPECT_TRUE(greetel->greetelView()->isFakeLogoHidden());
    EXPECT_EQ(greetel->greetelView()->logoView()->alpha(), 0);
    // This makes 3.5 s since the logo went, short of the 4 s before a change. Had the cycle
    // counted on from when the screen came on, 4.5 s would have passed and the greeting would be
    // between two languages.
    RunLoop::advance(2);
    EXPECT_EQ(greetel->languages()->currentStringIndex(), 0u) << "the first greeting after the logo is the first language";
    EXPECT_EQ(greeting(), "Hello");
    EXPECT_NE(view->slideToUnlock().slideToUnlockView()->alpha(), 0) << "both requests are lifted";
}

TEST_F(KSLockScreenGreetelTests, TheInformationButtonShowsAndTakesAwayTheRegulatoryInformation) {
    const auto greetelView = greetel->greetelView();
    // The action is sent straight to the button, so this covers only what the button does. Whether
    // a real touch gets to it is checked in the last test.
    greetelView->infoButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    ASSERT_TRUE(greetel->regulatoryInfoViewController());
    EXPECT_EQ(greetelView->regulatoryInfoView(), greetel->regulatoryInfoViewController()->view());
    // Any pending layout is run at once, so the checks below read the view as laid out and not as
    // it stood before.
    greetelView->layoutIfNeeded();
    EXPECT_EQ(greetelView->regulatoryInfoView()->superview(), greetelView);
    EXPECT_TRUE(greetelView->titleLabel()->isHidden());

    // The same button and event work as a toggle: the second press drops both the controller and
    // its view, and the title comes back.
    greetelView->infoButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_FALSE(greetel->regulatoryInfoViewController());
    EXPECT_FALSE(greetelView->regulatoryInfoView());
    EXPECT_FALSE(greetelView->titleLabel()->isHidden());
}

TEST_F(KSLockScreenGreetelTests, TheOverlayGoesWhenSetupEnds) {
    // The order matters: the device is marked as set up, the manager works out its mode from that,
    // and only then is the end announced, so a listener that asks the manager finds setup over.
    KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(true);
    setup->updateInSetupMode();
    NotificationCenter::defaultCenter()->post(std::string(KSSetupGreetelCompletedNotification), nullptr);
    RunLoop::advance(1);
    // The lock screen controller has dropped its reference, while the fixture's own one keeps the
    // object alive for the next check.
    EXPECT_FALSE(controller->greetelController());
    EXPECT_FALSE(greetel->isCyclingLabels());
    for (const auto& overlay : controller->prioritizedOverlays())
        EXPECT_NE(overlay->viewController(), greetel);
    EXPECT_FALSE(view->notificationsHiddenRequesters().contains("Greetel"));
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 1);
}

TEST_F(KSLockScreenGreetelTests, AFingerOnTheInformationButtonReachesItThroughTheTextsAboveIt) {
    const auto button = greetel->greetelView()->infoButton();
    // The centre is computed in the button's own coordinates and converted with no target view,
    // which gives window coordinates.
    const Point centre = button->convertPointToView(
        Point{kKSSetupInformationButtonSize / 2, kKSSetupInformationButtonSize / 2}, nullptr);
    // The command takes whole numbers, so the fractions are cut off. That moves the touch by less
    // than a point, and it stays on the button.
    shell.perform("touch " + std::to_string(int(centre.x)) + " " + std::to_string(int(centre.y)));
    RunLoop::advance(1);
    EXPECT_TRUE(greetel->regulatoryInfoViewController());
}
