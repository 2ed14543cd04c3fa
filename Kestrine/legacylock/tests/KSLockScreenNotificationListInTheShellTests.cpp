/*
 * Checks the older lock screen's notification list inside a running shell: which bulletins it
 * takes, how its rows look and change, and how its actions, hints and scrolling behave. A test
 * usually builds a bulletin with post(), adjusts it, and sends it through the bulletin server with
 * publish(), which also gives the list a second to take it in. The result is read from the list
 * controller's items or from the table's cells. lock() comes first, since it fetches the list that
 * the helpers depend on.
 */
#include "backlight/KSBacklightController.h"
#include "backlight/KSMotionGestureController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSLockScreenBounceAnimator.h"
#include "legacylock/KSLockScreenBulletinCell.h"
#include "legacylock/KSLockScreenHintManager.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenNotificationListView.h"
#include "legacylock/KSLockScreenNotificationScrollView.h"
#include "legacylock/KSLockScreenNotificationTableView.h"
#include "legacylock/KSLockScreenNowPlayingController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSSnoozedAlarmListItem.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSClockNotificationManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSLockScreenActionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "motion/CMGestureManager.h"
#include "rearward/RWSTouchInjector.h"
#include "simulator/SimulatedTimerManager.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set as the user's passcode and typed again in the same test, so the two have to match.
constexpr const char* kPasscode = "135790";

// A launched shell with the cover pages off: the lock manager shows the
// older lock screen, whose list takes the bulletins posted while locked.
class KSLockScreenNotificationListInTheShellTests : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        controller =
            std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(controller) << "the cover pages are off";
        authentication = KSUserAuthenticationController::sharedInstance();
    }

    // Locks and moves to the main page, then fetches the list controller. The fixture keeps that
    // controller, so a test can still look at its items after an unlock has released the view.
    void lock() {
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        controller->setPasscodeLockVisibleAnimated(false, false);
        ASSERT_TRUE(controller->lockScreenViewIfLoaded());
        list = controller->notificationController();
        ASSERT_TRUE(list);
    }

    // Only builds the bulletin and sends nothing. A test adds actions or privacy flags to the
    // result before it passes it to publish().
    std::shared_ptr<TDBulletin> post(const std::string& identifier, const std::string& title,
                                     const std::string& message) {
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->bulletinID = identifier;
        bulletin->sectionID = "com.example.messages";
        bulletin->title = title;
        bulletin->message = message;
        bulletin->date = Date::now();
        bulletin->lastInterruptDate = Date::now();
        return bulletin;
    }

    void publish(const std::shared_ptr<TDBulletin>& bulletin,
                 std::uint64_t feed = TDObserverFeedNotifications) {
        TDBulletinServer::sharedInstance()->publishBulletin(bulletin, feed);
        // The bulletin reaches the list by way of the run loop, so a check made without this
        // second could still see the old rows.
        RunLoop::advance(1);
    }

    std::vector<std::string> listedTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : list->listItems()) {
            // Items that are not bulletins, such as a snoozed alarm, are left out. The count of
            // titles can therefore be smaller than the count of items.
            if (const auto bulletinItem = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item))
                titles.push_back(bulletinItem->title());
        }
        return titles;
    }

    std::shared_ptr<KSLockScreenNotificationListView> listView() const { return list->notificationView(); }

    // Lays out from the outside in, page, then list, then table, so that the table has its current
    // rows before it is asked for one. The answer is null when there is no such cell or it is of
    // another class, so callers check it.
    std::shared_ptr<KSLockScreenBulletinCell> cellAtRow(long row) const {
        controller->lockScreenViewIfLoaded()->layoutIfNeeded();
        listView()->layoutIfNeeded();
        listView()->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<KSLockScreenBulletinCell>(
            listView()->tableView()->cellForRowAtIndexPath({0, row}));
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSFUserAuthenticationController> authentication;
    std::shared_ptr<KSLockScreenNotificationListController> list;
};

} // namespace

