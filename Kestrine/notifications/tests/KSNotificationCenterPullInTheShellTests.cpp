/*
 * Runs the notification centre inside a booted shell and works it with injected touches, so a
 * finger's path passes through the real touch handling before it reaches the controller. The tests
 * then read the result from the controller, its sheet, the bulletin window and, in one case, the
 * rendered screen. Time moves when a test advances the run loop: a gesture needs it between moves,
 * and settling needs it after the finger lifts. A derived fixture installs an application before
 * the boot, for pulls that begin over a foreground application.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationCenterScrollToTopView.h"
#include "notifications/KSNotificationCenterViewController.h"

#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "testsupport/KSTestLaunch.h"

#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "core/Kestrine.h"
#include "lock/KSLockStateAggregator.h"
#include "scenes/KSWindowHidingManager.h"
#include "settings/KSPrototypeController.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSTouchInjector.h"
#include "simulator/SimulatedDevice.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarView.h"
#include "usernotifications/NCNotificationListViewController.h"

#include <gtest/gtest.h>

namespace {

class KSNotificationCenterPullInTheShell : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp() keeps the test body from running, so the tests can take a
        // booted shell for granted.
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        // Announces a lock state change by hand, so that observers of it bring themselves up to
        // date before the first gesture.
        NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification));
        RunLoop::advance(1.1);
    }

    // A finger that goes down at `from`, moves to `to` in ten steps over
    // `seconds`, rests there for `rest` and lifts.
    static void drag(const Point& from, const Point& to, double seconds, double rest = 0) {
        const auto fingers = RWSTouchInjector::sharedInstance();
        const auto finger = fingers->touchDown(from);
        // ASSERT leaves just this function, not the calling test, which goes on and fails at its
        // own checks.
        ASSERT_TRUE(finger);
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            // Time passes before each move, so the finger has a real speed. From y = 1 to 400 in
            // 0.3 seconds, each step covers 39.9 points in 0.03 seconds, or about 1330 points a
            // second.
            RunLoop::advance(seconds / kSteps);
            fingers->touchMove(*finger, {from.x + (to.x - from.x) * step / kSteps,
                                         from.y + (to.y - from.y) * step / kSteps});
        }
        // No moves are sent during the rest, so a drag with a rest lifts from a standstill and one
        // without lifts at speed.
        RunLoop::advance(rest);
        fingers->touchUp(*finger);
    }
    static Rect screen() { return TKScreen::mainScreen()->bounds(); }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    // Members are initialised in the order they are declared, so the shell object exists before
    // this controller is looked up. The boot itself comes later, in SetUp().
    std::shared_ptr<KSNotificationCenterController> notificationCenter =
        KSShellServices::current().notifications().notificationCenterController();
};

} // namespace

TEST_F(KSNotificationCenterPullInTheShell, APullFromTheTopEdgeBringsTheCentreDownHoldingTheNotification) {
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "lunch";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    bulletin->message = "At one, by the river";
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::advance(7);

    const double middle = screen().midX();
    drag({middle, 1}, {middle, 400}, 0.3);
    // drag() returns right after the finger lifts and no time has passed since, so the sheet must
    // still be on its way.
    EXPECT_TRUE(notificationCenter->isTransitioning()) << "settling after the finger lifted";
    RunLoop::advance(3);
    ASSERT_EQ(notificationCenter->presentedState(), 2);
    EXPECT_DOUBLE_EQ(notificationCenter->viewController()->contentFrame().origin.y, 0);
    EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->window()->isKeyWindow());
    const auto list = application->notificationDispatcher()
                          ->notificationCenterDestination()
                          ->notificationListViewController();
    // Guards the [0] below, which needs at least one request.
    ASSERT_EQ(list->visibleNotificationRequests().size(), 1u);
    EXPECT_EQ(list->displayedContentForNotificationRequest(list->visibleNotificationRequests()[0]).title,
              "Lunch?");

    // Pushed back up from the strip at the sheet's bottom, above where the
    // touch controller flags the screen's edge: the sheet follows the finger.
    const double bottom = screen().maxY();
    const auto fingers = RWSTouchInjector::sharedInstance();
    const auto finger = fingers->touchDown({middle, bottom - 26});
    ASSERT_TRUE(finger);
    // Goes up 40 points every 0.03 seconds and stops between 150 and 190 points from the top,
    // still moving upwards when the finger lifts.
    for (double y = bottom - 46; y > 150; y -= 40) {
        RunLoop::advance(0.03);
        fingers->touchMove(*finger, {middle, y});
    }
    EXPECT_TRUE(notificationCenter->isTransitioning());
    fingers->touchUp(*finger);
    RunLoop::advance(3);
    EXPECT_FALSE(notificationCenter->isVisible());
    // Being hidden is not enough: the sheet's view must also have been taken out of the view
    // hierarchy.
    EXPECT_FALSE(notificationCenter->viewController()->view()->superview());
}

TEST_F(KSNotificationCenterPullInTheShell, AShortPullOrOneThatEndsMovingUpGoesBackUp) {
    const double middle = screen().midX();
    const auto fingers = RWSTouchInjector::sharedInstance();
    // Released above the 64 points a pull must reach, though still moving down.
    auto finger = fingers->touchDown({middle, 1});
    ASSERT_TRUE(finger);
    // Five moves of 10 points end at y = 50, short of 64, so the downward speed alone must not
    // bring the sheet in.
    for (double y = 10; y <= 50; y += 10) {
        RunLoop::advance(0.02);
        fingers->touchMove(*finger, {middle, y});
    }
    ASSERT_TRUE(notificationCenter->isTransitioning()) << "the pull has begun";
    // The sheet's bottom edge is exactly where the finger is, which also shows how little of it
    // has come down.
    EXPECT_DOUBLE_EQ(notificationCenter->viewController()->contentFrame().maxY(), 50);
    fingers->touchUp(*finger);
    RunLoop::advance(3);
    EXPECT_FALSE(notificationCenter->isVisible());

    // Pulled far, then pushed up before the finger lifts.
    finger = fingers->touchDown({middle, 1});
    ASSERT_TRUE(finger);
    for (double y = 40; y <= 400; y += 40) {
        RunLoop::advance(0.02);
        fingers->touchMove(*finger, {middle, y});
    }
    EXPECT_TRUE(notificationCenter->isTransitioning());
    // Turns round at 400 and climbs to 300 at 1000 points a second. That is still well past 64, so
    // here the direction sends the sheet back and not the distance.
    for (double y = 380; y >= 300; y -= 20) {
        RunLoop::advance(0.02);
        fingers->touchMove(*finger, {middle, y});
    }
    fingers->touchUp(*finger);
    RunLoop::advance(3);
    EXPECT_FALSE(notificationCenter->isVisible());
    // Once the sheet has gone, the controller has no bulletin window left either.
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->window());
}

TEST_F(KSNotificationCenterPullInTheShell, ATapOnTheSheetsStatusBarIsAStatusBarTap) {
    notificationCenter->presentAnimatedCompletion(false, nullptr);
    RunLoop::advance(1);
    ASSERT_EQ(notificationCenter->presentedState(), 2);
    const auto strip = notificationCenter->viewController()->scrollToTopView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame().size.height, TKStatusBar::kDefaultHeight);
    std::vector<std::shared_ptr<Object>> events;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        KSApplicationStatusBarWasTappedNotification, nullptr, nullptr,
        [&](const Notification& notification) { events.push_back(notification.object()); });
    RWSTouchInjector::sharedInstance()->tap({screen().midX(), 10});
    RunLoop::advance(0.5);
    // The observer's block holds a reference to the local events vector, so it must be removed
    // before the test returns.
    NotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_EQ(events.size(), 1u);
    // The cast gives null for an object of another class, so this checks what was sent along with
    // the notification and not just that it came.
    EXPECT_TRUE(std::dynamic_pointer_cast<TKEvent>(events[0])) << "with the touch's event";
}

namespace {

// The same shell with one application installed.
class KSNotificationCenterPullOverAnApplication : public KSNotificationCenterPullInTheShell {
protected:
    // The profile must be set before the base SetUp(), because that is where the shell boots with
    // the installed applications.
    void SetUp() override {
        DeviceProfile device;
        device.applications = {KSTestDevice::application(kNotes)};
        SimulatedDevice::sharedInstance()->setProfile(device);
        KSNotificationCenterPullInTheShell::SetUp();
    }
    static constexpr const char* kNotes = "com.example.notes";
};

} // namespace

TEST_F(KSNotificationCenterPullOverAnApplication, AShortSlowPullStopsAtSearchUnderTheSheetsStatusBar) {
    const auto notes =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kNotes);
    ASSERT_TRUE(notes);
    ASSERT_TRUE(KSTestLaunch(notes));
    RunLoop::advance(5);
    // A pull over the home screen would be another case, so the test goes on only with the
    // application in front.
    ASSERT_EQ(KSWorkspaceForegroundPrimaryApplication(), notes);

    const double middle = screen().midX();
    // Covers 149 points in 0.6 seconds, about 250 a second, and then rests for 0.3 seconds. The
    // drag in the first test goes 399 points in half the time and lifts without a rest, and it
    // brings in the whole sheet.
    drag({middle, 1}, {middle, 150}, 0.6, 0.3);
    RunLoop::advance(3);
    const auto sheet = notificationCenter->viewController();
    ASSERT_TRUE(sheet->searchIsPresentedFromPartialPulldown()) << "the pull stopped at the search field";
    EXPECT_EQ(sheet->notificationCenterWithSearchViewController()->currentMode(),
              KSSearchEtceteraViewControllerModeSearch);
    EXPECT_DOUBLE_EQ(sheet->contentFrame().origin.y, 0) << "the sheet went fully down beneath search";
    const auto statusBar = sheet->statusBar();
    EXPECT_EQ(statusBar->window(), KSShellServices::current().banners().bulletinWindowController()->window());
    // Converting to a null view gives window coordinates, so this checks where the bar really sits
    // and not its frame in its superview.
    EXPECT_EQ(statusBar->convertRectToView(statusBar->bounds(), nullptr).origin, (Point{0, 0}))
        << "the sheet's status bar at the top of the screen";

    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_TRUE(surface);
    // Compared after the 3 seconds of settling above, since a frame taken during the animation
    // would depend on its timing.
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(),
                          "Kestrine/notifications/tests/goldens/"
                          "KSNotificationCenterPullOverAnApplication-partialPulldownSearch.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;

    notificationCenter->dismissAnimated(true);
    RunLoop::advance(3);
    EXPECT_FALSE(notificationCenter->isVisible());
    // The partial pull-down state must not outlive the dismissal.
    EXPECT_FALSE(sheet->searchIsPresentedFromPartialPulldown());
}

// The centre shows its window through the window hiding manager: while a
// presentation hides the levels around the bulletin window, the window stays
// hidden, and shows once the range is gone.
TEST_F(KSNotificationCenterPullInTheShell, ThePresentedCentreStaysHiddenWhileItsWindowLevelIsHidden) {
    // The bulletin window's level.
    const double level = KSPrototypeController::kLockScreenWindowLevel + 45;
    // A bare object serves as the name of this hiding request. The same object has to be passed
    // when it is stopped.
    const auto hider = std::make_shared<Object>();
    const auto hiding = KSShellServices::current().scenes().windowHidingManager();
    // Brackets the bulletin window's level by 1 on each side, and is in force before that window
    // is shown.
    hiding->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(level - 1, level + 1, hider, "test");
    notificationCenter->presentAnimatedPresentationTypeCompletion(false, 0, nullptr);
    RunLoop::advance(1);
    // The controller counts as visible although its window has alpha 0: the state describes the
    // presentation and not what can be seen.
    ASSERT_TRUE(notificationCenter->isVisible());
    const auto window = KSShellServices::current().banners().bulletinWindowController()->window();
    ASSERT_TRUE(window);
    ASSERT_DOUBLE_EQ(window->windowLevel(), level);
    EXPECT_DOUBLE_EQ(window->alpha(), 0);
    hiding->stopHidingWindowsForContext(hider);
    // No time is advanced after the stop, so the window must come back at once and without a new
    // presentation.
    EXPECT_DOUBLE_EQ(window->alpha(), 1);
}
