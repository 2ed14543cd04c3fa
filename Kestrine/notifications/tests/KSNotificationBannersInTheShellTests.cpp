/*
 * Drives notification banners end to end inside a booted test shell. Each test boots its own
 * KSTestShell first, then reaches the services through it or through KSShellServices::current().
 * Notifications enter by two roads: bulletins published to the bulletin server, which pass through
 * the source and dispatcher, and requests posted straight to the banner destination. Animations
 * and timeouts move on when a test advances the run loop, so most checks follow an advance long
 * enough for the change they look for. Results are read from the destinations' state, the screen's
 * pixels, the touch injector and the frontmost application.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationBannerWindow.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "notifications/KSNotificationLongLookBannerDestination.h"

#include "notifications/tests/KSNotificationsTesting.h"
#include "testsupport/KSTestLaunch.h"

#include "alerts/KSMainAlertManager.h"
#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "cover/KSFoyerViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "search/KSIsolationTankController.h"
#include "search/KSIsolationTankWindow.h"
#include "search/KSMultiplexedHostView.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKPixelSurface.h"
#include "rearward/RWSTouchInjector.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKTouch.h"
#include "usernotifications/NCBulletinNotificationSource.h"
#include "usernotifications/NCNotificationContentExtensions.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationShortLookViewController.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

namespace {

// The colour of the screen just inside the banner's plate.
TKPixel bannerPlacePixel() {
    // A scale of 1 makes one pixel per point, so (20, 20) here is the same place that touches and
    // frames would call (20, 20). With no surface a default pixel comes back in place of a null
    // dereference.
    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    return surface ? surface->pixelBuffer().pixelAt(20, 20) : TKPixel{};
}

// Near-white counts as plate: 236 in all three channels passes, while 235 in any one of them
// fails. Alpha is not looked at.
bool isBannerPlate(const TKPixel& pixel) { return pixel.red > 235 && pixel.green > 235 && pixel.blue > 235; }

// A finger pulls the banner down into its long look.
void pullIntoLongLook(NCNotificationShortLookViewController& banner) {
    // The touches go straight to the controller, with no hit testing on the way. The finger lands
    // at y 40 and lifts at y 90, a pull of 50 points straight down, with no move event between.
    banner.touchesBeganWithEvent({std::make_shared<TKTouch>(Point{60, 40}, TKTouchType::Direct, 1)}, nullptr);
    banner.touchesEndedWithEvent({std::make_shared<TKTouch>(Point{60, 90}, TKTouchType::Direct, 1)}, nullptr);
    // The expansion has run its course when this returns, so callers can check for the long look
    // at once.
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
}

} // namespace

// Follows one bulletin through its life: up as a banner, gone by itself, then listed in the
// notification centre, where a finger can reach it through the sheet.
TEST(KSNotificationBannersInTheShell, APostedBulletinShowsAsABannerOnTheHomeScreenThenInTheCentre) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    // The lock-state change is announced by hand and its observers get 1.1 s to act. The banner
    // destination has to be enabled before anything is published, which the assertion below makes
    // sure of.
    NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification));
    RunLoop::advance(1.1);
    const auto banners = application->notificationDispatcher()->bannerDestination();
    ASSERT_TRUE(application->notificationDispatcher()->dispatcher()->isDestinationEnabled(banners));
    // Taken before the bulletin goes out, so the same spot can be compared once the banner has
    // come and gone.
    const TKPixel before = bannerPlacePixel();

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "lunch";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    bulletin->message = "At one, by the river";
    // Publishing to the server, not to the destination, puts the whole road from bulletin to
    // banner under test. The bulletin's fields are filled in before this.
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);

    ASSERT_TRUE(banners->isPresentingBanner());
    EXPECT_FALSE(banners->bannerWindow()->isHidden());
    const TKPixel shown = bannerPlacePixel();
    EXPECT_TRUE(isBannerPlate(shown)) << shown.description() << " over " << before.description();

    // The two advances bracket the timeout, counted from the end of the transition: the banner is
    // still up at 5.5 s and gone at 6.0 s. A timeout of 5 s would fail the first check and one of
    // 7 s the second.
    RunLoop::advance(5.5);
    EXPECT_TRUE(banners->isPresentingBanner());
    RunLoop::advance(0.5);
    EXPECT_FALSE(banners->isPresentingBanner()) << "gone 6 s after it came up";
    // The state alone could say the banner is gone while its plate is still drawn; the pixel shows
    // that the screen is back as it was.
    EXPECT_EQ(bannerPlacePixel(), before);

    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimated(true);
    RunLoop::advance(1);
    EXPECT_EQ(notificationCenter->presentedState(), 2);
    EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->window()->isKeyWindow());
    // The centre lists the notification.
    const auto list = application->notificationDispatcher()->notificationCenterDestination()->notificationListViewController();
    // Has to stop the test on failure, since the next line indexes the first request.
    ASSERT_EQ(list->visibleNotificationRequests().size(), 1u);
    EXPECT_EQ(list->displayedContentForNotificationRequest(list->visibleNotificationRequests()[0]).title, "Lunch?");
    // It lives with the shared search content in its isolation tank, which
    // the sheet in the bulletin window shows.
    const auto tank = std::dynamic_pointer_cast<KSIsolationTankWindow>(list->view()->window());
    // The cast gives null when the list sits in any other kind of window, and the tank is
    // dereferenced next.
    ASSERT_TRUE(tank);
    const auto tankController = tank->isolationTankController();
    EXPECT_EQ(tankController->hostWindowForActiveRequester(),
              KSShellServices::current().banners().bulletinWindowController()->window());
    // A finger on the sheet over the list reaches the list in the tank.
    ASSERT_TRUE(tankController->isSharingTouchesWithIsolatedView());
    const auto listView = list->view();
    const Rect listBounds = listView->bounds();
    // The middle of the list, in the coordinates of the tank's own window.
    const Point inTank = listView->convertPointToView({listBounds.midX(), listBounds.midY()}, nullptr);
    const auto hostView = notificationCenter->viewController()->notificationCenterWithSearchViewController()
                              ->multiplexedHostingView();
    // The host view shows the tank, so a point in the tank is read as a point in the host view and
    // carried from there to its window and the screen. If the middle of the list were at (187,
    // 300) in the tank and the host view began 20 points down its window, the finger would land at
    // (187, 320) in that window.
    const Point onScreen = hostView->window()->convertPointToScreen(hostView->convertPointToView(inTank, nullptr));
    const auto fingers = RWSTouchInjector::sharedInstance();
    const auto finger = fingers->touchDown(onScreen);
    ASSERT_TRUE(finger);
    const auto touch = fingers->touchForFinger(*finger);
    // The finger came down where the bulletin window's sheet is, yet the touch has to belong to
    // the tank's window, and below to a view inside the list.
    EXPECT_EQ(touch->window(), tank);
    EXPECT_TRUE(touch->view() && touch->view()->isDescendantOfView(listView));
    // The finger is lifted before the centre is dismissed, so no touch is left in progress during
    // the dismissal.
    fingers->touchUp(*finger);
    notificationCenter->dismissAnimated(true);
    RunLoop::advance(1);
    EXPECT_FALSE(notificationCenter->isVisible());
}

// Watches the cover's idle timer as a witness: it changes when the banner expands and returns to
// its first value when the banner has gone.
TEST(KSNotificationBannersInTheShell, TheCoverTakesTheBannersBehaviourOnlyWhileItsBannerIsExpanded) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    const auto application = shell.application();
    const auto banners = application->notificationDispatcher()->bannerDestination();
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    const auto cover = lockScreen->foyerViewController();
    ASSERT_TRUE(cover);
    // Locking comes before the screen is lit, so that the cover is what the lit screen shows. The
    // assertion after the advance confirms that it takes part.
    lockScreen->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    RunLoop::advance(1);
    ASSERT_TRUE(cover->isActiveParticipant());
    // A lambda, not a stored value, because the active behaviour has to be asked for again at
    // every check; a copy taken now would never show the banner's influence.
    const auto idleTimerDuration = [&] { return cover->activeBehavior()->idleTimerDuration(); };
    const KSFoyerIdleTimerDuration before = idleTimerDuration();
    // The rest of the test tells the two states apart by this value. Had the cover begun at
    // UserAction, the long look would change nothing that could be seen.
    ASSERT_LT(before, KSFoyerIdleTimerDuration::UserAction);
    EXPECT_EQ(banners->participantState(), KSFoyerParticipantState::Inactive);

    // A request for the lock screen too, so a banner may come up while locked.
    auto request = KSNotificationsTestRequest(
        "call back", {NCNotificationDestinationBanner, NCNotificationDestinationLockScreen});
    request.options.dismissAutomatically = true;
    // Posted directly to the banner destination, past the dispatcher. The mutable request is moved
    // from here, so it must not be used afterwards.
    banners->postNotificationRequest(NCNotificationRequest::withMutableRequest(std::move(request)));
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    const auto banner = banners->presentedBanner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(idleTimerDuration(), before) << "a short look leaves the cover as it was";

    // Pulled down by the user into its long look.
    pullIntoLongLook(*banner);
    ASSERT_TRUE(banners->isPresentingBannerInLongLook());
    EXPECT_EQ(banners->participantState(), KSFoyerParticipantState::Active);
    EXPECT_EQ(idleTimerDuration(), KSFoyerIdleTimerDuration::UserAction)
        << "the cover heard of the long look";

    // The dismissal is animated, so the checks wait one transition before they expect the cover's
    // own duration back.
    banners->_dismissPresentedBannerAnimated(true);
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    EXPECT_FALSE(banners->isPresentingBanner());
    EXPECT_EQ(idleTimerDuration(), before) << "and of its end";
}

// The main workspace reaches the banners' window only while a banner shows in
// its long look and is not going away: an alert coming up then hosts it.
TEST(KSNotificationBannersInTheShell, TheWorkspaceReachesTheBannersWindowOnlyInTheLongLook) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto banners = shell.application()->notificationDispatcher()->bannerDestination();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    ASSERT_TRUE(workspace);
    const auto& notifications = workspace->providers().notifications;
    ASSERT_TRUE(notifications);
    // The starting point: with no banner at all the provider has no window to give.
    EXPECT_FALSE(notifications->longLookBannerWindow());

    auto request = KSNotificationsTestRequest("call back", {NCNotificationDestinationBanner});
    banners->postNotificationRequest(NCNotificationRequest::withMutableRequest(std::move(request)));
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    const auto banner = banners->presentedBanner();
    ASSERT_TRUE(banner);
    EXPECT_FALSE(notifications->longLookBannerWindow()) << "a short look";

    pullIntoLongLook(*banner);
    ASSERT_TRUE(banners->isPresentingBannerInLongLook());
    // The very window the banners use, not merely some window, because an alert is to host it.
    EXPECT_EQ(notifications->longLookBannerWindow(), banners->bannerWindow());

    banners->_dismissPresentedBannerAnimated(true);
    // Checked with no advance after the dismissal began. The window is withheld from the first
    // moment of going away, while the banner's animation has yet to run.
    EXPECT_FALSE(notifications->longLookBannerWindow()) << "going away";
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    // Still none once the animation is over, so the window does not come back at its end.
    EXPECT_FALSE(notifications->longLookBannerWindow());
}

// A request that opens expanded shows as the long-look part's banner. While an
// alert that came up over it hosts the banner window, the home button is the
// alert's and leaves the banner; once the alert has gone the press takes it away.
TEST(KSNotificationBannersInTheShell, TheHomeButtonLeavesAnExpandedBannerThatAnAlertHosts) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    NCNotificationContentExtensions::setSupported(true);
    // Support is a static switch that outlives the test. A shared_ptr runs its deleter even when
    // it holds null (a unique_ptr would not), so the switch is turned off on every way out,
    // including the early return of a failed ASSERT. It sets false and not a remembered value, so
    // the switch is taken to be off on entry.
    const std::shared_ptr<void> restore(nullptr, [](void*) { NCNotificationContentExtensions::setSupported(false); });
    const auto banners = shell.application()->notificationDispatcher()->bannerDestination();
    const auto alerts = KSShellServices::current().workspace().mainWorkspace()->alertManager<KSMainAlertManager>();
    ASSERT_TRUE(alerts);
    auto request = KSNotificationsTestRequest("call back", {NCNotificationDestinationBanner});
    // Set before the request is made immutable and posted; no finger is needed to expand this
    // banner.
    request.options.revealsAdditionalContentOnPresentation = true;
    banners->postNotificationRequest(NCNotificationRequest::withMutableRequest(std::move(request)));
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    ASSERT_TRUE(banners->longLookDestination()->isPresentingBanner());

    const auto alert = std::make_shared<KSTestAlert>("alert");
    // The alert has to come up after the expanded banner, since what is tested is an alert that
    // finds the banner window there to host.
    alerts->activate(alert);
    RunLoop::advance(0.5);
    ASSERT_EQ(alerts->activeAlert(), alert);
    const auto wrappers = alerts->hostedAccessoryWrappersForAlert(alert);
    // Exactly one hosted window is expected, and calling front() on an empty list would be
    // undefined.
    ASSERT_EQ(wrappers.size(), 1u);
    // The cast brings the banner window to its base type, so that both sides compare as pointers
    // to TKWindow.
    ASSERT_EQ(wrappers.front()->windowHostWrapper()->window(), std::static_pointer_cast<TKWindow>(banners->bannerWindow()));
    EXPECT_FALSE(banners->handleHomeButtonPress()) << "the alert has the press";
    // A whole transition is let pass before looking again. A dismissal begun by the press would be
    // finished by now and could not be missed.
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    EXPECT_TRUE(banners->longLookDestination()->isPresentingBanner());

    alerts->deactivate(alert);
    RunLoop::advance(0.5);
    ASSERT_FALSE(alerts->activeAlert());
    // The same call as before, now answered with true: with the alert gone, the banners take the
    // press themselves.
    EXPECT_TRUE(banners->handleHomeButtonPress());
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    EXPECT_FALSE(banners->isPresentingBanner());
}

// The application in front holds back the banners (and so the alerts) that
// it asks to: of its own section while it is active, or in one of the
// contexts it is in, for the section or its parent.
TEST(KSNotificationBannersInTheShell, TheApplicationInFrontHoldsBackTheBannersItAsksTo) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification));
    RunLoop::advance(1.1);
    const auto front = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.messages");
    ASSERT_TRUE(front);
    ASSERT_TRUE(KSTestLaunch(front));
    RunLoop::advance(3);
    // Everything below depends on this application being in front, as its section and contexts
    // decide what is held back.
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), front);
    // Contexts are kept by section: the application in front is now in "thread-7" of
    // com.example.chat, a section other than its own.
    front->setAlertSuppressionContextsBySectionIdentifier({{"com.example.chat", {"thread-7"}}});
    const auto banners = application->notificationDispatcher()->bannerDestination();

    struct Case {
        const char* name;
        std::string section;
        std::string parent;
        // Becomes the bulletin's wish to be quiet while its own section's application is active.
        bool whenActive;
        // The bulletin's contexts. One in common with those the front application has for the
        // section, or for its parent, is enough to hold the banner back.
        std::set<std::string> contexts;
        bool suppressed;
    };
    // The last case shows the way through the parent: com.example.chat.group has no entry in the
    // front application's contexts, but its parent com.example.chat has one with "thread-7", so it
    // is held back. In the case before it the section matches, but "thread-8" is not in the set,
    // so the banner shows.
    const std::vector<Case> cases = {
        {"its own section, held back while active", "com.orvane.messages", "", true, {}, true},
        {"its own section, not asked", "com.orvane.messages", "", false, {}, false},
        {"another section asking while its own is active", "com.example.mail", "", true, {}, false},
        {"a context it is in", "com.example.chat", "", false, {"thread-7"}, true},
        {"a context it is not in", "com.example.chat", "", false, {"thread-8"}, false},
        {"a context through the parent section", "com.example.chat.group", "com.example.chat", false, {"thread-7"}, true},
    };
    int posted = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto bulletin = std::make_shared<TDBulletin>();
        // Counts up from "held-1" to "held-6", so no two cases share a bulletin.
        bulletin->bulletinID = "held-" + std::to_string(++posted);
        bulletin->sectionID = test.section;
        bulletin->parentSectionID = test.parent;
        bulletin->title = test.name;
        bulletin->suppressesAlertsWhenAppIsActive = test.whenActive;
        bulletin->alertSuppressionContexts = test.contexts;
        // The decision is first asked for directly, on a request made from the bulletin, and then
        // seen in practice by publishing the same bulletin. A failure in just one of the two tells
        // whether the rule or its use is at fault.
        EXPECT_EQ(ks_shouldSuppressAlert(*NCBulletinNotificationSource::notificationRequestForBulletin(bulletin)),
                  test.suppressed);
        TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
        RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
        EXPECT_EQ(banners->isPresentingBanner(), !test.suppressed);
        // A shown banner goes after its 6 s.
        RunLoop::advance(7);
        // Stops the whole test, not just this case: a banner left up would be taken for the next
        // case's.
        ASSERT_FALSE(banners->isPresentingBanner());
    }
}

// A tap on a notification carries out its bulletin's default action: the
// application it opens comes to the front; from the locked cover only once
// the passcode has been given.
TEST(KSNotificationBannersInTheShell, ATappedNotificationOpensItsApplication) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true).withPasscode("1234").withoutUnlocking()));
    // The shell was booted without unlocking, so the first half, on the home screen, has to unlock
    // it here.
    shell.turnOnScreenAndUnlock();
    RunLoop::advance(2);
    const auto messages = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.messages");
    ASSERT_TRUE(messages);
    // Were it already in front, the tap could not be shown to have opened it.
    ASSERT_NE(KSWorkspaceFrontmostApplication(), messages);

    shell.perform("post bulletin com.orvane.messages Ana \"Lunch at noon?\"");
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    const auto banners = shell.application()->notificationDispatcher()->bannerDestination();
    ASSERT_TRUE(banners->isPresentingBanner());
    shell.perform("touch 187 40");
    // Read before the run loop moves on, while the launch is still under way. It shows that the
    // launch came from the notification and not from some other road to the same application.
    EXPECT_EQ(KSTestRunningLaunch(),
              (KSLaunchIntent{.bundleIdentifier = "com.orvane.messages", .source = KSLaunchSource::Notification}));
    RunLoop::advance(3);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), messages) << "the banner's tap opened it";

    // Going home first takes the application out of front. Otherwise the last check could pass
    // after the unlock with nothing having been opened.
    shell.perform("press home");
    RunLoop::advance(2);
    shell.perform("press lock");
    RunLoop::advance(2);
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    ASSERT_TRUE(lockScreen->isUILocked());
    shell.perform("post bulletin com.orvane.messages Ben \"Call me\"");
    RunLoop::advance(3);
    const auto cover = lockScreen->foyerViewController();
    ASSERT_TRUE(cover);
    // No passcode view is up yet, so the one seen after the tap is the tap's doing.
    ASSERT_FALSE(cover->isPasscodeLockVisible());
    shell.perform("touch 187 200");
    RunLoop::advance(1);
    // The tap alone must not unlock; it brings up the passcode view and the opening waits.
    EXPECT_TRUE(lockScreen->isUILocked());
    EXPECT_TRUE(cover->isPasscodeLockVisible()) << "the cover's row asks for the passcode first";
    // The passcode given at boot. Entering it finishes both the unlock and the opening that the
    // tap asked for, with no second tap.
    shell.typePasscode("1234");
    RunLoop::advance(3);
    EXPECT_FALSE(lockScreen->isUILocked());
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), messages);
}

// An action with a URL opens the application that handles the URL, not
// the bulletin's own.
TEST(KSNotificationBannersInTheShell, ATappedNotificationOpensTheApplicationOfItsURL) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification));
    RunLoop::advance(2);
    const auto messages = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.messages");
    ASSERT_TRUE(messages);

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "thread";
    // The section and the URL name different applications on purpose, so the one that comes to the
    // front tells which of them decided.
    bulletin->sectionID = "com.example.weatherly";
    bulletin->title = "Ana";
    TDBulletinAction open;
    open.launchURL = "search://com.orvane.messages";
    open.canBypassPinLock = true;
    // The action is complete before it is handed to the bulletin, and the bulletin before it is
    // published.
    bulletin->defaultAction = open;
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    ASSERT_TRUE(shell.application()->notificationDispatcher()->bannerDestination()->isPresentingBanner());
    shell.perform("touch 187 40");
    RunLoop::advance(3);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), messages);
    // The URL came with the launch, for the application to open.
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(messages->bundleIdentifier());
    // Both the scene and its client are needed by the next line.
    ASSERT_TRUE(scene && scene->client());
    // Comparing the whole list also catches a URL delivered twice or along with another.
    EXPECT_EQ(scene->client()->openedURLs(), std::vector<std::string>{"search://com.orvane.messages"});
}

// A picture of the sender's icon for each notification came to 65 KB apiece
// (the icon model keeps none of that size): they share one now.
TEST(KSNotificationBannersInTheShell, TheNotificationsOfASectionShowOnePictureOfItsIcon) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    // Two bulletins of one section with identifiers of their own, so that two requests are listed
    // and not one.
    for (const char* identifier : {"lunch", "dinner"}) {
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->bulletinID = identifier;
        bulletin->sectionID = "com.orvane.messages";
        bulletin->title = identifier;
        TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    }
    const auto list =
        shell.application()->notificationDispatcher()->notificationCenterDestination()->notificationListViewController();
    // No run loop advance comes before this: both requests have to be in the list as soon as
    // publishing returns.
    ASSERT_EQ(list->notificationRequests().size(), 2u);
    const auto& icon = list->notificationRequests()[0]->content().icon;
    // Without this, two missing icons would compare equal below and the test would pass with no
    // picture at all.
    ASSERT_TRUE(icon);
    EXPECT_EQ(list->notificationRequests()[1]->content().icon, icon);
}