TEST_F(KSLockScreenNotificationListInTheShellTests, BulletinsPostedWhileLockedShowNewestFirst) {
    lock();
    EXPECT_FALSE(controller->lockScreenIsShowingBulletins());
    publish(post("a", "Ada", "Lunch at noon?"));
    RunLoop::advance(1);
    publish(post("b", "Grace", "Running late"));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Grace", "Ada"}));
    EXPECT_TRUE(controller->lockScreenIsShowingBulletins());
    EXPECT_TRUE(controller->isNotificationListVisible());
    EXPECT_EQ(controller->lockScreenViewIfLoaded()->notificationView(), listView());

    // Row 0 is the newest bulletin, and only that row may call itself the top cell.
    const auto top = cellAtRow(0);
    const auto second = cellAtRow(1);
    ASSERT_TRUE(top && second);
    EXPECT_EQ(top->primaryText(), "Grace");
    EXPECT_EQ(top->secondaryText(), "Running late");
    EXPECT_TRUE(top->isTopCell());
    EXPECT_FALSE(second->isTopCell());
    EXPECT_TRUE(top->lockScreenActionContext() == nullptr) << "a bulletin without actions offers none";
}

TEST_F(KSLockScreenNotificationListInTheShellTests, LiftingTheDevicePerformsTheRaiseActionOfTheFirstBulletinOnly) {
    lock();
    // Collects the origin of each call, so one comparison shows both how often the action ran and
    // where it was said to come from.
    std::vector<std::int64_t> raised;
    auto withRaise = post("a", "Ada", "Voice message");
    TDBulletinAction raise;
    raise.identifier = "listen";
    raise.handler = [&raised](std::int64_t origin) {
        raised.push_back(origin);
        return true;
    };
    withRaise->raiseAction = raise;
    // Simulates the movement and lets the queued work run, without moving time on.
    const auto lift = [] {
        CMGestureManager::simulateGesture(CMGestureType::Raise);
        RunLoop::runUntilIdle();
    };
    const auto motion = KSShellServices::current().backlight().motionGestureController();

    publish(withRaise);
    // Whether the motion controller has a gesture manager shows if the list is asking for the
    // raise gesture at this moment.
    EXPECT_TRUE(motion->hasGestureManager());
    lift();
    EXPECT_EQ(raised, std::vector<std::int64_t>{KSLockScreenNotificationListController::kLockScreenOrigin});

    // A newer bulletin without one leads the list: the list lets the gesture go.
    publish(post("b", "Grace", "Running late"));
    EXPECT_FALSE(motion->hasGestureManager());
    lift();
    // Still the single call from before: the older bulletin's raise action does not run from the
    // second row.
    EXPECT_EQ(raised.size(), 1u);

    // Withdrawing the newer bulletin makes the older one first again, so the list has to take up
    // the gesture without a new bulletin arriving.
    TDBulletinServer::sharedInstance()->withdrawBulletinWithID("b");
    RunLoop::advance(1);
    EXPECT_TRUE(motion->hasGestureManager()) << "the first bulletin has its raise action again";
    manager->unlockUIFromSourceWithOptions(KSUnlockSource::LockButton, {});
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    EXPECT_FALSE(motion->hasGestureManager()) << "unlocking takes the list down";
}

TEST_F(KSLockScreenNotificationListInTheShellTests, ABulletinPostedWhileUnlockedStaysOffTheLockScreen) {
    lock();
    ASSERT_TRUE(controller->nowPlayingController());
    EXPECT_TRUE(controller->nowPlayingController()->isEnabled())
        << "the media controls' feed runs while the view is up";
    manager->unlockUIFromSourceWithOptions(KSUnlockSource::Passcode, {});
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    ASSERT_FALSE(manager->isUILocked());
    // The view goes some time after the unlock and not with it, so the test waits before it looks.
    RunLoop::advance(5);
    EXPECT_FALSE(controller->lockScreenViewIfLoaded());
    EXPECT_FALSE(controller->nowPlayingController()) << "and goes with the view";
    // On the lock screen's own feed, so that no banner comes up.
    publish(post("a", "Ada", "Lunch at noon?"), TDObserverFeedLockScreen);
    // The list controller is still there after its view is gone, so an empty list means that the
    // bulletin was refused, not that nobody was listening.
    EXPECT_TRUE(list->listItems().empty());

    auto allowed = post("b", "Ada", "Pinned");
    // The flag on the bulletin itself is the exception that lets it in while unlocked. Compare the
    // bulletin above, sent on the same feed without it.
    allowed->allowsAddingToLockScreenWhenUnlocked = true;
    publish(allowed, TDObserverFeedLockScreen);
    EXPECT_EQ(list->listItems().size(), 1u);
}

