/*
 * Drives the banner destination on simulated time and checks which requests it shows, for how
 * long, and what takes them away. Requests come through the library, which holds them until the
 * destination is ready, or go straight to the destination. The run loop must turn before a banner
 * is up, and an animated dismissal counts as over only after a transition's time. An ordinary
 * banner can be replaced after 2 s and goes after 6 s. Authentication, lock and quiet state are
 * shared by the whole shell, so tests set them before they post.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationBannerDestinationTestApi.h"
#include "testsupport/KSTestShell.h"

#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNotificationBannerWindow.h"
#include "settings/KSNotificationAndCCMaterialSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "update/KSSetupManager.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "tidings/TDBulletinServer.h"
#include "notifications/KSNotificationLongLookBannerDestination.h"
#include "usernotifications/NCNotificationContentExtensions.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationShortLookViewController.h"
#include "assistant/KSAssistantController.h"
#include "backlight/KSMotionGestureController.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "toolkit/TKTextEffectsWindow.h"
#include "toolkit/TKTouch.h"
#include "notifications/KSNotificationExtensionContent.h"
#include "simulator/SimulatedMessagesAlertContentViewController.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

namespace {

// Joins one destination to the shell's lock, setup and notification center services and to a
// library of its own, so a post runs the path from dispatcher to banner.
class KSNotificationBannerDestinationTests : public testing::Test {
protected:
    void SetUp() override {
        KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setUseFoyer(false);
        // Tests start with an authenticated user; those about private previews or locking change
        // that themselves.
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        destination->setLockScreenManager(KSShellServices::current().lock().lockScreenManager());
        destination->setSetupManager(KSShellServices::current().update().setupManager());
        destination->setNotificationCenterController(
            KSShellServices::current().notifications().notificationCenterController());
        destination->setQuietModeStateAggregator(quietMode);
        // Registered last, so the destination has its managers before the library can hand it a
        // request.
        library->registerDestination(destination);
    }
    // Lets the transitions under way end: each holds its view controllers until then.
    void TearDown() override { RunLoop::advance(2 * NCNotificationShortLookViewController::kTransitionDuration); }

    // Every call makes a new object, so two calls with one identifier stand for the same
    // notification and are matched by that identifier. The title repeats the identifier to show
    // whose text a banner displays.
    static NCNotificationRequestRef request(const std::string& identifier, bool sticky = false,
                                            std::set<std::string> destinations = {NCNotificationDestinationBanner}) {
        auto mutableRequest = KSNotificationsTestRequest(identifier, std::move(destinations));
        mutableRequest.content.title = identifier;
        // Sticky is the opposite of dismissing automatically: a sticky request asks for a banner
        // without timers.
        mutableRequest.options.dismissAutomatically = !sticky;
        return NCNotificationRequest::withMutableRequest(std::move(mutableRequest));
    }
    // Posts through the library; the banner comes up once its content is ready.
    void post(const NCNotificationRequestRef& r) {
        library->postNotificationWithRequest(r);
        RunLoop::runUntilIdle();
    }
    // Goes round the library and its holding of requests, so a modal banner can follow another at
    // once, without the 2 s wait.
    void presentModal(const NCNotificationRequestRef& r) {
        destination->presentModalBannerForNotificationRequest(r);
        RunLoop::runUntilIdle();
    }
    // Lets an animated dismissal (or presentation) end.
    static void finishTransition() { RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration); }
    // The identifier of the request whose banner is up, empty when none is.
    std::string shown() const {
        // A banner whose dismissal is still running counts as presented, so tests let the
        // transition end before they expect an empty string.
        const auto banner = destination->presentedBanner();
        return banner ? banner->notificationRequest()->notificationIdentifier() : std::string();
    }
    static void postShellEvent(std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); }

    std::shared_ptr<KSQuietModeStateAggregator> quietMode = KSQuietModeStateAggregator::make();
    std::shared_ptr<NCNotificationDispatcher> library = std::make_shared<NCNotificationDispatcher>(nullptr);
    std::shared_ptr<KSNotificationBannerDestination> destination = KSNotificationBannerDestination::make({});
};

} // namespace

TEST_F(KSNotificationBannerDestinationTests, BannersReplaceEachOtherAfterTwoSecondsAndGoAfterSix) {
    post(request("a"));
    EXPECT_EQ(shown(), "a");
    RunLoop::advance(0.5);
    post(request("b"));
    EXPECT_EQ(shown(), "a") << "held until the destination is ready again";
    // 0.5 + 1.6 = 2.1 s after the first banner came up, just beyond the 2 s at which it may be
    // replaced.
    RunLoop::advance(1.6);
    EXPECT_EQ(shown(), "b") << "replaced 2 s after the first came up";

    // The second banner came up at the 2 s mark and is 0.1 s old here. This takes it to 5.9 s, and
    // the next 0.2 s to 6.1 s, beyond its 6 s limit.
    RunLoop::advance(5.8);
    EXPECT_EQ(shown(), "b");
    RunLoop::advance(0.2);
    EXPECT_TRUE(destination->isDismissingBanner()) << "dismissed 6 s after it came up";
    finishTransition();
    EXPECT_EQ(shown(), "");
}

TEST_F(KSNotificationBannerDestinationTests, AfterAnEarlyDismissalTheDestinationIsReadyOneSecondLater) {
    post(request("a"));
    RunLoop::advance(1);
    // Takes the banner away 1 s after it came up, before its 2 s replace timer has made the
    // destination ready.
    postShellEvent(KSHomescreenIconsWillAppearNotification);
    finishTransition();
    EXPECT_EQ(shown(), "");
    post(request("b"));
    EXPECT_EQ(shown(), "") << "held: no readiness since the banner came up";
    // With the dismissal over, 0.9 s still leaves the request held, and 0.9 + 0.2 = 1.1 s lets it
    // through, on either side of the 1 s wait.
    RunLoop::advance(0.9);
    EXPECT_EQ(shown(), "");
    RunLoop::advance(0.2);
    EXPECT_EQ(shown(), "b");
}

TEST_F(KSNotificationBannerDestinationTests, ABannerComesUpInTheBannerWindowAboveTheBulletinWindow) {
    const auto window = destination->bannerWindow();
    EXPECT_EQ(window->_debugName(), "bannerPresentationWindow");
    // The window is there before any banner, but stays hidden until one comes up.
    EXPECT_TRUE(window->isHidden());
    post(request("a"));
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 50);
    EXPECT_EQ(destination->presentedBanner()->view()->window(), window);
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->window())
        << "the bulletin window is not needed";
    EXPECT_TRUE(KSShellServices::current().statusBar().appStatusBarManager()->isStatusBarHidden())
        << "while a banner is up";

    // Touches beside the banner reach the windows below.
    finishTransition();
    // The first point lies beside the banner and must find no view at all, or the window would
    // swallow touches meant for the application below. The second lies on the plate.
    EXPECT_EQ(window->hitTestWithEvent({200, 300}, nullptr), nullptr);
    EXPECT_NE(window->hitTestWithEvent({40, 40}, nullptr), nullptr);

    // One transition has passed since the banner came up. With 6.4 s more, its dismissal at 6 s
    // and the second transition have ended with 0.4 s to spare.
    RunLoop::advance(6.4);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(KSShellServices::current().statusBar().appStatusBarManager()->isStatusBarHidden());
}

// A banner floats over whatever is on screen: its plate is opaque, so icons
// behind it never show through its text.
TEST_F(KSNotificationBannerDestinationTests, ABannersPlateHidesWhatIsBehindIt) {
    post(request("a"));
    // The banner is let come to rest, so the colour is not read in the middle of its transition.
    finishTransition();
    ASSERT_NE(destination->presentedBanner(), nullptr);
    const auto colour = destination->presentedBanner()->view()->backgroundColor();
    // Alpha is read through this pointer in the next check, so the test stops here when no colour
    // is set.
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->alpha(), 1);
}

TEST_F(KSNotificationBannerDestinationTests, TheFrontApplicationsStatusBarIsForcedHiddenWhileABannerIsUp) {
    KSTestShell shell;
    const auto application = KSWorkspaceTestingApplications::startInFront(shell, "com.example.notes");
    ASSERT_EQ(KSWorkspaceForegroundPrimaryApplication(), application);
    // The scene's settings are read further down, so the test must not go on without a main scene.
    ASSERT_NE(application->scenes().mainScene(), nullptr);

    post(request("a"));
    // Hiding works at two places, the application's own status bar and a setting of its main
    // scene. Both have to be set and later undone.
    EXPECT_TRUE(application->statusBar().isStatusBarForceHidden());
    EXPECT_TRUE(application->scenes().mainScene()->settings()->forcedStatusBarForegroundTransparent());
    // The 6 s the banner stays plus the transition that takes it away; only then is the status bar
    // given back.
    RunLoop::advance(6 + NCNotificationShortLookViewController::kTransitionDuration);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(application->statusBar().isStatusBarForceHidden()) << "back once the banner has gone";
    EXPECT_FALSE(application->scenes().mainScene()->settings()->forcedStatusBarForegroundTransparent());
}

TEST_F(KSNotificationBannerDestinationTests, ABannerIsDrawnWithTheSharedMaterialsBesideTheTextEffectsWindow) {
    // No banner has been posted yet: making the fixture's destination was enough to bring the text
    // effects window into being.
    EXPECT_NE(TKTextEffectsWindow::sharedTextEffectsWindowIfExists(), nullptr) << "made with the banner window";
    post(request("a"));
    ASSERT_NE(destination->presentedBanner(), nullptr);
    const auto materials =
        KSShellServices::current().settings().prototypeController()->rootSettings()->notificationAndCCMaterialSettings();
    ASSERT_NE(materials, nullptr);
    // Compares the objects themselves: the banner has to use the settings object of the root
    // settings, not one with equal values.
    EXPECT_EQ(destination->presentedBanner()->materialSettings(), materials);
}

TEST_F(KSNotificationBannerDestinationTests, AnExpandedBannerStaysWithTheFrontApplicationInactiveUntilDismissed) {
    post(request("a"));
    finishTransition();
    const auto banner = destination->presentedBanner();
    ASSERT_NE(banner, nullptr);
    // Pulled down by the user.
    banner->touchesBeganWithEvent({std::make_shared<TKTouch>(Point{60, 40}, TKTouchType::Direct, 1)}, nullptr);
    // The touch ends at 90 after starting at 40. Those 50 points downwards make it a pull that
    // expands the banner, where a touch ending on the spot would be a tap.
    banner->touchesEndedWithEvent({std::make_shared<TKTouch>(Point{60, 90}, TKTouchType::Direct, 1)}, nullptr);
    finishTransition();
    EXPECT_TRUE(destination->isPresentingBannerInLongLook());
    EXPECT_EQ(banner->view()->frame().height(), NCNotificationShortLookViewController::kExpandedHeight);
    // While the banner is expanded the front application is kept inactive by this assertion, and
    // the banner window is the key window. Both must end with the banner.
    EXPECT_TRUE(destination->resignActiveAssertion()->isAcquired());
    EXPECT_TRUE(destination->bannerWindow()->isKeyWindow());

    // Far beyond the 2 s and 6 s timers, so a timer that expansion had failed to stop would show
    // up here.
    RunLoop::advance(20);
    EXPECT_EQ(shown(), "a") << "an expanded banner has no timers";
    destination->_dismissPresentedBannerAnimated(true);
    finishTransition();
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(destination->resignActiveAssertion()->isAcquired());
    EXPECT_TRUE(destination->bannerWindow()->isHidden());
    EXPECT_FALSE(KSShellServices::current().statusBar().appStatusBarManager()->isStatusBarHidden());
}

TEST_F(KSNotificationBannerDestinationTests, AHiddenPreviewExpandsOnlyOnceTheUserIsAuthenticated) {
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    auto mutableRequest = request("private")->mutableCopy();
    // Setting 1 hides the texts from a user who is not authenticated, so expanding has to ask for
    // an unlock first.
    mutableRequest.options.contentPreviewSetting = 1;
    post(NCNotificationRequest::withMutableRequest(std::move(mutableRequest)));
    finishTransition();
    const auto banner = destination->presentedBanner();
    ASSERT_NE(banner, nullptr);
    // Empty means the completion has not been called yet, which differs from having been called
    // with false.
    std::optional<bool> expanded;
    banner->presentLongLookAnimated(true, [&](bool finished) { expanded = finished; });
    finishTransition();
    EXPECT_FALSE(destination->isPresentingBannerInLongLook());
    // The unlock may still be waiting or may have been refused already, and both are accepted. A
    // waiting request must carry the destination's name and the notification source; after a
    // refusal the completion has heard false.
    if (const auto unlock = KSShellServices::current().lock().lockScreenManager()->pendingUnlockRequest()) {
        EXPECT_EQ(unlock->name(), "KSNotificationBannerDestination");
        EXPECT_EQ(unlock->source(), KSUnlockSource::Notification);
        EXPECT_EQ(unlock->intent(), 2);
    } else {
        EXPECT_EQ(expanded, false) << "a refused unlock leaves the short look";
        EXPECT_EQ(shown(), "private");
    }
}

TEST_F(KSNotificationBannerDestinationTests, TheRaiseGestureExpandsAnAudioMessageAndPlaysIt) {
    auto mutableRequest = request("voice")->mutableCopy();
    // The audio message is what makes the destination listen for the raise gesture while the short
    // look is up.
    mutableRequest.audioMessage = true;
    post(NCNotificationRequest::withMutableRequest(std::move(mutableRequest)));
    finishTransition();
    EXPECT_TRUE(KSShellServices::current().backlight().motionGestureController()->hasGestureManager())
        << "listening while it is up";
    destination->didReceiveRaiseGesture();
    finishTransition();
    const auto banner = destination->presentedBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isPlayingAudioMessage());
    EXPECT_TRUE(banner->hasAudioAccessoryView());
    EXPECT_TRUE(destination->isPresentingBannerInLongLook());
    EXPECT_FALSE(KSShellServices::current().backlight().motionGestureController()->hasGestureManager())
        << "no longer once expanded";
    // Longer than the 6 s an ordinary banner stays; the expanded banner must not vanish while its
    // message plays.
    RunLoop::advance(10);
    EXPECT_EQ(shown(), "voice");

    // An ordinary banner does not listen.
    destination->_dismissPresentedBannerAnimated(false);
    // More than the 1 s the destination waits after a dismissal, so the next post is not held
    // back.
    RunLoop::advance(1.5);
    post(request("plain"));
    finishTransition();
    ASSERT_EQ(shown(), "plain");
    EXPECT_FALSE(KSShellServices::current().backlight().motionGestureController()->hasGestureManager());
}

TEST_F(KSNotificationBannerDestinationTests, TheAssistantOnTheMainScreenTakesTheBannerAwayAndItsEndMakesItReady) {
    const auto assistant = KSShellServices::current().assistant().assistantController();
    post(request("a"));
    finishTransition();
    destination->assistantViewWillAppear(assistant, KSAssistantViewTypeCorvidScreen);
    EXPECT_EQ(shown(), "a") << "the car screen's assistant changes nothing";
    // Only the main screen's assistant takes the banner away, and it also keeps the destination
    // from becoming ready while it is there.
    destination->assistantViewWillAppear(assistant, KSAssistantViewTypeMainScreen);
    finishTransition();
    EXPECT_EQ(shown(), "");
    post(request("b"));
    EXPECT_EQ(shown(), "") << "held: the destination is not ready yet";
    // The assistant's going makes the destination ready at once: the held request comes up without
    // any time being added.
    destination->assistantViewDidDisappear(assistant, KSAssistantViewTypeMainScreen);
    RunLoop::runUntilIdle();
    EXPECT_EQ(shown(), "b");
}

TEST_F(KSNotificationBannerDestinationTests, ThePerformanceTestsBringATestBannerUpExpandItAndTakeItDown) {
    // The short look runs first and the long look second, on one destination, so the first round
    // has to leave nothing presented.
    for (const bool longLook : {false, true}) {
        SCOPED_TRACE(longLook ? "long look" : "short look");
        bool began = false;
        std::optional<bool> finished;
        std::function<void()> cleanUp;
        // The completion hands over a block that takes the test banner down. It is kept, so the
        // banner can be inspected before the block runs.
        const auto completion = [&](bool done, std::function<void()> block) {
            finished = done;
            cleanUp = std::move(block);
        };
        if (longLook) {
            KSNotificationBannerDestinationTestApi::runLongLookPresentationTestWithBeginBlockCompletion(
                *destination, [&] { began = true; }, completion);
        } else {
            KSNotificationBannerDestinationTestApi::runBannerPresentationTestWithBeginBlockCompletion(
                *destination, [&] { began = true; }, completion);
        }
        RunLoop::runUntilIdle();
        // Two transitions are allowed for, one to bring the banner up and one to expand it. The
        // short look needs only the first.
        finishTransition();
        finishTransition();
        EXPECT_TRUE(began);
        // An unset value fails here as well, so a completion that never came is told from a
        // finished run.
        ASSERT_EQ(finished, true);
        EXPECT_EQ(destination->isPresentingBannerInLongLook(), longLook);
        // Calling an empty function would throw, so the test stops first when no block was handed
        // over.
        ASSERT_TRUE(cleanUp);
        cleanUp();
        finishTransition();
        EXPECT_EQ(shown(), "");
        RunLoop::advance(1);
    }
}

TEST_F(KSNotificationBannerDestinationTests, AStickyBannerHoldsThePlaceUntilWithdrawnOrPressedAway) {
    post(request("sticky", true));
    // A sticky banner has no replace timer, so the destination refuses other requests for as long
    // as it is up.
    EXPECT_FALSE(destination->canReceiveNotificationRequest(request("other")));
    RunLoop::advance(10);
    EXPECT_EQ(shown(), "sticky") << "sticky banners have no timers";

    // Sent straight to the destination, so its own comparison of identifiers has to turn the
    // withdrawal down.
    destination->withdrawNotificationRequest(request("other"));
    EXPECT_EQ(shown(), "sticky") << "another request's withdrawal leaves it";
    // A newly made request with the same identifier is enough to withdraw the banner.
    library->withdrawNotificationWithRequest(request("sticky", true));
    finishTransition();
    EXPECT_EQ(shown(), "");

    // Just over the 1 s the destination waits after a dismissal, so the second sticky request is
    // not held.
    RunLoop::advance(1.1);
    post(request("sticky2", true));
    finishTransition();
    // True tells the caller that the press was used up by dismissing the banner.
    EXPECT_TRUE(destination->handleHomeButtonPress());
    finishTransition();
    EXPECT_EQ(shown(), "");
}

TEST_F(KSNotificationBannerDestinationTests, AnOrdinaryBannerOutlivesItsWithdrawalAndIgnoresTheHomeButton) {
    post(request("a"));
    library->withdrawNotificationWithRequest(request("a"));
    // False leaves the press to whoever handles it next. The banner dismisses itself by timer, so
    // neither the withdrawal nor the button touches it.
    EXPECT_FALSE(destination->handleHomeButtonPress());
    EXPECT_EQ(shown(), "a");
}

TEST_F(KSNotificationBannerDestinationTests, ModifyingThePresentedRequestUpdatesItsBanner) {
    post(request("a"));
    auto changed = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    changed.content.title = "changed";
    // Matched by identifier and applied to the banner that is up; no run loop turn is needed
    // before the new title can be read.
    library->modifyNotificationWithRequest(NCNotificationRequest::withMutableRequest(changed));
    EXPECT_EQ(destination->presentedBanner()->notificationRequest()->content().title, "changed");
}

TEST_F(KSNotificationBannerDestinationTests, RequestsThatMustNotAlertAreDroppedWithoutStallingTheQueue) {
    const auto server = TDBulletinServer::sharedInstance();
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    // A dropped request must leave the destination ready, or every later request would wait behind
    // it. The fields give the device state, the request and whether a banner is expected.
    struct Case {
        const char* name;
        bool quiet;
        bool overridesQuietMode;
        bool centreVisible;
        std::set<std::string> destinations;
        bool shown;
    };
    // An open notification center keeps a banner away only when the request is meant for the
    // center too. The last two cases differ in just that destination and get opposite results.
    const Case cases[] = {
        {"plain", false, false, false, {NCNotificationDestinationBanner}, true},
        {"quiet mode", true, false, false, {NCNotificationDestinationBanner}, false},
        {"overrides quiet mode", true, true, false, {NCNotificationDestinationBanner}, true},
        {"in the open centre",
         false,
         false,
         true,
         {NCNotificationDestinationBanner, NCNotificationDestinationNotificationCenter},
         false},
        {"centre open, not for it", false, false, true, {NCNotificationDestinationBanner}, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Set anew in each round, so no case inherits quiet mode or an open center from the one
        // before.
        server->setAlertBehaviorOverrideState(c.quiet ? 2 : 0);
        if (c.centreVisible) {
            notificationCenter->presentAnimatedCompletion(false, nullptr);
        } else {
            notificationCenter->dismissAnimated(false);
        }
        // Running numbers give each case an identifier of its own, so no request can be taken for
        // a change to an earlier one.
        auto mutableRequest = KSNotificationsTestRequest("r" + std::to_string(index++), c.destinations);
        mutableRequest.options.overridesQuietMode = c.overridesQuietMode;
        post(NCNotificationRequest::withMutableRequest(mutableRequest));
        EXPECT_EQ(!shown().empty(), c.shown) << c.name;
        // Long enough for a banner that was shown to run out its 6 s and be gone. For a dropped
        // request it shows that the destination is still ready.
        RunLoop::advance(7.1);
        EXPECT_TRUE(destination->isReadyToReceive()) << c.name;
    }
    server->setAlertBehaviorOverrideState(0);
    notificationCenter->dismissAnimated(false);
    presentModal(request("modal"));
    EXPECT_EQ(shown(), "modal");
    RunLoop::advance(10);
    EXPECT_EQ(shown(), "modal") << "a modal banner stays until dismissed";
}

TEST_F(KSNotificationBannerDestinationTests, WhileLockedOnlyLockScreenRequestsAreTakenAndUnlockingMakesItReady) {
    KSNotificationsTestLockUI();
    // While locked, a request must name the lock screen among its destinations; one meant only for
    // banners is refused.
    EXPECT_FALSE(destination->canReceiveNotificationRequest(request("banner only")));
    EXPECT_TRUE(destination->canReceiveNotificationRequest(
        request("both", false, {NCNotificationDestinationBanner, NCNotificationDestinationLockScreen})));

    presentModal(request("modal"));
    destination->_dismissPresentedBannerAnimated(true);
    // Five times the 1 s wait that follows a dismissal on an unlocked device, so a timer started
    // here would have fired.
    RunLoop::advance(5);
    EXPECT_FALSE(destination->isReadyToReceive()) << "a dismissal while locked does not re-arm the present timer";

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                  {});
    // Unlocking starts the wait that the dismissal did not: 1.1 s later its 1 s is over and the
    // destination is ready.
    RunLoop::advance(1.1);
    EXPECT_TRUE(destination->isReadyToReceive());
}

TEST_F(KSNotificationBannerDestinationTests, ShellEventsTakeBannersAway) {
    struct Case {
        std::string_view event;
        bool sticky;
        bool dismissed;
    };
    // The app switcher leaves a sticky banner alone, while locking takes even a sticky one away.
    const Case cases[] = {
        {KSAppWillBecomeForegroundNotification, false, true},
        {KSHomescreenIconsWillAppearNotification, false, true},
        {"KSUIAppSwitcherRevealedNotification", true, false},
        {KSLockScreenUIWillLockNotification, true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        const auto identifier = "r" + std::to_string(index++);
        // Presented as modal, since each case must have its banner at once and not wait for the
        // destination to be ready again.
        presentModal(request(identifier, c.sticky));
        finishTransition();
        postShellEvent(c.event);
        finishTransition();
        EXPECT_EQ(shown().empty(), c.dismissed) << c.event;
        // The app switcher case leaves its banner up; it is taken down here so that the next case
        // starts without one.
        destination->_dismissPresentedBannerAnimated(false);
    }
}

namespace {

// Hears what the destination tells the library, in order.
class DelegateSpy final : public NCNotificationDestinationDelegate {
public:
    // One entry per call in the order of arrival. Tests clear it after their setup, so that a
    // comparison covers only the step being checked.
    std::vector<std::string> calls;

    // Gives a null request a name of its own, so an entry can be written without reading through
    // the pointer.
    static std::string name(const NCNotificationRequestRef& r) { return r ? r->notificationIdentifier() : "(none)"; }
    // Readiness is left out of the list, so becoming ready between two steps does not disturb the
    // exact comparisons.
    void destinationDidBecomeReadyToReceiveNotifications(NCNotificationDestination&) override {}
    void destinationDidBecomeReadyToReceiveNotificationsPassingTest(
        NCNotificationDestination&, const std::function<bool(const NCNotificationRequestRef&)>&) override {}
    void destinationWillPresentNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef& r,
                                                   bool suppressAlerts) override {
        // The suffix keeps silent presentations apart from alerting ones in the same list.
        calls.push_back("will present " + name(r) + (suppressAlerts ? " silently" : ""));
    }
    void destinationDidPresentNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef& r) override {
        calls.push_back("did present " + name(r));
    }
    void destinationWillDismissNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef& r) override {
        calls.push_back("will dismiss " + name(r));
    }
    void destinationDidDismissNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef& r) override {
        calls.push_back("did dismiss " + name(r));
    }
    void destinationRequestsClearingNotificationRequest(NCNotificationDestination&,
                                                        const NCNotificationRequestRef& r) override {
        calls.push_back("clear " + name(r));
    }
    // Neither recorded nor answered: the callback is left uncalled, so an action that needs
    // permission gets no reply from the spy.
    void destinationRequestsPermissionToExecuteAction(NCNotificationDestination&, const NCNotificationActionRef&,
                                                      const NCNotificationRequestRef&, const Value&,
                                                      const std::function<void(bool)>&) override {}
    void destinationExecutesAction(NCNotificationDestination&, const NCNotificationActionRef& action,
                                   const NCNotificationRequestRef& r, const Value&,
                                   const std::function<void(bool)>&) override {
        // Only the action and its request are noted; the completion is not called.
        calls.push_back("execute " + action->identifier() + " " + name(r));
    }
};

// The identifier is what the spy writes into its "execute" entries, so that is all an action needs
// here.
NCNotificationActionRef namedAction(const std::string& identifier) {
    NCMutableNotificationAction action;
    action.identifier = identifier;
    return NCNotificationAction::withMutableAction(action);
}

// A touch on the banner's plate, at `y` on the screen.
std::shared_ptr<TKTouch> touchAt(double y) { return std::make_shared<TKTouch>(Point{60, y}, TKTouchType::Direct, 1); }

} // namespace

TEST_F(KSNotificationBannerDestinationTests, AReplacedBannerGoesOnceTheNewOneIsUpAndVanishesUnderIt) {
    const auto spy = std::make_shared<DelegateSpy>();
    destination->setDelegate(spy);
    presentModal(request("a"));
    finishTransition();
    const auto first = destination->presentedBanner();
    // Drops the entries of the first presentation, leaving only the replacement to be compared.
    spy->calls.clear();

    presentModal(request("b"));
    // At this point the new banner has only begun to come up. It is announced before the old one
    // is told to go, and silently, since it is modal.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"will present b silently", "will dismiss a"}));
    // The old banner stops taking touches as soon as the replacement starts, not when it has gone.
    EXPECT_FALSE(first->isInteractionEnabled());
    finishTransition();
    // The end of the old banner is reported before the new one counts as presented.
    EXPECT_EQ(spy->calls,
              (std::vector<std::string>{"will present b silently", "will dismiss a", "did dismiss a", "did present b"}));
    // The old banner is hidden but not removed: it is still the controller presenting the new one,
    // so taking it out by itself would break the chain.
    EXPECT_TRUE(first->view()->isHidden());
    EXPECT_EQ(destination->presentedBanner()->presentingViewController(), first);

    spy->calls.clear();
    destination->_dismissPresentedBannerAnimated(true);
    EXPECT_EQ(shown(), "b") << "until its dismissal has ended";
    finishTransition();
    // Only the top banner is reported. The hidden one under it had its dismissal reported when it
    // was replaced, and must not be reported twice.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"will dismiss b", "did dismiss b"}));
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(std::dynamic_pointer_cast<TKViewController>(destination->bannerWindow()->rootViewController())
                  ->presentedViewController(),
              nullptr)
        << "the banners under it went too";
}

TEST_F(KSNotificationBannerDestinationTests, ABannerAlertsAsItComesUpUnlessItIsModal) {
    struct Case {
        const char* name;
        bool modal;
        bool revealsAdditionalContent;
        const char* expected;
    };
    // Being modal silences a banner unless the request also asks to open expanded: r1 comes up
    // silently, while r2, just as modal, alerts.
    const Case cases[] = {
        {"ordinary", false, false, "will present r0"},
        {"modal", true, false, "will present r1 silently"},
        {"modal, opening expanded", true, true, "will present r2"},
        {"opening expanded without content extensions", false, true, "will present r3"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A new spy for each case, so the first entry in its list belongs to this case's
        // presentation.
        const auto spy = std::make_shared<DelegateSpy>();
        destination->setDelegate(spy);
        auto mutableRequest = KSNotificationsTestRequest("r" + std::to_string(index++), {NCNotificationDestinationBanner});
        mutableRequest.options.revealsAdditionalContentOnPresentation = c.revealsAdditionalContent;
        const auto r = NCNotificationRequest::withMutableRequest(mutableRequest);
        if (c.modal) {
            presentModal(r);
        } else {
            // Posting only queues the presentation; the banner comes up when the run loop turns.
            // In between, the destination must refuse others, or two would compete for the place.
            destination->postNotificationRequest(r);
            EXPECT_FALSE(destination->canReceiveNotificationRequest(request("other")))
                << c.name << ": refused while the presentation waits";
            RunLoop::runUntilIdle();
        }
        ASSERT_FALSE(spy->calls.empty()) << c.name;
        // Only the first entry is compared, because the list also goes on to record the
        // presentation's end.
        EXPECT_EQ(spy->calls.front(), c.expected) << c.name;
        // True for every modal banner, whether or not its request asks for it.
        EXPECT_EQ(destination->presentedBanner()->revealAdditionalContentOnPresentation(), c.modal || c.revealsAdditionalContent)
            << c.name;
        destination->_dismissPresentedBannerAnimated(false);
        // The banner goes without animation, so 1.1 s covers the 1 s wait and the next case can be
        // posted.
        RunLoop::advance(1.1);
    }
}

TEST_F(KSNotificationBannerDestinationTests, TouchingABannerHoldsItUntilTheUserLetsGo) {
    post(request("a"));
    RunLoop::advance(1);
    const auto banner = destination->presentedBanner();
    const auto touch = touchAt(40);
    banner->touchesBeganWithEvent({touch}, nullptr);
    EXPECT_TRUE(destination->isUserInteractionInProgress());
    // Long enough for both timers, had the touch not stopped them: the banner would be replaceable
    // at 2 s and gone at 6 s.
    RunLoop::advance(10);
    EXPECT_EQ(shown(), "a");
    EXPECT_FALSE(destination->isReadyToReceive()) << "the replace timer is stopped too";

    banner->touchesEndedWithEvent({touch}, nullptr);
    EXPECT_FALSE(destination->isUserInteractionInProgress());
    // Both timers start again from zero at the release and do not resume where they stopped.
    RunLoop::advance(2.1);
    EXPECT_TRUE(destination->isReadyToReceive()) << "replaceable 2 s after the release";
    // 2.1 + 3.8 = 5.9 s after the release the banner is still up; the 0.2 s that follows makes 6.1
    // s and starts its dismissal.
    RunLoop::advance(3.8);
    EXPECT_EQ(shown(), "a");
    RunLoop::advance(0.2);
    finishTransition();
    EXPECT_EQ(shown(), "") << "gone 6 s after the release";
}

TEST_F(KSNotificationBannerDestinationTests, ATapRunsTheDefaultActionAndAFlickSilencesAndDismisses) {
    const auto spy = std::make_shared<DelegateSpy>();
    destination->setDelegate(spy);
    auto mutableRequest = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    mutableRequest.defaultAction = namedAction("open");
    mutableRequest.silenceAction = namedAction("silence");
    // A modal banner has no timers, so only the gestures below can take it away.
    presentModal(NCNotificationRequest::withMutableRequest(mutableRequest));
    finishTransition();
    const auto banner = destination->presentedBanner();
    spy->calls.clear();

    // Began and ended at the same place, so it is a tap: the default action runs and the banner
    // stays up.
    const auto tap = touchAt(40);
    banner->touchesBeganWithEvent({tap}, nullptr);
    banner->touchesEndedWithEvent({tap}, nullptr);
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"execute open a"}));
    EXPECT_EQ(shown(), "a");

    spy->calls.clear();
    const auto flick = touchAt(70);
    banner->touchesBeganWithEvent({flick}, nullptr);
    // Moves the same touch up from 70 to 20. These 50 points make it a drag, and letting go then
    // dismisses the banner.
    flick->_moveTo({60, 20});
    banner->touchesMovedWithEvent({flick}, nullptr);
    EXPECT_TRUE(banner->isDragging());
    banner->touchesEndedWithEvent({flick}, nullptr);
    finishTransition();
    // The silence action goes out before the dismissal starts, while the banner is still there.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"execute silence a", "will dismiss a", "did dismiss a"}));
    EXPECT_EQ(shown(), "");
}

TEST_F(KSNotificationBannerDestinationTests, APrivateBannerShowsItsTextsOnlyToAnAuthenticatedUser) {
    struct Case {
        std::int64_t previewSetting;
        bool authenticated;
        bool hidden;
    };
    // Setting 0 shows the texts to anyone, 1 only to an authenticated user, and 2 hides them even
    // then.
    const Case cases[] = {{0, false, false}, {1, false, true}, {1, true, false}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.previewSetting << " authenticated " << c.authenticated);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(c.authenticated);
        auto mutableRequest = KSNotificationsTestRequest("private", {NCNotificationDestinationBanner});
        mutableRequest.content.title = "From Ana";
        mutableRequest.options.contentPreviewSetting = c.previewSetting;
        const auto r = NCNotificationRequest::withMutableRequest(mutableRequest);
        presentModal(r);
        const auto banner = destination->presentedBanner();
        // Both comparisons are made, so the banner has to show exactly one of the two contents and
        // not some mixture of them.
        EXPECT_EQ(banner->displayedContent() == NCNotificationHiddenPreviewContent(r), c.hidden);
        EXPECT_EQ(banner->displayedContent() == r->content(), !c.hidden);
        destination->_dismissPresentedBannerAnimated(false);
        RunLoop::advance(1);
    }

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    auto mutableRequest = KSNotificationsTestRequest("private", {NCNotificationDestinationBanner});
    mutableRequest.options.contentPreviewSetting = 1;
    presentModal(NCNotificationRequest::withMutableRequest(mutableRequest));
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    // The banner came up with its texts hidden. This event is what makes it look at the
    // authentication again while it is up.
    postShellEvent(KSAggregateLockStateDidChangeNotification);
    EXPECT_EQ(destination->presentedBanner()->displayedContent(), destination->presentedBanner()->notificationRequest()->content())
        << "the preview follows the authentication";
}

TEST_F(KSNotificationBannerDestinationTests, WithContentExtensionsARequestThatOpensExpandedComesUpOverTheBanner) {
    NCNotificationContentExtensions::setSupported(true);
    // Holds no object and is there for its deleter, which runs when the test is left, even by a
    // failed assertion. Without it the setting, shared by all, would reach later tests.
    const std::shared_ptr<void> restore(nullptr, [](void*) { NCNotificationContentExtensions::setSupported(false); });
    const auto spy = std::make_shared<DelegateSpy>();
    post(request("short"));
    finishTransition();
    // Set only after the short banner is up, so the list holds nothing but the expanding request's
    // calls.
    destination->setDelegate(spy);
    auto expanding = KSNotificationsTestRequest("long", {NCNotificationDestinationBanner});
    expanding.options.revealsAdditionalContentOnPresentation = true;
    const auto longRequest = NCNotificationRequest::withMutableRequest(expanding);
    EXPECT_TRUE(destination->canReceiveNotificationRequest(longRequest)) << "a banner at rest does not block it";

    destination->postNotificationRequest(longRequest);
    finishTransition();
    // With extensions supported, the expanded banner belongs to a separate long look destination
    // and not to this one.
    const auto expanded = destination->longLookDestination()->presentedBanner();
    ASSERT_TRUE(expanded);
    EXPECT_TRUE(expanded->revealAdditionalContentOnPresentation());
    EXPECT_EQ(expanded->presentingViewController(), destination->presentedBanner()) << "over the short look";
    EXPECT_TRUE(destination->isPresentingBannerInLongLook());
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"will present long", "did present long"}));
    // The expanded banner blocks other requests, but one with its own identifier is still taken.
    EXPECT_FALSE(destination->canReceiveNotificationRequest(request("other")));
    EXPECT_TRUE(destination->canReceiveNotificationRequest(longRequest)) << "the same request is taken again";

    spy->calls.clear();
    EXPECT_TRUE(destination->handleHomeButtonPress());
    finishTransition();
    // One press takes both banners away, yet only the expanded one is reported, and without a
    // "will dismiss" entry.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"did dismiss long"}));
    EXPECT_FALSE(destination->isPresentingBanner()) << "the short look under it went too";
    EXPECT_TRUE(destination->bannerWindow()->isHidden());
    EXPECT_TRUE(destination->isReadyToReceive());
}

TEST_F(KSNotificationBannerDestinationTests, AFirmPressExpandsTheBannerIntoItsExtensionsContentWhoseMarkAsReadClearsIt) {
    const auto spy = std::make_shared<DelegateSpy>();
    destination->setDelegate(spy);
    auto bulletin = std::make_shared<TDBulletin>();
    // The service and the class name together say which remote controller supplies the expanded
    // content; both point to the simulated one.
    bulletin->secondaryContentRemoteServiceBundleIdentifier =
        SimulatedMessagesAlertContentViewController::kServiceBundleIdentifier;
    bulletin->secondaryContentRemoteViewControllerClassName =
        SimulatedMessagesAlertContentViewController::kViewControllerClassName;
    auto mutableRequest = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    mutableRequest.content.title = "Bob";
    mutableRequest.content.message = "Back at six";
    // Gives a mistaken tap something to run: if the press counted as one, "execute open a" would
    // turn up in the list below.
    mutableRequest.defaultAction = namedAction("open");
    mutableRequest.bulletin = bulletin;
    presentModal(NCNotificationRequest::withMutableRequest(mutableRequest));
    finishTransition();
    const auto banner = destination->presentedBanner();
    ASSERT_TRUE(banner);
    spy->calls.clear();

    const auto events = TKEventDispatcher::sharedInstance();
    // Sent through the event dispatcher and not to the banner's touch methods, so the press takes
    // the path of a touch on the screen. The run loop turns between the steps.
    const auto touch = events->touchDown({60, 40}, TKScreen::mainScreen(), TKTouchType::Direct);
    RunLoop::runUntilIdle();
    events->touchPress(touch, 0.8);
    RunLoop::runUntilIdle();
    events->touchUp(touch);
    // Gives the expansion time to end before the banner's state is read.
    RunLoop::advance(1);
    EXPECT_TRUE(banner->hasCommittedToPresentingCustomContentProvidingViewController()) << "expanded";
    EXPECT_TRUE(spy->calls.empty()) << "the press is no tap";

    const auto content = destination->extensionContent();
    ASSERT_TRUE(content) << "the bulletin's extension was asked for its content";
    // What the content's Mark as Read asks of its host.
    TKViewController host;
    content->hostViewControllerDidRequestDismissalWithContext(
        host, Value{{"action", SimulatedMessagesAlertContentViewController::kMarkReadAction}});
    finishTransition();
    // The request is cleared first and the banner dismissed after it, so the entry for clearing
    // has to lead the list.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"clear a", "will dismiss a", "did dismiss a"}));
    EXPECT_FALSE(destination->isPresentingBanner());
}

namespace {

// The banner up, pulled down into its long look.
std::shared_ptr<NCNotificationShortLookViewController> expand(KSNotificationBannerDestination& destination) {
    const auto banner = destination.presentedBanner();
    // With no banner up this returns null without moving the clock; otherwise it returns once the
    // expansion has ended.
    if (banner) {
        banner->presentLongLookAnimated(true);
        RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    }
    return banner;
}

// Like the fixture's request, but with a thread identifier, by which requests count as one
// conversation.
NCNotificationRequestRef threadRequest(const std::string& identifier, const std::string& thread, bool sticky = false) {
    auto mutableRequest = KSNotificationsTestRequest(identifier, {NCNotificationDestinationBanner});
    mutableRequest.content.title = identifier;
    mutableRequest.threadIdentifier = thread;
    mutableRequest.options.dismissAutomatically = !sticky;
    return NCNotificationRequest::withMutableRequest(std::move(mutableRequest));
}

} // namespace

TEST_F(KSNotificationBannerDestinationTests, AnExpandedBannerTakesTheNextRequestInRatherThanBeingReplaced) {
    post(request("a"));
    finishTransition();
    const auto banner = expand(*destination);
    ASSERT_TRUE(destination->isPresentingBannerInLongLook());

    ASSERT_TRUE(destination->canReceiveNotificationRequest(request("b")));
    // Posted straight to the destination, so the library's holding plays no part and the expanded
    // banner itself decides what to do.
    destination->postNotificationRequest(request("b"));
    RunLoop::runUntilIdle();
    finishTransition();
    EXPECT_EQ(destination->presentedBanner(), banner) << "no new banner over the expanded one";
    EXPECT_TRUE(destination->isPresentingBannerInLongLook());
    // The banner keeps the request it was opened for, and withdrawals and dismissals still concern
    // "a". The newer one is stored beside it and supplies only the text.
    EXPECT_EQ(banner->notificationRequest()->notificationIdentifier(), "a") << "its own request stays";
    ASSERT_TRUE(banner->lastReceivedNotificationRequest());
    EXPECT_EQ(banner->lastReceivedNotificationRequest()->notificationIdentifier(), "b");
    EXPECT_EQ(banner->displayedContent().title, "b") << "the plate shows the newest message";
}

TEST_F(KSNotificationBannerDestinationTests, AnExpandedBannerOutlivesItsWithdrawalButGoesForTheHomeButtonOrACriticalRequest) {
    struct Case {
        const char* name;
        bool sticky;
        // Returns whether a home button press was used up; the steps that are no press return
        // false.
        std::function<bool(KSNotificationBannerDestination&)> act;
        bool dismissed;
        bool pressUsed;
    };
    const std::vector<Case> cases = {
        {"sticky, withdrawn", true,
         [](KSNotificationBannerDestination& d) {
             // The same withdrawal takes a sticky banner away in its short look. Once expanded,
             // the banner stays.
             d.withdrawNotificationRequest(request("a", true));
             return false;
         },
         false, false},
        {"ordinary, home button", false, [](KSNotificationBannerDestination& d) { return d.handleHomeButtonPress(); },
         true, true},
        {"ordinary, critical request", false,
         [](KSNotificationBannerDestination& d) {
             // Only prepares for the critical request and posts nothing, so no banner is expected
             // afterwards.
             d.prepareDestinationToReceiveCriticalNotificationRequest(request("critical"));
             return false;
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        post(request("a", c.sticky));
        finishTransition();
        expand(*destination);
        ASSERT_TRUE(destination->isPresentingBannerInLongLook());
        EXPECT_EQ(c.act(*destination), c.pressUsed);
        finishTransition();
        EXPECT_EQ(destination->isPresentingBanner(), !c.dismissed);
        // The withdrawal case leaves its banner up; this takes it down before the next case posts.
        destination->_dismissPresentedBannerAnimated(false);
        finishTransition();
        // Waits out the delay before the destination is ready again, with 0.1 s to spare, or the
        // next post would be held.
        RunLoop::advance(KSNotificationBannerDestination::kPresentDelay + 0.1);
    }
}

TEST_F(KSNotificationBannerDestinationTests, WithContentExtensionsAnExpandedBannerIsReadyOnlyForItsOwnConversation) {
    NCNotificationContentExtensions::setSupported(true);
    const std::shared_ptr<void> restore(nullptr, [](void*) { NCNotificationContentExtensions::setSupported(false); });
    post(threadRequest("a", "bob"));
    finishTransition();
    // Both requests arrive while the first banner is younger than 2 s, so the library holds them.
    post(threadRequest("b", "bob"));
    post(threadRequest("c", "carol"));
    ASSERT_EQ(shown(), "a") << "both held: not ready yet";

    // Expanding makes the destination ready only for requests of the banner's own thread. The
    // library then hands over "b" and goes on holding "c".
    const auto banner = expand(*destination);
    RunLoop::runUntilIdle();
    EXPECT_EQ(shown(), "a");
    ASSERT_TRUE(banner->lastReceivedNotificationRequest()) << "the same conversation's request comes in";
    EXPECT_EQ(banner->lastReceivedNotificationRequest()->notificationIdentifier(), "b");

    destination->_dismissPresentedBannerAnimated(true);
    finishTransition();
    // The ordinary wait after a dismissal. When it ends the destination is ready for any thread,
    // and the held request comes up without being posted again.
    RunLoop::advance(KSNotificationBannerDestination::kPresentDelay + 0.1);
    EXPECT_EQ(shown(), "c") << "the other conversation's request waited for the expanded banner to go";
}
