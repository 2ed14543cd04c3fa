/*
 * Drives the cover inside a booted test shell and checks what the lock screen, its pages and the
 * authentication make of it. The fixture boots, enables the finger sensor and locks, so its tests
 * begin with the cover as the active alert; they then inject touches, report sensor events or call
 * the cover directly. The tests behind the fixture boot a shell of their own and lock it by the
 * button, then follow notifications onto the cover's list. Deliveries and animations need the run
 * loop, so time is advanced between a step and the checks that depend on its end.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerTodayViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "base/KSDefaults.h"
#include "base/KSPagedScrollView.h"
#include "core/Kestrine.h"
#include "cover/KSFoyerViewControllerTestApi.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSAccessibilityTesselUnlockTrigger.h"
#include "lock/KSHomeButtonPressSpeedTesselUnlockTrigger.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "settings/KSNotificationAndCCMaterialSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "motion/CMGestureManager.h"
#include "praxwarden/PWProfileConnection.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSTouchInjector.h"
#include "rearward/RWSUserEventTimer.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "usernotifications/NCNotificationPriorityListViewController.h"
#include "usernotifications/NCNotificationRequest.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr const char* kPasscode = "1357";

// The launched shell of a phone, locked with the cover as its lock screen.
class KSFoyerInTheShellTests : public testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can use manager
    // and cover without checking them again.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        application = shell.application();
        // The passcode and the finger capability are in place before the lock, so the lock screen
        // comes up with both in force.
        KSUserAuthenticationController::sharedInstance()->setPasscode(kPasscode);
        KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(true);
        manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        // The cover was fetched before locking; comparing it here shows that locking presents that
        // same controller and not a new one.
        ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
    }

    // Null while the main page has no content controller, so a test asserts the result before
    // using it.
    std::shared_ptr<NCNotificationPriorityListViewController> list() const {
        const auto content = cover->pages().mainPageViewController()->contentViewController();
        return content ? content->notificationListViewController()->listViewController() : nullptr;
    }

    // A finger moves sideways across the screen, as a person pages the cover.
    static void drag(double fromX, double toX) {
        // The height stays at 300, which makes the drag purely horizontal; a fromX greater than
        // toX is a swipe to the left. A failed assertion leaves only this function: the test is
        // marked as failed, but its next lines still run.
        ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({fromX, 300}, {toX, 300}, 0.3, 18));
        // Gives the paging time to settle, since the tests read the last settled page right after
        // a drag.
        RunLoop::advance(1);
    }

    // Declared first and therefore destroyed last, after the pointers below have let go of the
    // shell's objects.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
};

// Activating the item turns it into a notification request, filed under a section that ends in the
// item's class name. Deactivating the item must withdraw that request again.
TEST_F(KSFoyerInTheShellTests, AnAlertItemWhileLockedShowsInTheCoversNotificationList) {
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    const auto item = std::make_shared<KSDiskSpaceAlertItem>();
    alertItems->activateAlertItem(item);
    RunLoop::advance(1);
    ASSERT_TRUE(list());
    const auto& requests = list()->requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const NCNotificationRequestRef& request) {
        return request->sectionIdentifier() == "com.orvane.kestrine.KSDiskSpaceAlertItem";
    }));

    alertItems->deactivateAlertItem(item);
    RunLoop::advance(1);
    // An empty list also shows that the item's request was the only one there.
    EXPECT_TRUE(list()->requests().empty());
}

TEST_F(KSFoyerInTheShellTests, TheCoverIdleTimerRunsWhileTheCoverShowsAndStopsWithTheScreen) {
    const auto publisher = cover->idleTimer().eventPublisher();
    ASSERT_TRUE(publisher->idleTimer());
    // Puts the cover into the screen-on state explicitly, so the test does not depend on how the
    // lock left it.
    cover->setInScreenOffModeForAutoUnlock(false, false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(publisher->isEnabled());
    // The publisher's flag alone would not show that input is being timed; the shared user event
    // timer must be running too.
    EXPECT_NE(RWSUserEventTimer::sharedInstance()->mode(), RWSUserEventTimerMode::Off);

    cover->setInScreenOffModeForAutoUnlock(true, false);
    // Checked without turning the run loop: the reason is expected as soon as the call returns.
    EXPECT_TRUE(publisher->isDisabledAssertionActiveForReason("KSFoyerScreenOff"));
    EXPECT_TRUE(cover->idleTimer().isDisabled());
}

// The sensor reports a finger that the simulated matcher judges.
void touchSensor(bool matches, std::uint64_t event) {
    // The verdict must be set before the sensor reports, as the matcher is asked when the event
    // arrives. The two arguments are independent, so a match event can be sent for a finger that
    // does not match.
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(matches);
    const auto sensor = KSUIBiometricResource::sharedInstance();
    sensor->noteBiometricEvent(KSUIBiometricEventFingerOn);
    sensor->noteBiometricEvent(event);
    RunLoop::advance(1);
}

TEST_F(KSFoyerInTheShellTests, AMatchingFingerWithoutAPressAuthenticatesOnTheCover) {
    ASSERT_EQ(manager->tesselCoordinator()->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    // Checked beforehand, or the expectation after the touch could hold without any match.
    ASSERT_FALSE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    touchSensor(true, KSUIBiometricEventMatch);
    EXPECT_TRUE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    EXPECT_TRUE(manager->isUILocked()) << "without a press the match only authenticates";
    EXPECT_EQ(KSWorkspaceActiveAlert(), cover);
}

// Without lift to wake: press the home button and keep the finger on the
// sensor past the slow-press time, and the device opens.
TEST_F(KSFoyerInTheShellTests, AHeldPressWithAMatchingFingerOpensTheDevice) {
    // With lift to wake off, a press's speed decides (with it on, a press does).
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(false, "supportLiftToWake");
    // Lets the changed default take effect. The assertion below then makes sure that the
    // press-speed trigger is the one being tested and not the trigger used with lift to wake.
    RunLoop::runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<KSHomeButtonPressSpeedTesselUnlockTrigger>(
        cover->fingerprint().tesselUnlockBehavior()->trigger()));
    // Starts the press whose age decides the rest. It is made with no authentication yet, so it
    // leaves the device locked.
    manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {.turnOnScreenFirst = true});
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    const auto sensor = KSUIBiometricResource::sharedInstance();
    sensor->noteBiometricEvent(KSUIBiometricEventFingerOn);
    sensor->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_TRUE(manager->isUILocked()) << "the press is still young: the match only authenticates";
    // The finger still rests on the sensor, which judges it again.
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    // The second outlasts the slow-press time. No further sensor event is sent in between, so the
    // opening comes from the held press and the finger that is still resting.
    RunLoop::advance(1);
    EXPECT_FALSE(manager->isUILocked());
}

// With the accessibility option of unlocking by a resting finger, a match
// opens the device from the main page, but not with something over the cover.
TEST_F(KSFoyerInTheShellTests, WithTheRestingFingerOptionAMatchOnTheMainPageOpensTheDevice) {
    TKAccessibilitySettings::sharedInstance()->setRestingUnlockEnabled(true);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<KSAccessibilityTesselUnlockTrigger>(
        cover->fingerprint().tesselUnlockBehavior()->trigger()));
    ASSERT_TRUE(cover->isMainPageVisible());
    // Only this flag differs between the two touches; finger and event are the same, so the
    // different outcomes can be put down to it.
    cover->behaviors().setHasContentAboveFoyer(true);
    touchSensor(true, KSUIBiometricEventMatch);
    EXPECT_TRUE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    EXPECT_TRUE(manager->isUILocked()) << "with content above the cover the match only authenticates";

    // Lifts the finger, so that the next touch counts as a new one and not as the first still
    // resting.
    KSUIBiometricResource::sharedInstance()->noteBiometricEvent(KSUIBiometricEventFingerOff);
    cover->behaviors().setHasContentAboveFoyer(false);
    // The user is already authenticated from the first touch, and a fresh match still opens the
    // device.
    touchSensor(true, KSUIBiometricEventMatch);
    EXPECT_FALSE(manager->isUILocked());
}

// The event claims a match and the matcher denies it. The matcher's verdict decides, so a bare
// event neither authenticates nor unlocks.
TEST_F(KSFoyerInTheShellTests, AMatchEventWithoutAMatchingFingerUnlocksNothing) {
    touchSensor(false, KSUIBiometricEventMatch);
    EXPECT_FALSE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    EXPECT_TRUE(manager->isUILocked());
}

TEST_F(KSFoyerInTheShellTests, UnlockingHoldsTheFingerprintCoordinatorOff) {
    // Authenticates directly, so that the unlock request below is not held up for a passcode and
    // no finger takes part.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    ASSERT_FALSE(manager->isUILocked());
    // Once unlocked, the coordinator is disabled and the cover has no delegate left to pass an
    // unlock to.
    EXPECT_EQ(manager->tesselCoordinator()->_state(), KSLockScreenTesselCoordinator::Disabled);
    EXPECT_FALSE(cover->tesselUnlockBehaviorDelegate());
}

TEST_F(KSFoyerInTheShellTests, ASwipeLeftOnTheMainPageOpensTheCameraPage) {
    // The main page shows no notification, so its own content takes nothing
    // of the drag: the pages behind it move.
    drag(300, 60);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), KSFoyerViewControllerTestApi::indexOfCameraPage(*cover));
    // The cast checks that the page found at the camera's index really is the camera page, and
    // gives access to its own state.
    const auto camera = std::dynamic_pointer_cast<KSFoyerCameraPageViewController>(
        cover->pages().pageViewControllerAtIndex(KSFoyerViewControllerTestApi::indexOfCameraPage(*cover)));
    ASSERT_TRUE(camera);
    // Arriving at the page is not enough: it must also have its application in place.
    EXPECT_TRUE(camera->isHostingAnApp());

    // The camera page does not page back (its application has the screen).
    drag(60, 300);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), KSFoyerViewControllerTestApi::indexOfCameraPage(*cover));
}

// The today view comes on request where the policy allows it on the lock
// screen; refused, the request only runs its completion.
TEST_F(KSFoyerInTheShellTests, ActivatingTheTodayViewFollowsThePolicy) {
    int completions = 0;
    PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No,
                                                                             PWFeatureLockScreenTodayViewAllowed);
    // The completion runs once for each request, whether it is refused or granted, so a caller may
    // wait on it. It does not say which of the two happened; isShowingTodayView() does.
    cover->pages().activateTodayViewWithCompletion([&completions] { ++completions; });
    RunLoop::advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(cover->pages().isShowingTodayView());

    // The lock screen's restriction holds only until the user authenticates.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    // The policy is still set to refuse; only the authentication has changed since the first
    // request.
    cover->pages().activateTodayViewWithCompletion([&completions] { ++completions; });
    RunLoop::advance(1);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(cover->pages().isShowingTodayView());
}

// A paging drag that is cancelled ends on the page it started from.
TEST_F(KSFoyerInTheShellTests, ACancelledPagingEndsOnThePageItStartedFrom) {
    // Stands in for a drag that was on its way to the camera page. Nothing has paged yet, so the
    // page it started from is the main page, and cancelling must replace the target with that one.
    cover->foyerView()->setTargetPageIndexForDraggingEnded(
        static_cast<std::int64_t>(KSFoyerViewControllerTestApi::indexOfCameraPage(*cover)));
    KSFoyerViewControllerTestApi::cancelHorizontalScrolling(*cover);
    EXPECT_EQ(cover->foyerView()->targetPageIndexForDraggingEnded(),
              static_cast<std::int64_t>(KSFoyerViewControllerTestApi::indexOfMainPage(*cover)));
}

// The two drags mirror each other, and each starts from a settled page because drag() waits before
// it returns.
TEST_F(KSFoyerInTheShellTests, ASwipeRightShowsTheTodayPageAndASwipeLeftTheMainPageAgain) {
    drag(60, 300);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), KSFoyerViewControllerTestApi::indexOfTodayPage(*cover));
    EXPECT_TRUE(cover->pages().isShowingTodayView());
    drag(300, 60);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), KSFoyerViewControllerTestApi::indexOfMainPage(*cover));
}

// In search on the today page, a swipe back pops the search stack first:
// the cover pages only once that back gesture has failed. Out of search,
// or from another host, paging waits for nothing.
TEST_F(KSFoyerInTheShellTests, InSearchTheCoverPagesOnlyOnceTheBackGestureHasFailed) {
    // The search controllers are reached through the today page, so that page has to be showing
    // first.
    drag(60, 300);
    ASSERT_TRUE(cover->pages().isShowingTodayView());
    const auto today = cover->pages().todayViewController();
    ASSERT_TRUE(today);
    const auto isolated = today->forwardableIsolatedController();
    ASSERT_TRUE(isolated && isolated->navigationController());
    const auto pop = isolated->navigationController()->interactivePopGestureRecognizer();
    ASSERT_TRUE(pop);
    // The pan moves the cover's pages, while the pop belongs to the search navigation stack inside
    // one of them. The requirement sits on the pan, which gives the pop the first claim on a
    // swipe.
    const auto pan = cover->foyerView()->scrollView()->panGestureRecognizer();
    // The starting point: with the today page merely showing, paging does not wait.
    ASSERT_FALSE(pan->_requiresFailureOf(pop));

    // Sent in the order of a real change, will before did. The requirement is expected once both
    // have arrived.
    cover->pages().searchEtceteraViewControllerWillChangeToModeAnimated(
        *today, KSSearchEtceteraViewControllerModeSearch, true);
    cover->pages().searchEtceteraViewControllerDidChangeToModeAnimated(
        *today, KSSearchEtceteraViewControllerModeSearch, true);
    EXPECT_TRUE(pan->_requiresFailureOf(pop));
    // On the way out the will-change alone lifts the requirement. No did-change follows here, so
    // paging must be free from the start of that transition.
    cover->pages().searchEtceteraViewControllerWillChangeToModeAnimated(
        *today, KSSearchEtceteraViewControllerModeToday, true);
    EXPECT_FALSE(pan->_requiresFailureOf(pop));

    // A today controller that is not the cover's own. Its report of entering search must leave the
    // cover's paging alone.
    const auto otherHost = std::make_shared<KSFoyerTodayViewController>();
    cover->pages().searchEtceteraViewControllerDidChangeToModeAnimated(
        *otherHost, KSSearchEtceteraViewControllerModeSearch, true);
    EXPECT_FALSE(pan->_requiresFailureOf(pop));
    // Leaves the today page and then sends a late did-change from the right host. It must not add
    // the requirement, or a page no longer showing would hold up paging from the main page.
    drag(300, 60);
    ASSERT_FALSE(cover->pages().isShowingTodayView());
    cover->pages().searchEtceteraViewControllerDidChangeToModeAnimated(
        *today, KSSearchEtceteraViewControllerModeSearch, true);
    EXPECT_FALSE(pan->_requiresFailureOf(pop));
}

// Unlocking takes the cover's view down while the today page's paging may
// still count as its transition: nothing of that transition may outlive it.
TEST_F(KSFoyerInTheShellTests, UnlockingFromTheTodayPageLeavesNoTransitionBehind) {
    drag(60, 300);
    ASSERT_TRUE(cover->pages().isShowingTodayView());
    shell.turnOnScreenAndUnlock();
    // Long enough for the unlock and the end of the paging to run out, so a transition still
    // reported afterwards is one that was never ended.
    RunLoop::advance(3);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(cover->isTransitioning());
}

TEST_F(KSFoyerInTheShellTests, AMostlyVerticalDragDoesNotPage) {
    // Moves 50 to the left and 250 upwards, so the sideways part is a fifth of the vertical one.
    // The direction is that of the camera page, yet the main page must stay. It calls the injector
    // itself because drag() cannot move vertically.
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({200, 500}, {150, 250}, 0.3, 18));
    RunLoop::advance(1);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), KSFoyerViewControllerTestApi::indexOfMainPage(*cover));
}

} // namespace

// A notification that comes while the screen is off lights it on the lock
// screen's list, under the time and date, which stay shown.
TEST(KSFoyerLockedNotificationTests, ANotificationWhileTheScreenIsOffShowsUnderTheDate) {
    // Boots its own shell instead of using the fixture, because here the lock comes from a press
    // of the hardware button.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    RunLoop::advance(2);
    ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->pressButton(RWSHIDButton::Lock, 0.1));
    RunLoop::advance(2);
    const auto cover = KSShellServices::current().lock().lockScreenManager()->foyerViewController();
    ASSERT_TRUE(cover);
    const auto content = cover->pages().mainPageViewController()->contentViewController();
    const auto list = content->notificationListViewController();

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "lunch";
    bulletin->sectionID = "com.orvane.messages";
    bulletin->title = "Lunch?";
    // Published to the server instead of being handed to the list, so the whole way from bulletin
    // to cover is covered.
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::advance(2);

    const auto shown = content->contentViewControllers();
    EXPECT_NE(std::find(shown.begin(), shown.end(), list), shown.end());
    const auto scrollView = list->notificationListScrollView();
    const auto date = cover->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    const Rect dateOnScreen = date->convertRectToView(date->bounds(), nullptr);
    // The inset must reach at least to the date's lower edge, or the first row would lie under the
    // time.
    EXPECT_GE(scrollView->contentInset().top, dateOnScreen.maxY());
    // A list at rest at its top has an offset of minus the inset: with an inset of 200 that is
    // -200.
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -scrollView->contentInset().top) << "the first row rests at the top";
    const auto dateComponent = cover->activeAppearance()->componentForTypeProperty(KSFoyerComponentType::DateView,
                                                                                   KSFoyerComponentPropertyHidden);
    // The appearance need not mention the date at all; the check fails only for a component that
    // hides it.
    EXPECT_FALSE(dateComponent && dateComponent->isHidden());
}

namespace {

// The notification list of the cover of a shell booted and then locked; none when the shell did not boot.
std::shared_ptr<KSFoyerNotificationListViewController> lockedCoversNotificationList(KSTestShell& shell) {
    // Null stands both for a failed boot and for a missing cover, so callers assert the result.
    // The shell stays with the caller and must be kept alive for as long as the list is used.
    if (!shell.boot(KSTestShell::Options().withCover(true))) return nullptr;
    RunLoop::advance(2);
    shell.perform("press lock");
    RunLoop::advance(2);
    const auto cover = KSShellServices::current().lock().lockScreenManager()->foyerViewController();
    return cover ? cover->pages()
                       .mainPageViewController()
                       ->contentViewController()
                       ->notificationListViewController()
                 : nullptr;
}

} // namespace

// A long press on a row of the cover's list opens its long look over the
// dimmed cover, grown out of the row; the home button closes it and leaves
// the device locked.
TEST(KSFoyerLockedNotificationTests, ALongPressOpensTheLongLookAndTheHomeButtonClosesIt) {
    KSTestShell shell;
    const auto list = lockedCoversNotificationList(shell);
    ASSERT_TRUE(list);
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto platformList = list->listViewController();
    shell.perform("post bulletin com.orvane.messages Ana \"Lunch at noon? We could try the new place on the corner.\"");
    // Waits out the arrival, so that the row is measured in its resting place.
    RunLoop::advance(6);
    // Asserted because front() on an empty list is undefined; one request also means that the row
    // found is the posted one.
    ASSERT_EQ(platformList->requests().size(), 1u);
    const auto cell = platformList->cellViewControllerForNotificationRequest(platformList->requests().front());
    ASSERT_TRUE(cell);
    // Measured before the press, since the row is hidden once the long look is up. The rectangle
    // serves twice: to aim the touch and to compare the long look with.
    const Rect row = cell->view()->convertRectToView(cell->view()->bounds(), nullptr);

    // Aims at the middle of the row, where dropping the fraction of the height does no harm. The
    // duration makes this a long press and not a tap.
    shell.perform("touch 187 " + std::to_string(static_cast<int>(row.midY())) + " --duration 1");
    RunLoop::advance(1);
    const auto longLook = platformList->longLookViewController();
    ASSERT_TRUE(longLook);
    EXPECT_TRUE(manager->isUILocked()) << "a long press opens nothing";
    ASSERT_TRUE(longLook->presentingViewController());
    // The row gives way to the long look, so the message is not seen twice.
    EXPECT_TRUE(cell->view()->isHidden());
    const auto window = longLook->view()->window();
    ASSERT_TRUE(window);
    const Rect shown = longLook->view()->convertRectToView(longLook->view()->bounds(), nullptr);
    // The long look keeps the row's left edge and width but is centred on the window vertically,
    // wherever the row was.
    EXPECT_DOUBLE_EQ(shown.origin.x, row.origin.x);
    EXPECT_DOUBLE_EQ(shown.size.width, row.size.width);
    EXPECT_DOUBLE_EQ(shown.midY(), window->bounds().midY());
    EXPECT_EQ(longLook->displayedContent().title, "Ana");
    // The settings must be those of the shell's root settings, not a set made for this long look.
    EXPECT_EQ(longLook->materialSettings(), KSShellServices::current()
                                                .settings().prototypeController()
                                                ->rootSettings()
                                                ->notificationAndCCMaterialSettings());

    shell.perform("press home");
    RunLoop::advance(1);
    // The home button is used up by closing the long look; it must not go on to unlock.
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(platformList->longLookViewController());
    // The test still holds the long look, so it can check that it has left both its presenter and
    // its window after the list has let go of it.
    EXPECT_FALSE(longLook->presentingViewController());
    EXPECT_FALSE(longLook->view()->window());
    EXPECT_FALSE(cell->view()->isHidden());
}

// Raising the device while an audio message heads the cover's list brings
// it up as a banner, expanded and playing.
TEST(KSFoyerLockedNotificationTests, RaisingTheDevicePlaysTheAudioMessageAtTheTopOfTheList) {
    KSTestShell shell;
    const auto list = lockedCoversNotificationList(shell);
    ASSERT_TRUE(list);
    // Built by hand and posted straight to the list, without the bulletin server, so that
    // audioMessage can be set on it directly.
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = "voice";
    fields.sectionIdentifier = "com.orvane.messages";
    fields.content.title = "Ana";
    fields.audioMessage = true;
    const auto voice = NCNotificationRequest::withMutableRequest(std::move(fields));
    list->postNotificationRequest(voice);
    // Checked before the gesture: raising acts on the request the list names here, and without one
    // there would be nothing to play.
    ASSERT_EQ(list->activeRaiseToListenNotificationRequest(), voice);

    CMGestureManager::simulateGesture(CMGestureType::Raise);
    RunLoop::advance(2);
    // The banner is looked up at the dispatcher's banner destination, as raising shows the message
    // there and not within the cover's list.
    const auto banner = shell.application()->notificationDispatcher()->bannerDestination()->presentedBanner();
    ASSERT_TRUE(banner);
    // Ties the banner to the posted request, since another banner would satisfy the assertion
    // above as well.
    EXPECT_EQ(banner->notificationRequest()->notificationIdentifier(), "voice");
    EXPECT_TRUE(banner->isPlayingAudioMessage());
    // Playing alone is not enough: the banner must also have committed to its custom content,
    // which is its expanded form.
    EXPECT_TRUE(banner->hasCommittedToPresentingCustomContentProvidingViewController());
}