// The sender waits for a reply, so one has to come even when the list turns the bulletin down.
TEST_F(KSLockScreenNotificationListInTheShellTests, EveryBulletinOfferedIsAnsweredNoWhetherTheListTakesItOrNot) {
    lock();
    const auto observer = std::make_shared<TDObserver>();
    struct Case {
        const char* name;
        bool locked;
        bool expectListed;
    };
    // The order of the cases counts: the first needs the lock made above, and the second unlocks
    // and does not lock again.
    for (const Case& c : {Case{"taken while locked", true, true}, Case{"refused while unlocked", false, false}}) {
        SCOPED_TRACE(c.name);
        if (!c.locked) {
            manager->unlockUIFromSourceWithOptions(KSUnlockSource::Passcode, {});
            RunLoop::advance(1);
            shell.waitForTheWorkspace();
            ASSERT_FALSE(manager->isUILocked());
        }
        // Counted after the unlock, which can take items away by itself.
        const std::size_t before = list->listItems().size();
        std::vector<bool> replies;
        // The list is called directly and not through the server, so that the test can hand in its
        // own reply and see each answer.
        list->observerAddBulletinForFeedPlayLightsAndSirensWithReply(
            *observer, post(c.name, "Ada", c.name), TDObserverFeedLockScreen, false,
            [&replies](bool answer) { replies.push_back(answer); });
        RunLoop::advance(1);
        EXPECT_EQ(replies, std::vector<bool>{false}) << "answered once, and no";
        EXPECT_EQ(list->listItems().size(), before + (c.expectListed ? 1 : 0));
    }
}

TEST_F(KSLockScreenNotificationListInTheShellTests,
       ABulletinPublishedAgainChangesItsRowAndWithdrawingRemovesIt) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    // The identifier is the one already listed, so this is an update: the row count stays at one
    // and only the message changes.
    publish(post("a", "Ada", "Lunch at one?"));
    ASSERT_EQ(list->listItems().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<KSAwayBulletinListItem>(list->listItems().front())->message(),
              "Lunch at one?");

    // Withdrawn at the server, from where it has to reach the list. With the last item gone, the
    // lock screen also has to stop reporting that it shows any.
    TDBulletinServer::sharedInstance()->withdrawBulletinWithID("a");
    RunLoop::advance(1);
    EXPECT_TRUE(list->listItems().empty());
    EXPECT_FALSE(controller->lockScreenIsShowingBulletins());
    EXPECT_FALSE(controller->isNotificationListVisible());
}

TEST_F(KSLockScreenNotificationListInTheShellTests, TheDismissRowActionClearsTheBulletin) {
    lock();
    auto withActions = post("a", "Ada", "Lunch at noon?");
    TDBulletinAction reply;
    reply.identifier = "reply";
    reply.appearance = TDBulletinAction::Appearance{"Reply", std::nullopt, {}, 0};
    withActions->supplementaryActions.push_back(reply);
    publish(withActions);
    publish(post("b", "Grace", "Running late"));
    ASSERT_EQ(list->listItems().size(), 2u);

    // The bulletin from Grace came later and holds row 0, which puts the one from Ada in row 1.
    const long adaRow = 1;
    const auto actions = listView()->tableView()->editActionsForRowAtIndexPath({0, adaRow});
    ASSERT_EQ(actions.size(), 2u) << "reply, then dismiss";
    // The bulletin's own actions come first and dismiss is added after them, so the last action is
    // the one to perform.
    actions.back()->performForIndexPath({0, adaRow});
    RunLoop::advance(1);
    // The dismissal goes through to the server and does more than hide the row; otherwise the
    // bulletin would still be found here.
    EXPECT_FALSE(TDBulletinServer::sharedInstance()->bulletinWithID("a"));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Grace"}));
}

