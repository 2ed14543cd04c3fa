/*
 * Boots a whole simulated shell with the cover pages off and drives the older lock screen through
 * locking, unlocking, overlays, the emergency dialer, passcode prompts and wallpaper changes. Most
 * tests set up the device state, call lock(), act on the controller or its view, advance the
 * simulated run loop and then look at the result. The view has to be fetched after locking, since
 * an unlock releases it. State that belongs to a shared service is changed on that service first,
 * and the controller is then told through a method or a notification. Later tests also compare
 * rendered pixels.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "alerts/KSAlertItemPresenter.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSUIAnimationFadeAlertToKestrine.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBannerController.h"
#include "base/KSAnalytics.h"
#include "base/KSDefaults.h"
#include "base/KSFeatureNotifications.h"
#include "core/Kestrine.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconStrings.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenInfoOverlayView.h"
#include "legacylock/KSLockScreenLogoutButtonViewController.h"
#include "legacylock/KSLockScreenPasscodeOverlayViewController.h"
#include "legacylock/KSLockScreenResetRestoreViewController.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "legacylock/KSLockScreenSlideUpToAppController.h"
#include "legacylock/KSLockScreenUserPictureView.h"
#include "legacylock/KSLockScreenUserPictureViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewTestApi.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenActionManager.h"
#include "lock/KSLockScreenActionProvider.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUIPasscodeViewWithLockScreenStyle.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNotificationCenterController.h"
#include "testsupport/KSTestShell.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "update/KSSyncController.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "accounts/UserManager.h"
#include "cover/KSFoyerVibrantWallpaperButton.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKGlintyStringView.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKPixelFilters.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKVibrantSettings.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the tests that set a passcode and those that type it. The wrong entries used below,
// 000000 and 1111, have to stay different from it.
constexpr const char* kPasscode = "135790";

// A launched shell with the cover pages off, so that the lock manager shows
// the older lock screen; the device has a passcode and starts unlocked.
class KSLockScreenViewControllerInTheShellTests : public testing::Test {
public:
    // A fatal failure here keeps the test body from running, so the tests may use these pointers
    // without checking them again. The cast gives null when the lock manager holds another kind of
    // lock screen, which the last assertion turns into a clear message.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        controller = std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(controller) << "the cover pages are off";
        authentication = KSUserAuthenticationController::sharedInstance();
    }

    // Locks as the lock button does and lets one second pass, so that the lock screen is presented
    // before anything is checked. The function returns void because the ASSERT macros need that. A
    // test that wants a passcode sets it before calling this.
    void lock() {
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), controller);
        // The first lock may put the passcode up; start from the main page.
        controller->setPasscodeLockVisibleAnimated(false, false);
        ASSERT_TRUE(controller->lockScreenViewIfLoaded());
    }

    // Locks with a passcode and opens the emergency dialer from the passcode page.
    std::shared_ptr<KSLockScreenEmergencyCallViewController> openEmergencyDialer() {
        // The passcode comes before the lock so that the passcode page waits for input when it is
        // reached, instead of unlocking and taking the emergency button with it.
        authentication->setPasscode(kPasscode);
        lock();
        const auto view = controller->lockScreenViewIfLoaded();
        view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
        view->passcodeView()->pressEmergencyCallButton();
        RunLoop::advance(1);
        // Null when no dialer came up, so callers assert on the result before using it.
        return controller->emergencyCallController();
    }

    // Declared first and therefore destroyed last: the pointers below are let go while the shell
    // is still standing.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSFUserAuthenticationController> authentication;
};

// Whether something other than the policy hides the top grabber: with the
// cover pages off, the policy never allows the lock-screen notification
// centre, so the grabber stays hidden for it.
bool overlayHidesTopGrabber(KSLockScreenView& view) {
    // A copy, so taking the policy's requester out leaves the view's own set alone. The erase
    // count doubles as a check that the policy was hiding the grabber at all; whatever remains was
    // added by an overlay.
    auto requesters = view.grabbers().topGrabberHiddenRequesters();
    EXPECT_EQ(requesters.erase("NotificationCenterController"), 1u);
    return !requesters.empty();
}

} // namespace

TEST_F(KSLockScreenViewControllerInTheShellTests, TheLockScreenComesUpOnItsMainPageWithItsDateAndSlideToUnlock) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    EXPECT_TRUE(view->window()) << "presented as the active alert";
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kMainPage);
    EXPECT_TRUE(controller->isMainPageVisible());
    EXPECT_FALSE(controller->isPasscodeLockVisible());
    EXPECT_TRUE(view->hudContent().dateView());
    EXPECT_TRUE(view->passcodeView()) << "the user has not proved who they are";
    EXPECT_FALSE(view->slideToUnlock().slideToUnlockView()->text().empty());
}

TEST_F(KSLockScreenViewControllerInTheShellTests, SlidingToThePasscodePageAndTypingThePasscodeUnlocks) {
    constexpr const char* kUnlockWithoutBulletins = "com.orvane.kestrine.lockscreen.unlockwithoutbulletins";
    authentication->setPasscode(kPasscode);
    lock();
    // The counter is read before the unlock and compared by difference, so the test does not
    // depend on what was counted earlier.
    const auto unlocksBefore =
        KSShellServices::current().base().analytics()->valueForScalarKey(kUnlockWithoutBulletins);
    const auto view = controller->lockScreenViewIfLoaded();
    // Scrolling without animation changes the page before the call returns, so the checks that
    // follow need no run of the loop.
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    EXPECT_TRUE(controller->isPasscodeLockVisible());
    EXPECT_TRUE(manager->isUILocked()) << "not authenticated: the passcode page waits for the passcode";

    // A wrong passcode shakes the entry and keeps the lock screen.
    shell.typePasscode("000000");
    RunLoop::advance(1);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(controller->isAttemptingPasscodeUnlock());
    EXPECT_EQ(view->passcodeView()->failedAttemptCount(), 1u);

    // The attempt is under way as soon as the passcode has been typed, but its outcome arrives
    // through the run loop. That is why the flag is checked before time advances and the unlocked
    // state after it.
    shell.typePasscode(kPasscode);
    EXPECT_TRUE(controller->isAttemptingPasscodeUnlock());
    RunLoop::advance(2);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(controller->lockScreenViewIfLoaded()) << "the view is released once the lock screen has gone";
    EXPECT_EQ(KSShellServices::current().base().analytics()->valueForScalarKey(kUnlockWithoutBulletins),
              unlocksBefore + 1);
}

namespace {

// Stands in for the lock manager to see which attempts reach it.
class RecordingLockScreenDelegate final : public KSLockScreenViewControllerDelegate {
public:
    // Refuses each request, so the lock screen stays up while the test counts what arrived. Both
    // attempt methods answer false before they return, which the controller then handles as a
    // failed attempt.
    bool startUIUnlockFromSourceWithOptions(KSUnlockSource, const KSUIUnlockOptions&) override {
        return false;
    }
    void attemptUnlockWithPasscodeCompletion(const std::string& passcode, AttemptCompletion completion) override {
        passcodes.push_back(passcode);
        completion(false);
    }
    void attemptUnlockWithTesselCompletion(AttemptCompletion completion) override {
        ++tesselAttempts;
        completion(false);
    }
    std::vector<std::string> passcodes;
    int tesselAttempts = 0;
};

} // namespace

TEST_F(KSLockScreenViewControllerInTheShellTests, AnEmptyPasscodeIsAFailedAttemptThatNeverReachesTheLockManager) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    const auto recorder = std::make_shared<RecordingLockScreenDelegate>();
    // Replaces the lock manager as the delegate from here on, so a passcode entered after this
    // line reaches the recorder and cannot unlock the device.
    controller->setDelegate(recorder);
    const auto passcodeView = view->passcodeView();
    ASSERT_TRUE(passcodeView);
    ASSERT_TRUE(passcodeView->passcode().empty());

    // Calls the entry's callback by hand with nothing typed. The attempt flag still goes up, and
    // the failure is counted once the loop runs, just as for a wrong passcode, although no
    // delegate method was called.
    controller->passcodeLockViewPasscodeEntered(*passcodeView);
    EXPECT_TRUE(controller->isAttemptingPasscodeUnlock());
    RunLoop::advance(1);
    EXPECT_TRUE(recorder->passcodes.empty()) << "the lock manager would take it for a fingerprint";
    EXPECT_EQ(recorder->tesselAttempts, 0);
    EXPECT_FALSE(controller->isAttemptingPasscodeUnlock());
    EXPECT_EQ(passcodeView->failedAttemptCount(), 1u);
    EXPECT_TRUE(manager->isUILocked());

    // A typed passcode still goes on.
    passcodeView->typeDigit('4');
    // One digit is enough to be passed on: the controller turns back an empty passcode here but
    // leaves judging any other to the delegate. The list holding just "4" also shows that the
    // empty attempt did not arrive late.
    controller->passcodeLockViewPasscodeEntered(*passcodeView);
    RunLoop::advance(1);
    EXPECT_EQ(recorder->passcodes, std::vector<std::string>{"4"});
}

TEST_F(KSLockScreenViewControllerInTheShellTests, ReachingThePasscodePageWhileAuthenticatedUnlocksAtOnce) {
    // No passcode is set in this test. The authentication is marked as proved by hand after the
    // lock, so that reaching the page is what sets off the unlock.
    lock();
    authentication->setAuthenticated(true);
    controller->lockScreenViewIfLoaded()->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    RunLoop::advance(2);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(KSWorkspaceActiveAlert());

    // The next lock builds a fresh view with the kept date controller.
    const auto dateController = controller->dateViewController();
    lock();
    EXPECT_EQ(controller->dateViewController(), dateController);
    EXPECT_EQ(controller->lockScreenViewIfLoaded()->hudContent().dateView(), dateController->dateView());
}

// Each of them keeps what the user chose while locked until the unlock; the
// lock screen asks them by source, the lowest first.
TEST_F(KSLockScreenViewControllerInTheShellTests, AlertItemsBannersAndSlideUpApplicationsOfferTheirActionsToTheUnlock) {
    lock();
    auto& actions = controller->lockScreenActionManager();
    const auto banners = KSShellServices::current().banners().bannerController();
    // The source number decides the order in which the lock screen asks, so these numbers are part
    // of the behaviour under test. With 2 before 4, an action kept by an alert item would be taken
    // ahead of a banner's.
    const std::vector<std::pair<std::uint64_t, std::shared_ptr<KSLockScreenActionProvider>>> expected = {
        {2, std::dynamic_pointer_cast<KSLockScreenActionProvider>(
                KSShellServices::current().alerts().alertItemsController()->lockScreenModalAlertItemPresenter())},
        {4, banners},
        {8, controller->lockScreenBottomLeftAppController()},
        {9, controller->lockScreenCameraController()},
    };
    for (const auto& [source, provider] : expected) {
        SCOPED_TRACE(source);
        // A failed cast would leave a null provider, and comparing that with a source that has
        // none would pass for the wrong reason. The null check therefore comes first.
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(actions.providerForSource(source), provider);
    }

    // A banner's action chosen on the lock screen runs once the device unlocks.
    int runs = 0;
    // The factory wraps the block in a context that is kept until the unlock. The block counts its
    // runs, so the test can tell one run from none or two.
    const auto context =
        KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForActivityBlock(
            [&runs] { ++runs; });
    banners->setLockScreenActionContext(context);
    // The alert items, asked first as source 2, hold nothing here, so the search goes on to source
    // 4 and returns the banner's context.
    EXPECT_EQ(controller->currentLockScreenActionContext(), context);
    authentication->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(2);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(banners->lockScreenActionContext(), nullptr) << "the unlock clears every provider";
}

TEST_F(KSLockScreenViewControllerInTheShellTests, ThePasscodeIsNeededUnlessAuthenticatedOrBypassed) {
    authentication->setPasscode(kPasscode);
    lock();
    // The rule is tried in three ways that make the passcode unnecessary: the option given with
    // the request, a pending action allowed to bypass the lock, and a user already authenticated.
    // This first call is the base case in which none of them holds.
    EXPECT_TRUE(
        controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    EXPECT_FALSE(controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                   {.bypassPasscode = true}));

    const auto context = std::make_shared<KSLockScreenActionContext>();
    context->setCanBypassPinLock(true);
    context->setAction([] {});
    controller->setCustomLockScreenActionContext(context);
    EXPECT_FALSE(
        controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    // Cleared before the last check; with the bypassing context still in place, the answer would
    // be false whether or not the authentication counted.
    controller->setCustomLockScreenActionContext(nullptr);

    authentication->setAuthenticated(true);
    EXPECT_FALSE(
        controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
}

// The question has a side effect: when a pending action wants to keep the lock screen, asking runs
// the action and answers false. The table therefore records the number of runs beside the answer.
TEST_F(KSLockScreenViewControllerInTheShellTests, ThePendingActionDecidesWhetherTheLockScreenMayGo) {
    lock();
    // One row of the table: whether an action is pending, whether that action dismisses the lock
    // screen, the source of the unlock, and the answer and number of action runs expected.
    struct Case {
        const char* name;
        bool hasContext;
        bool deactivate;
        KSUnlockSource source;
        bool answer;
        int actionRuns;
    };
    // The first three rows differ from the fourth and fifth in one respect each. Without an action
    // any source listed may go on, and the cover source passes even though the action would keep
    // the lock screen; a fingerprint or the keyboard then runs the action and is refused.
    const std::vector<Case> cases = {
        {"no action, keyboard", false, false, KSUnlockSource::Keyboard, true, 0},
        {"no action, fingerprint", false, false, KSUnlockSource::Tessel, true, 0},
        {"action that keeps the lock screen, cover", true, false, KSUnlockSource::Cover, true, 0},
        {"action that keeps the lock screen, fingerprint", true, false, KSUnlockSource::Tessel, false, 1},
        {"action that keeps the lock screen, keyboard", true, false, KSUnlockSource::Keyboard, false, 1},
        {"action that dismisses it", true, true, KSUnlockSource::Keyboard, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Counted afresh for each row, so an expected 1 means this row's action ran once and not
        // that an earlier one did.
        int runs = 0;
        std::shared_ptr<KSLockScreenActionContext> context;
        if (test.hasContext) {
            context = std::make_shared<KSLockScreenActionContext>();
            context->setDeactivateAwayController(test.deactivate);
            context->setAction([&runs] { ++runs; });
        }
        controller->setCustomLockScreenActionContext(context);
        EXPECT_EQ(controller->canBeDeactivatedForUIUnlockFromSource(test.source), test.answer);
        EXPECT_EQ(runs, test.actionRuns);
    }
    // The last context's action refers to a counter that lived inside the loop, so the controller
    // must not hold on to it any longer.
    controller->setCustomLockScreenActionContext(nullptr);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, LeavingATransparentPassCodePageNeedsNoFade) {
    // With a passcode, reaching the passcode page does not unlock by itself.
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    // The request is built by hand and names the lock screen as the alert to deactivate. The
    // animation can then be run alone, without an unlock, and the same request serves both halves
    // of the test.
    const auto request =
        KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setAlertManager(KSWorkspaceMainAlertManager());
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(controller));
    });

    // Reads the presentation layer, which holds the value on screen at this moment. The layer's
    // own opacity would give the final value as soon as the animation was set up.
    const auto shownOpacity = [&view] { return view->layer()->presentationLayer()->opacity(); };
    // Begins the animation and runs the clock until it has started.
    const auto start = [](const std::shared_ptr<KSUIAnimationFadeAlertToKestrine>& animation) {
        animation->begin();
        // The wait is bounded: 200 steps of a hundredth of a second make two simulated seconds,
        // after which the assertion fails instead of the loop going on for ever. The small steps
        // stop close to the start, before much of a fade can have passed.
        for (int step = 0; step < 200 && animation->animationState() == KSUIAnimationControllerState::Waiting; ++step)
            RunLoop::advance(0.01);
        ASSERT_NE(animation->animationState(), KSUIAnimationControllerState::Waiting);
    };

    // With its passcode hidden the passcode page shows what lies behind: no fade.
    view->setPasscodeHiddenForRequester(true, "test");
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    ASSERT_TRUE(view->isCurrentPageTransparent());
    const auto immediate = std::make_shared<KSUIAnimationFadeAlertToKestrine>(request);
    start(immediate);
    EXPECT_DOUBLE_EQ(immediate->animationSettings()->duration(), 0.5);
    EXPECT_DOUBLE_EQ(shownOpacity(), 0) << "gone at once, not faded";
    RunLoop::advance(2);
    EXPECT_EQ(immediate->animationState(), KSUIAnimationControllerState::CleanedUp);
    // The finished animation leaves the lock screen see-through, so its alpha is put back by hand.
    // The second animation would otherwise have nothing visible to fade, and the hidden passcode
    // would keep the page transparent.
    view->setAlpha(1);
    view->setPasscodeHiddenForRequester(false, "test");
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);

    // The main page is opaque: the lock screen fades out over a quarter second.
    const auto faded = std::make_shared<KSUIAnimationFadeAlertToKestrine>(request);
    start(faded);
    // The half second of the immediate case plus the quarter second that the lock screen takes to
    // fade: 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(faded->animationSettings()->duration(), 0.75);
    EXPECT_GT(shownOpacity(), 0.5) << "still fading";
    RunLoop::advance(2);
    EXPECT_EQ(faded->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, AHotDeviceShowsTheTemperatureOverlayUntilItCools) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto lockOut = application->lockOutController();
    // Changing the lockout state and telling the controller are two steps. The call that follows
    // makes the controller look at the state again and put up or remove its overlay, so the order
    // matters both here and when the device cools.
    lockOut->setThermallyBlocked(true);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    ASSERT_FALSE(controller->prioritizedOverlays().empty());
    // The overlay list runs from the lowest priority to the highest, so back() is the one on top.
    // It must not be empty when back() is called, hence the fatal check one line earlier.
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 102u);
    EXPECT_TRUE(controller->isShowingOverheatUI());
    EXPECT_FALSE(controller->blockedController()) << "a hot device is not also shown as blocked";
    EXPECT_TRUE(overlayHidesTopGrabber(*view));
    EXPECT_DOUBLE_EQ(view->passcodeView()->alpha(), 0);
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->text(), "slide for emergency");

    lockOut->setThermallyBlocked(false);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    EXPECT_TRUE(controller->prioritizedOverlays().empty());
    EXPECT_FALSE(controller->isShowingOverheatUI());
    EXPECT_FALSE(overlayHidesTopGrabber(*view));
    EXPECT_DOUBLE_EQ(view->passcodeView()->alpha(), 1);
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->text(),
              KSLockScreenSlideToUnlock::defaultSlideToUnlockText());
}

// While the dialer is up, the passcode page counts as transparent, its keypad is faded out and the
// lock screen does without its idle timer. Cancelling has to undo this, so the second half checks
// the view, the keypad and the scrolling again.
TEST_F(KSLockScreenViewControllerInTheShellTests, TheEmergencyDialerSlidesOverThePasscodePageAndLeavesOnCancel) {
    const auto dialer = openEmergencyDialer();
    ASSERT_TRUE(dialer);
    const auto view = controller->lockScreenViewIfLoaded();
    EXPECT_TRUE(view->isShowingEmergencyCall());
    EXPECT_TRUE(controller->isMakingEmergencyCall());
    EXPECT_FALSE(controller->wantsLockScreenIdleTimer());
    EXPECT_TRUE(view->isCurrentPageTransparent()) << "while the dialer is up";
    EXPECT_DOUBLE_EQ(view->passcodeView()->alpha(), 0) << "pushed out behind the dialer";

    dialer->dismiss();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->emergencyCallController());
    EXPECT_FALSE(view->isShowingEmergencyCall());
    EXPECT_FALSE(view->emergencyCallView());
    EXPECT_DOUBLE_EQ(view->passcodeView()->alpha(), 1);
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
}

TEST_F(KSLockScreenViewControllerInTheShellTests, TheDisplayGoingDarkReturnsToTheMainPage) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    ASSERT_TRUE(controller->isPasscodeLockVisible());
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // The backlight is really set to zero before the notification is posted by hand, so the
    // controller finds a dark display when it handles the end of the fade.
    backlight->setBacklightFactor(0, KSBacklightChangeSourceBoot);
    RunLoop::advance(1);
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightFadeFinishedNotification));
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kMainPage);

    // Waking for backlight source 6 shows the passcode page at once.
    Value::Dictionary info;
    // The source travels as a 64-bit integer in the notification's user info. The page is checked
    // straight after the post with no run of the loop, so the handler must switch pages before it
    // returns.
    info[std::string(KSBacklightChangeSourceKey)] = std::int64_t{6};
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                                              Value(info));
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kPasscodePage);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, ARestoreShowsItsProgressUnderTheTemperatureOverlay) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto sync = KSShellServices::current().update().syncController();
    // Both the restore state and the restoring flag are set before the controller is told, since
    // it reads the sync controller when it is notified.
    sync->setRestoreState(1);
    sync->setRestoring(true);
    controller->noteResetRestoreStateUpdated();
    RunLoop::advance(1);
    const auto restore = controller->resetRestoreViewController();
    ASSERT_TRUE(restore);
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 100u);
    EXPECT_EQ(restore->overlayView()->titleLabel()->text(), KSIconLocalizedString("RESTORE_IN_PROGRESS"));
    // A restore holds the pages still: scrolling stays off while its overlay is up and must come
    // back when the restore ends, which the last line of the test checks.
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());

    // A hotter problem goes on top; the restore waits below it.
    application->lockOutController()->setThermallyBlocked(true);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    // Both overlays are in the list at once, 100 below 102. Cooling down takes away just the upper
    // one, so the restore screen is on top again without having been asked for a second time.
    EXPECT_EQ(controller->prioritizedOverlays().size(), 2u);
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 102u);
    application->lockOutController()->setThermallyBlocked(false);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 100u);

    sync->setRestoring(false);
    controller->noteResetRestoreStateUpdated();
    RunLoop::advance(1);
    EXPECT_TRUE(controller->prioritizedOverlays().empty());
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
}

TEST_F(KSLockScreenViewControllerInTheShellTests, TheDisplayComingOnOverAnEmptyLockScreenTellsTheSystem) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto system = SystemNotificationCenter::sharedInstance();
    const int token = system->registerCheck("com.orvane.kestrine.emptylockscreenpresented");
    // Uses up whatever the token already reports after registering, so that a true answer further
    // down can only come from a post made since.
    system->check(token);
    const auto passcode = controller->lockScreenViewIfLoaded()->passcodeView();
    ASSERT_TRUE(passcode);
    // The entry is first put into the cover-unlock state, so finding it cleared afterwards shows
    // that waking the display did it and not that it was never set.
    passcode->_noteAppearingForCoverUnlock(true);
    // The empty dictionary carries no backlight source. The handler has to cope with the missing
    // key and treat it as a source other than 6, so the passcode page stays away.
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                                              Value(Value::Dictionary{}));
    RunLoop::advance(0.1);
    EXPECT_TRUE(system->check(token));
    EXPECT_FALSE(passcode->isAppearingForCoverUnlock()) << "waking the display is no cover unlock";
    EXPECT_FALSE(controller->isPasscodeLockVisible()) << "only backlight source 6 asks for the passcode";
}

TEST_F(KSLockScreenViewControllerInTheShellTests, AnUnsupportedChargerShowsANoteUntilItIsTappedAway) {
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto ui = KSShellServices::current().homeScreen().uiController();
    ui->setIsConnectedToUnsupportedChargingAccessory(true);
    RunLoop::advance(1);
    const auto info = controller->infoOverlayViewController();
    ASSERT_TRUE(info);
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 5u);
    EXPECT_EQ(info->infoOverlayView()->subtitleLabel()->text(), KSIconLocalizedString("UNSUPPORTED_CHARGING_ACCESSORY"));
    EXPECT_EQ(info->infoOverlayView()->actionButton()->titleForState(TKControlStateNormal), "OK");
    EXPECT_TRUE(overlayHidesTopGrabber(*view));
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 0) << "a full-screen note";

    // Under a hotter overlay the note has no delegate: a late tap changes nothing.
    application->lockOutController()->setThermallyBlocked(true);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    info->infoOverlayView()->_handleTap();
    EXPECT_EQ(controller->infoOverlayViewController(), info);
    application->lockOutController()->setThermallyBlocked(false);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);

    // The same tap as before, now with the note on top. This time it takes the overlay off the
    // list and releases the grabber that the note was hiding.
    info->infoOverlayView()->_handleTap();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->infoOverlayViewController()) << "a tap anywhere dismisses it";
    EXPECT_TRUE(controller->prioritizedOverlays().empty());
    EXPECT_FALSE(overlayHidesTopGrabber(*view));

    // Taking the charger away removes a note still showing.
    ui->setIsConnectedToUnsupportedChargingAccessory(false);
    ui->setIsConnectedToUnsupportedChargingAccessory(true);
    RunLoop::advance(1);
    ASSERT_TRUE(controller->infoOverlayViewController());
    ui->setIsConnectedToUnsupportedChargingAccessory(false);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->infoOverlayViewController());
}

TEST_F(KSLockScreenViewControllerInTheShellTests, ASharedDeviceShowsTheUserPictureBelowEveryOtherOverlay) {
    const auto sessions = KSShellServices::current().update().userSessionController();
    // The shared-device setting and the names are in place before the lock, because the picture is
    // expected as soon as the lock screen is up.
    sessions->setMultiUserSupported(true);
    sessions->setCurrentUserNames("Ada", "Quill");
    lock();
    const auto picture = controller->userPictureViewController();
    ASSERT_TRUE(picture);
    ASSERT_FALSE(controller->prioritizedOverlays().empty());
    // front() is the bottom of the list, the mirror of the back() used for the overlay on top.
    // Priority 1 keeps the picture below the charger note at 5, the passcode prompt at 3 and the
    // temperature overlay at 102.
    EXPECT_EQ(controller->prioritizedOverlays().front()->priority(), 1u);
    EXPECT_EQ(picture->userPictureView()->contact(), (CNContact{"Ada", "Quill"}));
    EXPECT_TRUE(picture->userPictureView()->monogramLegibilityView()->image());
    EXPECT_DOUBLE_EQ(picture->userPictureView()->alpha(), 1);

    // The list showing while a hotter overlay is up still hides the picture,
    // and it comes back on top hidden.
    application->lockOutController()->setThermallyBlocked(true);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    // Posted while the picture lies under the temperature overlay. It must remember that the
    // notification list is showing, so that it does not appear over the list when it becomes the
    // top overlay again.
    NotificationCenter::defaultCenter()->post("KSLockScreenNotificationListDidAppearNotification");
    EXPECT_TRUE(picture->shouldBeHidden());
    application->lockOutController()->setThermallyBlocked(false);
    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    // The picture is back on top of the list yet fully transparent: its place among the overlays
    // and its visibility are kept apart.
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 1u);
    EXPECT_DOUBLE_EQ(picture->userPictureView()->alpha(), 0);

    NotificationCenter::defaultCenter()->post("KSLockScreenNotificationListDidDisappearNotification");
    EXPECT_DOUBLE_EQ(picture->userPictureView()->alpha(), 1);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, TheLogoutButtonLogsTheSessionOutWhenPressed) {
    const auto sessions = KSShellServices::current().update().userSessionController();
    EXPECT_FALSE(KSLockScreenLogoutButtonViewController::isLogoutSupported()) << "not a shared device";
    // The user manager and the session controller each hold a multi-user setting, and both are
    // switched on before the button is expected to be supported.
    UMUserManager::sharedManager()->setMultiUser(true);
    sessions->setMultiUserSupported(true);
    ASSERT_TRUE(KSLockScreenLogoutButtonViewController::isLogoutSupported());

    lock();
    // The host lays the button out; here it sits at the top of the lock screen.
    const auto logout = std::make_shared<KSLockScreenLogoutButtonViewController>();
    // The button covers x from 100 to 220 and y from 300 to 344, so its centre is (160, 322), the
    // point touched below. Moving the frame means changing the touch as well.
    logout->button()->setFrame(Rect::make(100, 300, 120, 44));
    controller->lockScreenViewIfLoaded()->addSubview(logout->button());
    shell.run("touch 160 322");
    EXPECT_TRUE(sessions->isLoggingOut());
    EXPECT_FALSE(KSLockScreenLogoutButtonViewController::isLogoutSupported()) << "a logout is under way";
    // Gives the logout that was just started time to run while the shell, the button and the view
    // are still there.
    RunLoop::advance(10);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, ANotificationActionAsksForThePasscodeWithoutUnlocking) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    // Collects the answers of all four requests in this test in order. The length of the list
    // matters as much as its values, since a request that is still open must have added nothing.
    std::vector<bool> answers;
    const auto ask = [&] { controller->authenticateForNotificationActionWithCompletion([&](bool ok) { answers.push_back(ok); }); };
    const auto type = [](KSUIPasscodeLockView& entry, const std::string& digits) {
        for (const char digit : digits)
            entry.typeDigit(digit);
    };

    // Cancel while the check waits: false at once, and the late check asks nothing.
    ask();
    // The prompt comes up through the loop. Its controller is fetched anew after each request
    // because the previous one was taken down with its answer.
    RunLoop::advance(1);
    auto overlay = controller->passcodeOverlayViewController();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(controller->prioritizedOverlays().back()->priority(), 3u);
    EXPECT_TRUE(overlayHidesTopGrabber(*view));
    type(*overlay->passcodeView(), "1111");
    // The entry does not judge a passcode at once. Cancelling in the same turn of the loop
    // therefore reaches the prompt while the check is still waiting.
    overlay->passcodeView()->enter();
    overlay->passcodeView()->pressCancelButton();
    // The block is already gone here, so the waiting check has nobody left to answer. The request
    // itself hears false only after the prompt has been taken down, which is why the list is read
    // after the loop has run.
    EXPECT_FALSE(overlay->completionBlock()) << "answered at once";
    RunLoop::advance(1);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "once the prompt has gone";
    EXPECT_EQ(overlay->passcodeView()->failedAttemptCount(), 0u) << "no request after the cancel";
    EXPECT_FALSE(controller->passcodeOverlayViewController());
    EXPECT_TRUE(controller->prioritizedOverlays().empty());
    EXPECT_FALSE(overlayHidesTopGrabber(*view));

    // A wrong passcode, entered twice within the delay, is judged once and leaves the prompt up.
    ask();
    RunLoop::advance(1);
    overlay = controller->passcodeOverlayViewController();
    ASSERT_TRUE(overlay);
    type(*overlay->passcodeView(), "1111");
    overlay->passcodeView()->enter();
    overlay->passcodeView()->enter();
    RunLoop::advance(1);
    // One failure for two enters shows that the second did not start a check of its own. The entry
    // is emptied for another try, while the list keeps its single answer from the cancelled
    // request.
    EXPECT_EQ(overlay->passcodeView()->failedAttemptCount(), 1u);
    EXPECT_TRUE(overlay->passcodeView()->passcode().empty());
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(controller->passcodeOverlayViewController(), overlay);

    // The right one answers true, takes the prompt away and leaves the device
    // locked, even while something sustains the authentication.
    const auto sustained = std::make_shared<KSFAuthenticationAssertion>(
        "held over the prompt", KSFAuthenticationAssertion::SustainAuthentication, authentication);
    type(*overlay->passcodeView(), kPasscode);
    overlay->passcodeView()->enter();
    RunLoop::advance(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(controller->passcodeOverlayViewController());
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(authentication->isAuthenticated()) << "the authentication is revoked at once";
    // Asked again with no run of the loop in between: the answer is there when the call returns
    // and no prompt is needed, although the authentication itself has been revoked.
    ask();
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true})) << "proved once for this lock";
}

namespace {

// The passcode entry's first key (the digit 1).
std::shared_ptr<TKControl> firstKey(const KSUIPasscodeLockView& entry) {
    // Relies on the order of the subviews: the first one that is a control is taken as the key. A
    // test below presses it and finds "1" in the entry, which confirms the choice. Null means the
    // entry holds no control.
    for (const auto& subview : entry.subviews()) {
        if (auto key = std::dynamic_pointer_cast<TKControl>(subview))
            return key;
    }
    return nullptr;
}

// Leaves the user's passcode style as the other tests expect it.
class KSLockScreenPasscodeStyleTests : public KSLockScreenViewControllerInTheShellTests {
public:
    // The style is a setting of the user and not of the fixture, so a test that changed it would
    // pass it on to the next one. Running in TearDown, the reset also happens when an assertion
    // has ended the test early.
    void TearDown() override { KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleFourDigits); }

    // The distance a finger must travel before the page drag begins. A larger value makes it
    // harder to pull the page away by accident while typing, so the tests read it to see whether
    // the page is being held.
    double pageHysteresis() const {
        return controller->lockScreenViewIfLoaded()->scrollView()->panGestureRecognizer()->_hysteresis();
    }
};

// The value when no key holds the page. Letting go has to bring back this one exactly, so it
// serves as both the starting and the closing value.
constexpr double kDefaultPageHysteresis = 10;
// A key, twice the spacing and a tenth of the next key (the passcode settings' defaults).
constexpr double kKeyPageHysteresis =
    KSUIPasscodeLockView::kKeySize + 2 * KSUIPasscodeLockView::kKeySpacing + KSUIPasscodeLockView::kKeySize * 0.1;

} // namespace

TEST_F(KSLockScreenPasscodeStyleTests, AFingerOnAKeyHoldsThePageUntilItLifts) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    const auto key = firstKey(*view->passcodeView());
    ASSERT_TRUE(key);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kDefaultPageHysteresis);

    // The events are sent to the key directly, without a simulated touch, so each phase of a press
    // can be checked on its own.
    key->sendActionsForControlEvents(TKControlEventTouchDown);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kKeyPageHysteresis);
    key->sendActionsForControlEvents(TKControlEventTouchUpOutside);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kDefaultPageHysteresis) << "a finger slid off the key lets go too";

    key->sendActionsForControlEvents(TKControlEventTouchDown);
    key->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kDefaultPageHysteresis);
    // The entry holds one digit although the key went down twice: the press that ended outside the
    // key released the page but typed nothing.
    EXPECT_EQ(view->passcodeView()->passcode(), "1");
}

TEST_F(KSLockScreenPasscodeStyleTests, ANotificationActionsPasscodePromptTakesTheUsersPasscodeStyle) {
    authentication->setPasscode(kPasscode);
    lock();
    // Both styles differ from the four digits that the fixture falls back on, so a prompt that
    // ignored the setting would fail in either round.
    for (const KSUIPasscodeStyle style : {KSUIPasscodeStyleSixDigits, KSUIPasscodeStyleAlphanumeric}) {
        SCOPED_TRACE(style);
        // Set before the request, since the prompt makes its keypad when it comes up.
        KSUISetCurrentPasscodeStyleForUser(style);
        bool answered = false;
        controller->authenticateForNotificationActionWithCompletion([&](bool) { answered = true; });
        RunLoop::advance(1);
        const auto overlay = controller->passcodeOverlayViewController();
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->passcodeView()->style(), style);
        // The keypad sits in the lock screen's styled entry, without its blur
        // (the overlay darkens the screen), and offers no emergency call.
        const auto entry = overlay->passcodeViewWithLockScreenStyle();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->superview(), overlay->view());
        // The last subview is drawn on top, so this checks the drawing order and not merely that
        // the entry was added.
        EXPECT_EQ(overlay->view()->subviews().back(), entry) << "over the overlay's own underlay";
        EXPECT_EQ(entry->passcodeView()->superview(), entry);
        EXPECT_EQ(entry->backgroundView(), nullptr);
        EXPECT_EQ(entry->frame(), TKScreen::mainScreen()->bounds());
        EXPECT_EQ(entry->autoresizingMask(), TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        EXPECT_FALSE(overlay->passcodeView()->showsEmergencyCallButton());
        // Each round cancels its own prompt and waits for the answer. The next round then starts
        // without a prompt on screen, and the completion does not outlast the flag it refers to.
        overlay->passcodeView()->pressCancelButton();
        RunLoop::advance(1);
        EXPECT_TRUE(answered);
    }
}

TEST_F(KSLockScreenPasscodeStyleTests, TypingALetterPasscodeHoldsThePageForAQuarterSecondAfterEachChange) {
    KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleAlphanumeric);
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    const auto entry = view->passcodeView();
    ASSERT_EQ(entry->style(), KSUIPasscodeStyleAlphanumeric);
    firstKey(*entry)->sendActionsForControlEvents(TKControlEventTouchDown);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kDefaultPageHysteresis) << "the keyboard reports no presses";

    // Measured from this first digit, the second comes at 0.2 s and the page is still held at 0.4
    // s, later than a quarter second after the first. At 0.5 s, 0.3 s after the second digit, it
    // is free again.
    entry->typeDigit('1');
    EXPECT_DOUBLE_EQ(pageHysteresis(), kKeyPageHysteresis);
    RunLoop::advance(0.2);
    entry->typeDigit('2');
    RunLoop::advance(0.2);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kKeyPageHysteresis) << "each change starts the quarter second again";
    RunLoop::advance(0.1);
    EXPECT_DOUBLE_EQ(pageHysteresis(), kDefaultPageHysteresis);
}

TEST_F(KSLockScreenPasscodeStyleTests, ANewPasscodeEntryIsMadeOnlyWhenThePasscodeStyleChanges) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto first = view->passcodeView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->style(), KSUIPasscodeStyleFourDigits);
    // A trip to the passcode page and back must keep the same entry while the style is unchanged.
    // The pointer is compared, since a new entry of the same style would look alike.
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    EXPECT_EQ(view->passcodeView(), first);

    KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleSixDigits);
    // Changing the setting does not by itself swap the entry. The check comes after a visit to the
    // passcode page and the return to the main page.
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    ASSERT_NE(view->passcodeView(), first);
    EXPECT_EQ(view->passcodeView()->style(), KSUIPasscodeStyleSixDigits);

    // Any number can be stored, so reading the setting has to fall back to a known style. No entry
    // is built here; just the value read back is checked.
    KSUISetCurrentPasscodeStyleForUser(42);
    EXPECT_EQ(KSUICurrentPasscodeStyleForUser(), KSUIPasscodeStyleFourDigits) << "an unknown style is four digits";
}

TEST_F(KSLockScreenViewControllerInTheShellTests, TheDialerDarkensTheStatusBarAndGoesWhenItsServiceEnds) {
    const auto dialer = openEmergencyDialer();
    ASSERT_TRUE(dialer);
    const auto view = controller->lockScreenViewIfLoaded();
    // Asserted before it is dereferenced in the next line. The colours are compared by value
    // there, because two colour objects may be equal without being the same one.
    ASSERT_TRUE(TKStatusBar::applicationStatusBar().foregroundColor());
    EXPECT_EQ(*TKStatusBar::applicationStatusBar().foregroundColor(), *TKColor::blackColor());
    EXPECT_EQ(TKStatusBar::applicationStatusBar().legibilityStyle(), 0) << "no shadow over the light dialer";

    // Ends the dialer from the service's side instead of through its cancel button. The clean-up
    // has to be the same: the dialer gone, scrolling on and the status bar given back.
    dialer->terminateViewServiceWithError(std::string("dialer service crashed"));
    RunLoop::advance(1);
    EXPECT_FALSE(controller->emergencyCallController()) << "the dialer went with its service";
    EXPECT_FALSE(view->isShowingEmergencyCall());
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kPasscodePage) << "a passcode is set: the page stays";
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
    const auto colourAfter = TKStatusBar::applicationStatusBar().foregroundColor();
    const auto settings = controller->legibilitySettings();
    const auto expected = settings ? settings->primaryColor() : nullptr;
    // The lock screen may have no colour of its own. Either both are null or both are set, and
    // just in the second case are the values compared.
    ASSERT_EQ(colourAfter == nullptr, expected == nullptr);
    if (expected) {
        EXPECT_EQ(*colourAfter, *expected) << "the lock screen's own colour comes back";
    }
    ASSERT_TRUE(settings);
    // The dialer used style 0, so a lock screen whose own style was 0 could not show that anything
    // was restored.
    ASSERT_NE(settings->style(), 0);
    EXPECT_EQ(TKStatusBar::applicationStatusBar().legibilityStyle(), settings->style()) << "and its shadow";
}

TEST_F(KSLockScreenViewControllerInTheShellTests, WithoutTheCoverPagesTheCentreGrabbersStayHiddenEvenAfterTheScreenWasOff) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    EXPECT_TRUE(view->grabbers().isTopGrabberHidden())
        << "the policy offers no lock-screen notification centre here";
    EXPECT_TRUE(view->grabbers().isBottomGrabberHidden()) << "nor a lock-screen control centre";

    // Shown by some other road, the grabbers go again when the screen goes off.
    controller->setInScreenOffModeForAutoUnlock(false, false);
    // Takes back the policy's own requests under the names it uses. The assertion after them shows
    // that no other requester was hiding the top grabber.
    view->grabbers().setTopGrabberHiddenForRequester(false, "NotificationCenterController");
    view->grabbers().setBottomGrabberHiddenForRequester(false, "ControlCenterController");
    ASSERT_FALSE(view->grabbers().isTopGrabberHidden());
    controller->setInScreenOffModeForAutoUnlock(true, false);
    EXPECT_TRUE(controller->isInScreenOffMode());
    EXPECT_TRUE(view->grabbers().isTopGrabberHidden());
    EXPECT_TRUE(view->grabbers().isBottomGrabberHidden());

    // The same mode again does nothing.
    view->grabbers().setTopGrabberHiddenForRequester(false, "NotificationCenterController");
    controller->setInScreenOffModeForAutoUnlock(true, false);
    EXPECT_FALSE(view->grabbers().isTopGrabberHidden());
}

TEST_F(KSLockScreenViewControllerInTheShellTests, TheCameraGrabberComesBackWhenTheDeviceIsNoLongerBlocked) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto camera = controller->lockScreenCameraController();
    ASSERT_TRUE(camera);
    ASSERT_EQ(camera->lockScreenView(), view) << "the phone offers the camera on its lock screen";
    // Takes the view away from the camera controller by force, imitating the state a blocked
    // device leaves behind without actually blocking it.
    camera->setLockScreenViewForce(nullptr, true);
    ASSERT_FALSE(camera->lockScreenView());

    controller->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    EXPECT_EQ(camera->lockScreenView(), view) << "put back once nothing blocks the device";
}

TEST_F(KSLockScreenViewControllerInTheShellTests, AFingerDraggingTheMainPageAcrossReachesThePasscodePage) {
    authentication->setPasscode(kPasscode);
    lock();
    // The touch is to go through the whole input path, so the display is turned on first and given
    // time to finish waking before the finger goes down.
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    RunLoop::advance(6);
    const auto view = controller->lockScreenViewIfLoaded();
    ASSERT_EQ(view->currentPage(), KSLockScreenView::kMainPage);
    // The hint manager's own pan starts too, but leaves a drag of the pages to the pages.
    shell.perform("swipe 60 400 370 400 --duration 0.5");
    RunLoop::advance(2);
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kPasscodePage);
    EXPECT_TRUE(controller->isPasscodeLockVisible());
}

// A drag that sends the page all the way to the application hands the
// wallpaper back at once, in its window's place, and the page cannot be
// dragged again until the wallpaper is home.
TEST_F(KSLockScreenViewControllerInTheShellTests, AFlingToUnlockHandsTheWallpaperBackWhileThePageHoldsStill) {
    lock();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    ASSERT_EQ(wallpaper->variant(), KSWallpaperVariantLockScreen);
    // Remembered before the fling, so that the window can be shown to keep its level while the
    // wallpaper in it changes from the lock to the home variant.
    const auto level = wallpaper->windowLevel();
    const auto scroll = controller->lockScreenViewIfLoaded()->scrollView();

    // The last argument is where the page will come to rest. At 0.5 it does not arrive at the
    // application, so nothing is handed over even though the drag is quick.
    controller->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.4, 3, 0.5);
    EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantLockScreen) << "a drag that falls back keeps it";
    EXPECT_TRUE(scroll->isUserInteractionEnabled());

    // The same velocity with a target of 1: the page will go all the way. The wallpaper changes
    // variant within the call, before the loop runs.
    controller->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.6, 3, 1);
    EXPECT_FALSE(scroll->isUserInteractionEnabled()) << "held while the wallpaper goes";
    EXPECT_EQ(wallpaper->windowLevel(), level) << "the wallpaper window stays where it is";
    EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantHomeScreen);
    // One second is not enough for the spring, and touches must stay off for as long as it moves.
    // The ten seconds that follow leave it ample time to settle.
    RunLoop::advance(1);
    EXPECT_FALSE(scroll->isUserInteractionEnabled()) << "the home wallpaper's spring is still settling";
    RunLoop::advance(10);
    EXPECT_TRUE(scroll->isUserInteractionEnabled()) << "given back once the wallpaper is home";
}

// The fling's hand-over takes the lock wallpaper away on a quick curve and
// brings the home one in on a slow spring: the lock wallpaper stays beneath
// until the home one is in, so the screen never shows black between them.
TEST_F(KSLockScreenViewControllerInTheShellTests, AFlingToUnlockKeepsTheLockWallpaperBeneathTheHomeOneUntilItIsIn) {
    lock();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const auto lockView = wallpaper->lockscreenWallpaperView();
    const auto homeView = wallpaper->homescreenWallpaperView();
    // Both views must exist for the hand-over to be seen; with one wallpaper shared by both
    // screens there would be nothing to cross over.
    ASSERT_TRUE(lockView && homeView) << "the phone's lock and home wallpapers differ";
    // The value being shown at this instant, which differs from the layer's final opacity while
    // the spring is running.
    const auto opacity = [](const std::shared_ptr<KSFWallpaperView>& view) {
        return view->layer()->presentationLayer()->opacity();
    };

    controller->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.6, 3, 1);
    // Early enough to catch the home wallpaper partly in. During that time the lock wallpaper must
    // be neither hidden nor fainter than its usual alpha, or black would show through the
    // half-transparent one above it.
    RunLoop::advance(0.15);
    EXPECT_GT(opacity(homeView), 0);
    EXPECT_LT(opacity(homeView), 1) << "still coming in";
    EXPECT_FALSE(lockView->isHidden());
    EXPECT_DOUBLE_EQ(opacity(lockView), wallpaper->lockscreenOnlyWallpaperAlpha());
    RunLoop::advance(10);
    EXPECT_DOUBLE_EQ(opacity(homeView), 1);
    EXPECT_TRUE(lockView->isHidden());
}

TEST_F(KSLockScreenViewControllerInTheShellTests, InLostModeTheLockScreenAsksForTheLostModePlugInAndHidesItsNotifications) {
    authentication->setPasscode(kPasscode);
    // Switched on before the lock, so the lock screen comes up already knowing about it. The
    // notifications are hidden under the mode's own requester name, which keeps other reasons for
    // hiding them separate.
    manager->setInLostMode(true);
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    EXPECT_EQ(view->notificationsHiddenRequesters().count("KSLostMode"), 1u);
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kMainPage) << "the plug-in comes up over the main page";
    manager->setInLostMode(false);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, LeavingThePasscodePageOfABlockedDeviceTellsTheDialerItIsOffScreen) {
    // Blocked before the dialer is opened, because the test depends on the blocked device keeping
    // its dialer when the page is left.
    application->lockOutController()->setThermallyBlocked(true);
    const auto dialer = openEmergencyDialer();
    ASSERT_TRUE(dialer);
    std::shared_ptr<KSUIPasscodeLockView> keypad;
    // The dialer's keypad is looked up among its direct subviews. Being first responder is used as
    // the visible sign: the keypad has to give it up when the dialer learns that it is off screen,
    // while staying in the window.
    for (const auto& subview : dialer->view()->subviews()) {
        if (auto candidate = std::dynamic_pointer_cast<KSUIPasscodeLockView>(subview))
            keypad = candidate;
    }
    ASSERT_TRUE(keypad);
    keypad->becomeFirstResponder();
    ASSERT_TRUE(keypad->isFirstResponder());

    controller->lockScreenViewIfLoaded()->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    RunLoop::advance(1);
    EXPECT_EQ(controller->emergencyCallController(), dialer) << "a blocked device keeps its dialer";
    EXPECT_TRUE(keypad->window()) << "still installed on the passcode page";
    EXPECT_FALSE(keypad->isFirstResponder());
    application->lockOutController()->setThermallyBlocked(false);
}

TEST_F(KSLockScreenViewControllerInTheShellTests, TheNotificationCentreComesDownFromTheLockScreensGrabberUntilItIsGone) {
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto centre = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(view->grabbers().topGrabberView(), nullptr);
    // The centre is passed as the sender of the notification, and the grabber is expected with it
    // before the loop runs.
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerWillPresentNotification),
                                              centre);
    EXPECT_EQ(centre->borrowedGrabberView(), view->grabbers().topGrabberView())
        << "the centre takes the screen's grabber";

    // Given back, the grabber is hidden or shown as the policy says (hidden: no lock-screen centre here).
    view->grabbers().setTopGrabberHiddenForRequester(false, "NotificationCenterController");
    centre->unregisterSharedGrabberView();
    EXPECT_EQ(centre->borrowedGrabberView(), nullptr);
    EXPECT_TRUE(view->grabbers().isTopGrabberHidden());

    // Off screen, the lock screen lends nothing.
    controller->viewWillDisappear(false);
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerWillPresentNotification),
                                              centre);
    EXPECT_EQ(centre->borrowedGrabberView(), nullptr);
}

namespace {

// What the screen shows of a rectangle in window coordinates, at scale 2.
TKPixelBuffer screenPictureOf(const Rect& frame) {
    // Points become pixels by this factor, and the surface is rendered at the same scale. A
    // rectangle at (10, 300) of 100 by 20 points is thus cut out at pixel (20, 600) with 200 by 40
    // pixels; fractions are dropped.
    constexpr double kScale = 2;
    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
    return TKPixelFilters::crop(surface->pixelBuffer(), int(frame.minX() * kScale), int(frame.minY() * kScale),
                                int(frame.width() * kScale), int(frame.height() * kScale));
}

} // namespace

TEST_F(KSLockScreenViewControllerInTheShellTests,
       WithAContentColourTheSlideToUnlockTextLightensTheWallpaperThroughItsLetters) {
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto text = view->slideToUnlock().slideToUnlockView();
    RunLoop::advance(1);
    // Converted to window coordinates, since the picture is cut out of the whole rendered screen.
    // The frame is taken once, so the pictures before and after cover the same pixels and can be
    // compared point by point.
    const Rect frame = text->convertRectToView(text->bounds(), nullptr);
    const auto picture = [&] { return screenPictureOf(frame); };
    const TKPixelBuffer plain = picture();

    // A content colour turns on the vibrant drawing. Everything else stays as it was, so a
    // difference between the two pictures comes from this change.
    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    RunLoop::advance(1);
    const auto settings = text->vibrantSettings();
    ASSERT_TRUE(settings && settings->blendMode()) << "the wallpaper's colour under the text tints it";
    ASSERT_TRUE(text->chevronBackgroundColor());
    EXPECT_TRUE(
        text->chevronColor()->isEqual(settings->colorOverBackgroundColor(*text->chevronBackgroundColor())));
    const TKPixelBuffer vibrant = picture();
    // The golden picture guards the look of the letters as a whole. The single pixels checked
    // after it guard the space between them, which must not change at all.
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        vibrant, FileManager::join(TestEnvironment::sourceDirectory(),
                                   "Kestrine/legacylock/tests/goldens/KSLockScreenVibrantSlideToUnlock.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
    // Between the letters the wallpaper shows as before: the average colour
    // and the blurred copy behind the text are seen only through them.
    EXPECT_EQ(vibrant.pixelAt(1, 1), plain.pixelAt(1, 1));
    EXPECT_EQ(vibrant.pixelAt(vibrant.width() - 2, vibrant.height() / 2),
              plain.pixelAt(plain.width() - 2, plain.height() / 2));
    EXPECT_FALSE(vibrant == plain) << "the letters are drawn otherwise";
}

TEST_F(KSLockScreenViewControllerInTheShellTests, WithAContentColourTheBottomChevronShowsTheWallpaperThroughItsStrokes) {
    lock();
    const auto view = controller->lockScreenViewIfLoaded();
    const auto chevron = view->grabbers().bottomGrabberView();
    ASSERT_NE(chevron, nullptr);
    // Shown whatever the hiding policy of this device says.
    chevron->setAlpha(1);
    RunLoop::advance(1);
    const Rect frame = chevron->convertRectToView(chevron->bounds(), nullptr);
    const auto picture = [&] { return screenPictureOf(frame); };
    EXPECT_FALSE(chevron->drawsVibrantly()) << "without a content colour the settings have no blend";
    const TKPixelBuffer plain = picture();

    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    RunLoop::advance(1);
    ASSERT_TRUE(chevron->drawsVibrantly());
    ASSERT_NE(chevron->backgroundColor(), nullptr) << "the wallpaper's average colour under the chevron";
    const TKPixelBuffer vibrant = picture();
    // Around the strokes the wallpaper shows as before: no box of the
    // average colour or the blurred copy.
    EXPECT_EQ(vibrant.pixelAt(1, vibrant.height() - 2), plain.pixelAt(1, plain.height() - 2));
    EXPECT_EQ(vibrant.pixelAt(vibrant.width() - 2, vibrant.height() - 2),
              plain.pixelAt(plain.width() - 2, plain.height() - 2));
    // The flat chevron's middle: drawn black before, now the lightened wallpaper.
    const auto middle = vibrant.pixelAt(vibrant.width() / 2, vibrant.height() / 2);
    EXPECT_EQ(plain.pixelAt(plain.width() / 2, plain.height() / 2), (TKPixel{0, 0, 0, 255}));
    // The three channels are added up: 3 × 128 = 384, so on average each must be brighter than the
    // middle of its range. Before the change the sum at this point was 0.
    EXPECT_GT(middle.red + middle.green + middle.blue, 3 * 128) << "screened with a light tint";
}

namespace {

// A notification another device showed, handed over for Music.
class HandedOverMusicNotification final : public KSBestAppSuggestion {
public:
    // Used again as the bulletin's publisher match identifier below, which is how the suggestion
    // finds the bulletin whose action is to run. The bundle identifier likewise becomes the
    // bulletin's section.
    std::string uniqueIdentifier() const override { return "5B2E8C14-9A7D-4F31-B6C2-0D4E7A19F385"; }
    std::string bundleIdentifier() const override { return "com.orvane.Music"; }
    bool isNotificationSuggestion() const override { return true; }
};

} // namespace

TEST_F(KSLockScreenViewControllerInTheShellTests, ANotificationHandedOverBehindThePasscodeRunsItsActionOnceTheDeviceUnlocks) {
    authentication->setPasscode(kPasscode);
    lock();
    const auto music =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.orvane.Music");
    ASSERT_TRUE(music);
    const auto suggestion = std::make_shared<HandedOverMusicNotification>();
    // Records the origin given to each call of the action. An empty list means it has not run, and
    // a single entry means it ran once.
    std::vector<std::int64_t> origins;
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "handed-over-music";
    bulletin->sectionID = suggestion->bundleIdentifier();
    bulletin->publisherMatchID = suggestion->uniqueIdentifier();
    TDBulletinAction action;
    action.handler = [&origins](std::int64_t origin) {
        origins.push_back(origin);
        return true;
    };
    bulletin->defaultAction = action;
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedLockScreen);

    const auto& slideUp = controller->lockScreenBottomLeftAppController();
    ASSERT_TRUE(slideUp);
    slideUp->setTargetAppWithAppSuggestion(music, suggestion);
    // The view is set again by force, so the controller builds its content for the new target. For
    // an application that may not run while locked, that includes a passcode entry.
    slideUp->setLockScreenViewForce(controller->lockScreenViewIfLoaded(), true);
    ASSERT_TRUE(slideUp->passcodeView()) << "Music may not run while the device is locked";
    const double height = controller->lockScreenViewIfLoaded()->bounds().size.height;
    // The drag begins 10 points above the bottom edge. Its end is given an upward velocity of 2000
    // and is not cancelled, so the slide-up completes instead of falling back.
    slideUp->beginPresentationWithTouchLocationPresentationBegunHandler({200, height - 10}, nullptr);
    slideUp->endTransitionWithVelocityWasCancelledCompletion({0, -2000}, false, nullptr);
    RunLoop::advance(15);
    ASSERT_TRUE(slideUp->isShowingPasscodeView());
    EXPECT_TRUE(origins.empty()) << "nothing runs before the passcode";

    // Typed into the slide-up's own entry and not the one on the passcode page, since this is the
    // entry that holds back the handed-over action.
    for (const char digit : std::string(kPasscode)) {
        slideUp->passcodeView()->typeDigit(digit);
    }
    slideUp->passcodeView()->enter();
    RunLoop::advance(2);
    EXPECT_EQ(origins, std::vector<std::int64_t>{4}) << "the bulletin's own action, from the slide-up";
    EXPECT_FALSE(manager->isUILocked());
    // The bulletin server is shared, and the action refers to this test's local list, so the
    // bulletin is withdrawn before that list goes away.
    TDBulletinServer::sharedInstance()->withdrawBulletinWithID(bulletin->bulletinID);
}