TEST_F(KSLockScreenNotificationListInTheShellTests, AnActionThatNeedsUnlockRunsOnceThePasscodeIsGiven) {
    // Set before lock(). Without a passcode there would be nothing for the action to wait for.
    authentication->setPasscode(kPasscode);
    lock();
    int opened = 0;
    auto bulletin = post("a", "Ada", "Lunch at noon?");
    TDBulletinAction open;
    open.identifier = "open";
    open.handler = [&opened](std::int64_t origin) {
        EXPECT_EQ(origin, KSLockScreenNotificationListController::kLockScreenOrigin);
        ++opened;
        return true;
    };
    bulletin->defaultAction = open;
    bulletin->unlockActionLabel = "view";
    publish(bulletin);
    const auto cell = cellAtRow(0);
    ASSERT_TRUE(cell);
    const auto context = cell->lockScreenActionContext();
    ASSERT_TRUE(context);
    ASSERT_TRUE(cell->unlockTextLabel());
    // The bulletin gives only the last word of the line: the label "view" becomes "slide to view".
    EXPECT_EQ(cell->unlockTextLabel()->text(), "slide to view");

    list->handleLockScreenActionWithContext(context);
    RunLoop::advance(1);
    EXPECT_EQ(opened, 0) << "it waits for the unlock";
    // The context is kept as the pending action, and that is what the unlock later carries out.
    EXPECT_EQ(list->lockScreenActionContext(), context);
    EXPECT_TRUE(manager->isUILocked());

    // The digits are typed into the passcode page, so the view has to be on it first.
    controller->lockScreenViewIfLoaded()->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    shell.typePasscode(kPasscode);
    RunLoop::advance(2);
    EXPECT_FALSE(manager->isUILocked());
    // Exactly one run: it neither got lost in the unlock nor ran a second time.
    EXPECT_EQ(opened, 1);
}

TEST_F(KSLockScreenNotificationListInTheShellTests, AnActionThatNeedsNoUnlockRunsAtOnce) {
    lock();
    int marked = 0;
    auto bulletin = post("a", "Ada", "Lunch at noon?");
    TDBulletinAction mark;
    mark.identifier = "mark";
    // Runs in the background and may pass the passcode lock. An action marked like this has no
    // reason to wait for an unlock.
    mark.activationMode = TDBulletinAction::ActivationModeBackground;
    mark.canBypassPinLock = true;
    // Counts the call and reports success in one expression: after the first call marked is 1, and
    // 1 > 0 gives true.
    mark.handler = [&marked](std::int64_t) { return ++marked > 0; };
    bulletin->defaultAction = mark;
    publish(bulletin);
    const auto cell = cellAtRow(0);
    ASSERT_TRUE(cell && cell->lockScreenActionContext());
    list->handleLockScreenActionWithContext(cell->lockScreenActionContext());
    // Checked without advancing time, so the action has to run inside the call. Nothing is left
    // pending afterwards.
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(list->lockScreenActionContext());
}

TEST_F(KSLockScreenNotificationListInTheShellTests, UnlockTakesAwayOnlyTheItemsThatAllowIt) {
    lock();
    auto removable = post("a", "Ada", "Seen");
    // Set on this bulletin only. The other keeps the default, and so the two differ in just the
    // point being tested.
    removable->allowsAutomaticRemovalFromLockScreen = true;
    publish(removable);
    publish(post("b", "Grace", "Kept"));
    ASSERT_EQ(list->listItems().size(), 2u);
    manager->unlockUIFromSourceWithOptions(KSUnlockSource::Passcode, {});
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Grace"}));
}

TEST_F(KSLockScreenNotificationListInTheShellTests, ASnoozedAlarmLeadsTheListAndGoesWithItsRequest) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    // The dictionary marks the request as the snooze of the alarm "wake", and the trigger lies 540
    // s ahead, which is nine minutes.
    const auto snooze = std::make_shared<const UserNotificationRequest>(
        "snooze-1", "Alarm", "",
        Value(Value::Dictionary{{std::string(kClockAlarmIsFromSnoozeKey), Value(true)},
                                {std::string(kClockAlarmIdentifierKey), Value("wake")}}),
        Date::now().dateByAddingTimeInterval(540));
    KSShellServices::current().notifications().clockNotificationManager()->addNotificationRequestWithCompletionHandler(
        snooze, nullptr);
    RunLoop::advance(1);
    ASSERT_EQ(list->listItems().size(), 2u);
    const auto alarm = std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(list->listItems().front());
    ASSERT_TRUE(alarm) << "above every bulletin";
    // The row shows when the alarm will ring again, and takes that time from the request's
    // trigger.
    EXPECT_EQ(alarm->fireDate(), snooze->triggerDate());

    // Removed by the request's identifier, "snooze-1", and not by that of the alarm, "wake".
    KSShellServices::current().notifications().clockNotificationManager()->removePendingNotificationRequestsWithIdentifier(
        "snooze-1");
    RunLoop::advance(1);
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Ada"}));
    // The titles alone would not show that the alarm has gone, since listedTitles() leaves alarms
    // out; the count does.
    EXPECT_EQ(list->listItems().size(), 1u);
}

TEST_F(KSLockScreenNotificationListInTheShellTests, ANewRowDimsTheOthersWhichFadeBackAfterAPause) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    // Lays out the first row before the second arrives, so that there is a visible older row to
    // dim.
    ASSERT_TRUE(cellAtRow(0));
    EXPECT_DOUBLE_EQ(listView()->currentTextAlpha(), 1) << "the first row dims nothing";
    publish(post("b", "Grace", "Running late"));
    const auto older = cellAtRow(1);
    ASSERT_TRUE(older);
    EXPECT_DOUBLE_EQ(older->primaryLabel()->alpha(), KSLockScreenNotificationListView::kDimmedAlpha);
    EXPECT_DOUBLE_EQ(cellAtRow(0)->primaryLabel()->alpha(), 1) << "the new row stays bright";
    // The pause before the fade, and 6 s more for the fade itself to finish.
    RunLoop::advance(KSLockScreenNotificationListView::kFadeBackDelay + 6);
    EXPECT_FALSE(listView()->isFading());
    // This is the same cell object that was dimmed, so the check is on its own recovery and not on
    // a fresh cell.
    EXPECT_DOUBLE_EQ(older->primaryLabel()->alpha(), 1);
}

TEST_F(KSLockScreenNotificationListInTheShellTests, TheUnlockLineMovesToANewTopRow) {
    lock();
    // Gives a bulletin a default action and an unlock label, the things a row needs for its unlock
    // line. Both rows could show one, so being on top is all that decides which does.
    const auto withOpen = [this](const std::string& identifier, const std::string& title) {
        auto bulletin = post(identifier, title, "Hello");
        TDBulletinAction open;
        open.identifier = "open";
        open.handler = [](std::int64_t) { return true; };
        bulletin->defaultAction = open;
        bulletin->unlockActionLabel = "view";
        return bulletin;
    };
    publish(withOpen("a", "Ada"));
    const auto first = cellAtRow(0);
    ASSERT_TRUE(first && first->unlockTextLabel());
    // Measured while the row is on top and has its unlock line, to compare with its height once it
    // has moved down.
    const double firstHeight = listView()->tableView()->rectForRowAtIndexPath({0, 0}).height();
    RunLoop::advance(1);
    publish(withOpen("b", "Grace"));
    const auto top = cellAtRow(0);
    const auto second = cellAtRow(1);
    ASSERT_TRUE(top && second);
    EXPECT_EQ(top->primaryText(), "Grace");
    EXPECT_TRUE(top->unlockTextLabel());
    EXPECT_FALSE(second->unlockTextLabel());
    EXPECT_LT(listView()->tableView()->rectForRowAtIndexPath({0, 1}).height(), firstHeight)
        << "the old top row was measured again without its unlock line";
}

TEST_F(KSLockScreenNotificationListInTheShellTests, ARowBeyondTheModelGetsAThrowawayCell) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    // The list view is asked directly for row 5 while only row 0 exists. A table needs a cell for
    // each row it asks about, so even a row that is no longer there must not be answered with
    // null.
    const auto cell = listView()->tableViewCellForRowAtIndexPath(*listView()->tableView(), {0, 5});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "throwaway cell");
}

TEST_F(KSLockScreenNotificationListInTheShellTests,
       RevealingMessagesSplitsACoalescedRowAndConcealingJoinsIt) {
    lock();
    std::vector<std::shared_ptr<TDBulletin>> bulletins;
    for (const char* identifier : {"a", "b"}) {
        // Both have the same title, contact and hidden message, so once they are private they fall
        // together into a single row.
        auto bulletin = post(identifier, "Ada", "Secret");
        bulletin->contactInfo = "ada@example.com";
        bulletin->suppressesMessageForPrivacy = true;
        bulletins.push_back(bulletin);
        publish(bulletin);
    }
    ASSERT_EQ(list->listItems().size(), 1u) << "private bulletins of one person share a row";

    // Once the messages show, the bulletins no longer coalesce.
    for (const auto& bulletin : bulletins)
        bulletin->suppressesMessageForPrivacy = false;
    // The flags are changed first and the list is told afterwards, because it groups the bulletins
    // again by the flags it finds at that time.
    list->revealForChangeInMessagePrivacy();
    EXPECT_EQ(list->listItems().size(), 2u);

    for (const auto& bulletin : bulletins)
        bulletin->suppressesMessageForPrivacy = true;
    list->concealForChangeInMessagePrivacy();
    ASSERT_EQ(list->listItems().size(), 1u);
    // The row that is joined again holds both bulletins, so neither was lost in splitting and
    // joining.
    EXPECT_EQ(
        std::dynamic_pointer_cast<KSAwayBulletinListItem>(list->listItems().front())->bulletins().size(), 2u);
    list->concealForChangeInMessagePrivacy();
    EXPECT_EQ(list->listItems().size(), 1u) << "concealing again changes nothing";
}

TEST_F(KSLockScreenNotificationListInTheShellTests, TheListLooksRight) {
    lock();
    auto message = post("a", "Ada", "Lunch at noon?");
    message->sectionID = "com.orvane.messages";
    publish(message);
    RunLoop::advance(1);
    auto event = post("b", "Calendar", "Stand-up in 10 minutes");
    event->sectionID = "com.orvane.calendar";
    publish(event);
    // Waits until the older row has faded back, so the picture is taken with both rows at full
    // brightness and not partway through the fade.
    RunLoop::advance(KSLockScreenNotificationListView::kFadeBackDelay + 6);
    const auto view = listView();
    // The lock screen's wallpaper stands behind the white texts.
    view->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.15, 0.3, 0.45, 1));
    // A fixed frame, drawn at scale 1 below, gives a 320 by 200 picture whatever screen the shell
    // has, so it can be compared with the stored one.
    view->setFrame(Rect::make(0, 0, 320, 200));
    // The frame has just changed, so the list and its table are laid out again before they are
    // drawn.
    view->layoutIfNeeded();
    view->tableView()->layoutIfNeeded();
    const auto surface = TKRenderer::surfaceWithLayerScale(view->layer(), 1);
    ASSERT_TRUE(surface);
    // The path is built from the source directory, so the test does not depend on where it is
    // started.
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(),
                          "Kestrine/legacylock/tests/goldens/KSLockScreenNotificationList.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

TEST_F(KSLockScreenNotificationListInTheShellTests, AHintNudgesTheRowUnderTheFingerAndASmallNudgeSnapsBack) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    const auto cell = cellAtRow(0);
    ASSERT_TRUE(cell && cell->contentScrollView());
    EXPECT_EQ(list->coordinatedPresentingControllerIdentifier(), 4);
    EXPECT_EQ(list->hintEdge(), 2u) << "the left edge";
    EXPECT_DOUBLE_EQ(list->hintDisplacement(), 24) << "on a phone";
    const auto gestures = list->gestures();
    EXPECT_NE(std::find(gestures.begin(), gestures.end(), cell->contentScrollView()->panGestureRecognizer()),
              gestures.end())
        << "the row's own swipe";
    // The table's own scrolling is the one gesture that competes with the hint, which is why it is
    // named apart from the gestures that take part in it.
    ASSERT_EQ(list->conflictingGestures().size(), 1u);
    EXPECT_EQ(list->conflictingGestures().front(), listView()->tableView()->panGestureRecognizer());

    // The nudge begins where the finger is, in the list controller's view, left of the scrollable region.
    const auto bounds = cell->bounds();
    const Point inWindow = cell->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
    const Point inList = list->view()->convertPointFromView(inWindow, nullptr);
    // Goes from the cell to the window, from there to the list's view, and then takes off the left
    // margin of the scrollable region. If the row's middle is at 187 in that view and the region
    // starts at 20, the touch is at 167.
    const Point touch{inList.x - listView()->scrollableRegion().minX(), inList.y};
    const Point start = cell->contentScrollView()->contentOffset();
    bool begun = false;
    list->beginPresentationWithTouchLocationPresentationBegunHandler(touch, [&] { begun = true; });
    EXPECT_TRUE(begun);
    ASSERT_EQ(list->hintingCell(), cell);
    EXPECT_TRUE(list->isPresentingControllerTransitioning());

    list->updateTransitionWithTouchLocationVelocity({30, 0}, {0, 0});
    // The first point acts as the distance moved and not as a place on the screen. Moving 30 to
    // the right lowers the content offset by 30, so an offset of 0 becomes -30.
    EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentOffset().x, start.x - 30);
    std::vector<bool> completions;
    // With no velocity and no cancelling, the distance alone decides whether the row stays or goes
    // back.
    list->endTransitionWithVelocityWasCancelledCompletion({0, 0}, false, [&](bool done) { completions.push_back(done); });
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(list->isPresentingControllerTransitioning());
    EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentOffset().x, start.x) << "less than half the width: back";

    // Past the halfway mark at any width. In a view 320 wide the half is 160, so this is 192,
    // where the 30 from before fell short.
    const double far = list->view()->bounds().width() * 0.6;
    // The handlers are optional: this round passes none, and the row has to move all the same.
    list->beginPresentationWithTouchLocationPresentationBegunHandler(touch, nullptr);
    list->updateTransitionWithTouchLocationVelocity({far, 0}, {0, 0});
    list->endTransitionWithVelocityWasCancelledCompletion({0, 0}, false, nullptr);
    EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentOffset().x, start.x - far) << "past half the width: it stays";
}

TEST_F(KSLockScreenNotificationListInTheShellTests, TheListsBounceAnimatorIsMadeWithItsViewAndTakesPartInTheHints) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    const auto& bounce = list->bounceAnimator();
    ASSERT_TRUE(bounce);
    // The animator works on the list's view and not on the page's. The page has an animator of its
    // own.
    EXPECT_EQ(bounce->view(), listView());
    ASSERT_FALSE(bounce->gestures().empty());
    const auto gestures = list->gestures();
    EXPECT_NE(std::find(gestures.begin(), gestures.end(), bounce->gestures().front()), gestures.end())
        << "the hint manager follows the bounce's tap";
    EXPECT_TRUE(list->respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation::TapExcludedViews));
    // Compared as a KSPresentingDelegate: the list controller itself hears what its animator
    // reports.
    EXPECT_EQ(bounce->presentingDelegate().get(), static_cast<KSPresentingDelegate*>(list.get()));
    EXPECT_TRUE(controller->lockScreenHintManager()->isCoordinatedPresentingControllerRegistered(list.get()))
        << "a list that shows takes part in the hints";

    // A recognizer is cancelled by switching it off, so it takes no further touches until it is
    // switched on again with the second call.
    list->cancelGestureRecognizer(bounce->gestures().front());
    EXPECT_FALSE(bounce->gestures().front()->isEnabled());
    list->reenableGestureRecognizer(bounce->gestures().front());
    EXPECT_TRUE(bounce->gestures().front()->isEnabled());
}

TEST_F(KSLockScreenNotificationListInTheShellTests, AFingerOnARowReachesTheRowThroughTheLayersAboveIt) {
    lock();
    auto bulletin = post("a", "Ada", "Lunch at noon?");
    TDBulletinAction open;
    open.identifier = "open";
    open.handler = [](std::int64_t) { return true; };
    bulletin->defaultAction = open;
    publish(bulletin);
    const auto cell = cellAtRow(0);
    ASSERT_TRUE(cell && cell->lockScreenActionContext());
    const auto& bounce = list->bounceAnimator();
    ASSERT_TRUE(bounce && !bounce->gestures().empty());

    // The page's overlay and HUD layers lie over the list: a touch they hold nothing at goes on to the row.
    const auto bounds = cell->bounds();
    const auto window = cell->window();
    const Point inWindow = cell->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
    // Asks the window which view would get a touch here, before a real touch is sent. If the tap
    // fails later on, this tells a blocked touch from a bounce that did not start.
    const auto hit = window->hitTestWithEvent(inWindow, nullptr);
    ASSERT_NE(hit, nullptr);
    // The hit may be a label or another view inside the cell, so being a descendant of it is
    // enough.
    EXPECT_TRUE(hit->isDescendantOfView(cell));

    // A tap there nudges the row: the list's bounce.
    const auto injector = TKEventInjector::sharedInstance();
    // The injector takes screen points, so the window point is converted once more.
    const auto finger = injector->touchDown(window->convertPointToScreen(inWindow));
    ASSERT_TRUE(finger);
    RunLoop::advance(0.05);
    injector->touchUp(*finger);
    RunLoop::advance(0.01);
    // Only a moment has passed, so the nudge may show either as the animation running or as this
    // cell being the one that hints.
    EXPECT_TRUE(bounce->isAnimating() || list->hintingCell() == cell) << "the row bounces";
}

// A tap where the list shows no row is not the list's: it leaves the list
// no claim on the taps after it, and the page bounces for a tap below the
// rows as it does without a list.
TEST_F(KSLockScreenNotificationListInTheShellTests, ATapBesideTheRowsLeavesTheNextTapToThePage) {
    lock();
    publish(post("a", "Ada", "Lunch at noon?"));
    RunLoop::advance(1);
    const auto view = controller->lockScreenViewIfLoaded();
    const auto window = view->window();
    // A short tap given in window coordinates. The 0.03 s after it is enough for a bounce to start
    // and too short for it to end, so a caller can look at it straight away.
    const auto tap = [&](const Point& point) {
        const auto injector = TKEventInjector::sharedInstance();
        const auto finger = injector->touchDown(window->convertPointToScreen(point));
        RunLoop::advance(0.05);
        injector->touchUp(*finger);
        RunLoop::advance(0.03);
    };
    const Point besideTheRows{187, 200};
    // The point is fixed by hand, so this makes sure that it misses the rows. If a change of
    // layout put a row there, the test would stop here and not go on to check the wrong case.
    ASSERT_EQ(list->cellAtTouchLocation(besideTheRows), nullptr);
    tap(besideTheRows);
    EXPECT_FALSE(list->bounceAnimator()->isAnimating());
    // Gives whatever the first tap set off time to end, so the next tap starts from rest.
    RunLoop::advance(3);

    // Well below the single row. The page's animator and not the list's has to answer, which shows
    // that the earlier tap left no claim behind.
    tap({187, 600});
    EXPECT_TRUE(view->bounceAnimator()->isAnimating()) << "the page bounces";
    EXPECT_FALSE(list->bounceAnimator()->isAnimating());
}

// Dragging the list holds the idle timer off once the finger has moved it
// 30 points; the end of the scroll lets it go again.
TEST_F(KSLockScreenNotificationListInTheShellTests, DraggingTheListPastThirtyPointsHoldsTheIdleTimerUntilTheScrollEnds) {
    lock();
    // Each name is both identifier and title, so three separate rows come up and the middle one
    // can be grabbed.
    for (const char* name : {"a", "b", "c"}) {
        publish(post(name, name, "Lunch at noon?"));
    }
    const auto cell = cellAtRow(1);
    ASSERT_TRUE(cell);
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // Looks only for the reason given by the list, so other holders of the idle timer do not
    // affect the answer.
    const auto held = [&] {
        return backlight->idleTimerDisabledReasons().count("KSLockScreenNotificationListViewWillBeginDragging") > 0;
    };
    const auto bounds = cell->bounds();
    const Point start = cell->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
    const auto injector = RWSTouchInjector::sharedInstance();
    const auto finger = injector->touchDown(start);
    ASSERT_TRUE(finger);
    // Each distance is measured from the start and not from the last move, so the finger ends 25
    // points down and not 45.
    for (const double moved : {5.0, 15.0, 25.0}) {
        injector->touchMove(*finger, {start.x, start.y + moved});
        RunLoop::advance(0.02);
    }
    EXPECT_FALSE(held()) << "under 30 points";
    // The table is already being dragged while the timer is still free, so it is the distance that
    // brings on the hold and not the start of the drag.
    ASSERT_TRUE(listView()->tableView()->isDragging());
    for (const double moved : {60.0, 120.0, 180.0, 240.0}) {
        injector->touchMove(*finger, {start.x, start.y + moved});
        RunLoop::advance(0.02);
    }
    EXPECT_TRUE(held()) << "pulled past 30 points, against the list's edge";
    injector->touchUp(*finger);
    // After the lift the table still has to spring back from its edge. The hold lasts until that
    // is over, so the check comes after a wait.
    RunLoop::advance(3);
    EXPECT_FALSE(held()) << "the scroll ended";
}
