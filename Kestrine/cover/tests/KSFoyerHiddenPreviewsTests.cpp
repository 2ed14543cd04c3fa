/*
 * Posts, withdraws and clears notifications on a locked cover, changes the authentication, and
 * checks which requests the list holds and what their cells say. The fixture sets a passcode,
 * drops the authentication and keeps the list it reaches through the cover's pages. Its helpers
 * change one thing, advance the run loop by 1 and then read back, so queued work and timers have
 * run before a test looks. Small builders make requests whose thread, preview setting, contact or
 * category decides whether the list shows them plainly or through a content provider. The
 * coalescing suite is an alias of this fixture and so starts from the same locked state.
 */
#include "KSFoyerGolden.h"
#include "KSFoyerLockedShellTest.h"

#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerViewController.h"

#include "core/Kestrine.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationStaticContentProvider.h"

#include "lock/KSUserAuthenticationController.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The message repeats the identifier, so a test can tell from a cell's text which request it
// shows: "a" reads "Lunch at noon? (a)". The section is the same for each request built here,
// which leaves the thread to decide what gathers with what.
NCNotificationRequestRef request(const std::string& identifier, const std::string& thread, std::int64_t preview) {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = "com.orvane.messages";
    fields.threadIdentifier = thread;
    fields.content = {"Ada", "", "Lunch at noon? (" + identifier + ")", "Messages"};
    fields.options.contentPreviewSetting = preview;
    return NCNotificationRequest::withMutableRequest(std::move(fields));
}

// The locked cover of a phone with a passcode.
class KSFoyerHiddenPreviewsTests : public KSFoyerLockedShellTest {
protected:
    // The base class goes first because the cover used further down comes from it. A failed ASSERT
    // in SetUp keeps the test body from running, so no test starts with an authenticated user or a
    // null list.
    void SetUp() override {
        KSFoyerLockedShellTest::SetUp();
        authentication = KSUserAuthenticationController::sharedInstance();
        authentication->setPasscode("1357");
        // The tests start from the unauthenticated state: a request with setting 1 would show its
        // text otherwise, and the gathering they expect would not happen.
        authentication->setAuthenticated(false);
        RunLoop::advance(1);
        ASSERT_FALSE(authentication->isAuthenticated());
        list = cover->pages()
                   .mainPageViewController()
                   ->contentViewController()
                   ->notificationListViewController();
        ASSERT_TRUE(list);
    }

    // Goes to the cover's own dispatcher, not the shell's. The advance also uses up a second of a
    // running countdown, so a test that reads the full time left must post without this helper.
    void post(const NCNotificationRequestRef& posted) {
        cover->notificationDispatcher()->postNotificationRequest(posted);
        RunLoop::advance(1);
    }
    // Advances after the change, since the list regroups its cells in answer to it and the tests
    // read the list right afterwards.
    void authenticate(bool authenticated) {
        authentication->setAuthenticated(authenticated);
        RunLoop::advance(1);
    }
    // Keeps the list's own order, so a comparison checks the position of the cells as well as
    // which requests have one. A request gathered under another one of its thread is missing here.
    std::vector<std::string> listed() const {
        std::vector<std::string> identifiers;
        for (const auto& item : list->listViewController()->requests()) {
            identifiers.push_back(item->notificationIdentifier());
        }
        return identifiers;
    }
    // What the cell of the listed request shows.
    std::string shownMessage(const std::string& identifier) const {
        // Two different texts mark the ways to find nothing, so a failed comparison tells whether
        // the request was absent from the list or was listed without a cell.
        for (const auto& item : list->listViewController()->requests()) {
            if (item->notificationIdentifier() == identifier) {
                const auto cell = list->listViewController()->cellViewControllerForNotificationRequest(item);
                return cell ? cell->displayedContent().message : "(no cell)";
            }
        }
        return "(not listed)";
    }

    std::shared_ptr<KSUserAuthenticationController> authentication;
    std::shared_ptr<KSFoyerNotificationListViewController> list;
};

} // namespace

// Setting 0 is hidden in neither state, setting 1 only while the user is not authenticated, and
// setting 2 in both. The requests are not posted: the list answers from the request and the
// current authentication, without the run loop advancing in between.
TEST_F(KSFoyerHiddenPreviewsTests, ThePreviewSettingAndTheAuthenticationDecideWhatIsHidden) {
    struct Case {
        std::int64_t setting;
        bool authenticated;
        bool suppressed;
    };
    for (const Case& expected : {Case{0, false, false}, Case{0, true, false}, Case{1, false, true},
                                 Case{1, true, false}, Case{2, false, true}, Case{2, true, true}}) {
        // Names the failing row, since the rows share the one EXPECT below.
        SCOPED_TRACE(testing::Message() << "setting " << expected.setting << ", authenticated "
                                        << expected.authenticated);
        authentication->setAuthenticated(expected.authenticated);
        EXPECT_EQ(list->isContentSuppressedForNotificationRequest(request("a", "t", expected.setting)),
                  expected.suppressed);
    }
}

// Requests a and b share the thread "ada" and become one cell, listed under b, the later one. The
// thread "bob" has a single hidden request, and d may show, so it keeps a cell with its own text.
// With the latest first this gives d, c, b.
TEST_F(KSFoyerHiddenPreviewsTests, HiddenPreviewsGatherByThreadAndShowNoText) {
    post(request("a", "ada", 1));
    post(request("b", "ada", 1));
    post(request("c", "bob", 1));
    post(request("d", "cal", 0));
    EXPECT_EQ(listed(), (std::vector<std::string>{"d", "c", "b"}));
    // The text counts the requests of the thread: two in "ada" read "2 Notifications", while the
    // single one in "bob" reads "Notification" with no number.
    EXPECT_EQ(shownMessage("b"), "2 Notifications");
    EXPECT_EQ(shownMessage("c"), "Notification");
    EXPECT_EQ(shownMessage("d"), "Lunch at noon? (d)");
    // One provider for each hidden thread, "ada" and "bob"; d shows its own content and needs
    // none.
    EXPECT_EQ(list->hiddenPreviewContentProviders().size(), 2u);
    expectCoverMatchesGolden(*cover, "KSFoyerHiddenPreviews-locked");

    // The request is built anew, so the withdrawal has to match by what the request says and not
    // by the object that was posted. It was the last one of its thread, and the thread's provider
    // goes with it. Providers are keyed by section and thread with a colon between them.
    cover->notificationDispatcher()->withdrawNotificationRequest(request("c", "bob", 1));
    RunLoop::advance(1);
    EXPECT_EQ(list->hiddenPreviewContentProviders().count("com.orvane.messages:bob"), 0u);
}

// Thread "ada" has setting 1 and opens on authentication; thread "secret" has setting 2 and stays
// gathered throughout. Having both in one list shows that a change of authentication regroups one
// thread without touching the other.
TEST_F(KSFoyerHiddenPreviewsTests, AuthenticatingExpandsWhatMayShowAndLockingGathersItAgain) {
    post(request("a", "ada", 1));
    post(request("b", "ada", 1));
    post(request("x", "secret", 2));
    post(request("y", "secret", 2));
    ASSERT_EQ(listed(), (std::vector<std::string>{"y", "b"}));

    authenticate(true);
    // Request a returns as a cell of its own at the front, ahead of y and b, although it was
    // posted first. Both requests of "ada" now show their own text.
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "y", "b"}));
    EXPECT_EQ(shownMessage("a"), "Lunch at noon? (a)");
    EXPECT_EQ(shownMessage("b"), "Lunch at noon? (b)");
    EXPECT_EQ(shownMessage("y"), "2 Notifications") << "a thread that never shows stays gathered";
    // The provider of "ada" is gone, so the one left belongs to "secret". It is told that the
    // device is authenticated even though its text stays hidden.
    ASSERT_EQ(list->hiddenPreviewContentProviders().size(), 1u);
    EXPECT_TRUE(list->hiddenPreviewContentProviders().begin()->second->isDeviceAuthenticated());

    authenticate(false);
    // Gathering again keeps a, the foremost request of the thread, and drops b; before the
    // authentication it was b that stood for the thread. Code that remembers the representative of
    // a thread across a lock would therefore point at the wrong request.
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "y"}));
    EXPECT_EQ(shownMessage("a"), "2 Notifications");
}

// The hint follows the cells that are on show, not the requests that were posted: there is none
// for an empty list or a hidden section.
TEST_F(KSFoyerHiddenPreviewsTests, TheListsHintTextGoesUnderItsFirstShownCell) {
    const auto platformList = list->listViewController();
    EXPECT_FALSE(platformList->notificationRequestShowingHintText()) << "no cell, no hint";
    post(request("a", "ada", 1));
    post(request("x", "secret", 2));
    ASSERT_TRUE(platformList->notificationRequestShowingHintText());
    // The later post stands first in the list, so the hint belongs to x and not to a.
    EXPECT_EQ(platformList->notificationRequestShowingHintText()->notificationIdentifier(), "x");
    // Hiding takes the cells away but not the requests: after the section is shown again x has its
    // cell back without a new post.
    platformList->hideRequestsForNotificationSectionIdentifier("com.orvane.messages", "");
    EXPECT_FALSE(platformList->notificationRequestShowingHintText()) << "a hidden section shows no cell";
    platformList->showRequestsForNotificationSectionIdentifier("com.orvane.messages", "");

    // The hidden preview under the hint is drawn again as the authentication changes.
    authenticate(true);
    EXPECT_EQ(shownMessage("x"), "Notification");
    EXPECT_TRUE(list->hiddenPreviewContentProviders().begin()->second->isDeviceAuthenticated());
}

namespace {

// The message is the bare identifier, so shownMessage() names the request a cell displays. Each
// call has the same thread, "calls", which means that only the contact can keep two of them apart.
NCNotificationRequestRef fromContact(const std::string& identifier, const std::string& contact) {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = "com.orvane.phone";
    fields.threadIdentifier = "calls";
    fields.contactIdentifier = contact;
    fields.content = {"Missed call", "", identifier, "Phone"};
    fields.options.coalescesWhenLocked = true;
    return NCNotificationRequest::withMutableRequest(std::move(fields));
}

// The fire date is reckoned from the moment of building, so 540 seconds left reads as 9:00 only if
// the cell is asked before a second has passed. The text "Snoozed" is what shows where no
// countdown takes its place.
NCNotificationRequestRef snoozedAlarm(const std::string& identifier, double secondsLeft) {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = "com.orvane.clock";
    fields.categoryIdentifier = KSFoyerNotificationListViewController::kAlarmSnoozeCountdownCategory;
    fields.content = {"Alarm", "", "Snoozed", "Clock"};
    fields.context = Value{{"BulletinContextSnoozeAlarmFireDate", Value(Date::now().dateByAddingTimeInterval(secondsLeft))}};
    return NCNotificationRequest::withMutableRequest(std::move(fields));
}

} // namespace

using KSFoyerNotificationCoalescingTests = KSFoyerHiddenPreviewsTests;

// The contact decides the gathering: a second call from "ada" replaces the first in the list,
// while a call from "grace" gets a cell and a provider of its own.
TEST_F(KSFoyerNotificationCoalescingTests, CallsOfOneContactShowAsOneCellOfTheLatest) {
    post(fromContact("first", "ada"));
    EXPECT_EQ(listed(), std::vector<std::string>{"first"});
    // Its cell asked, so its contact has a provider now.
    ASSERT_EQ(list->phoneCoalescingContentProviders().size(), 1u);
    // A copy of the pointer, kept so that the checks below can tell whether the same provider
    // lives on or has been replaced.
    const auto provider = list->phoneCoalescingContentProviders().front();

    post(fromContact("second", "ada"));
    EXPECT_EQ(listed(), std::vector<std::string>{"second"});
    // The provider made for the first call moves on to the second one; it is not made again for
    // each call.
    EXPECT_EQ(provider->notificationRequest()->notificationIdentifier(), "second");
    EXPECT_EQ(shownMessage("second"), "second");

    post(fromContact("other", "grace"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"other", "second"}));
    EXPECT_EQ(list->phoneCoalescingContentProviders().size(), 2u);

    // A request that names no contact is never gathered with another.
    post(fromContact("unnamed", ""));
    post(fromContact("unnamed too", ""));
    EXPECT_EQ(listed(), (std::vector<std::string>{"unnamed too", "unnamed", "other", "second"}));

    // Looks for this one provider by pointer and not at the size of the collection, since other
    // contacts may still have theirs.
    cover->notificationDispatcher()->withdrawNotificationRequest(fromContact("second", "ada"));
    RunLoop::advance(1);
    EXPECT_EQ(std::count(list->phoneCoalescingContentProviders().begin(), list->phoneCoalescingContentProviders().end(),
                         provider),
              0);
}

// Follows one countdown from its first text, through a tick, to the withdrawal that stops it.
TEST_F(KSFoyerNotificationCoalescingTests, ASnoozedAlarmCountsDownEverySecondUntilItsCellGoes) {
    // Posted without post(), whose advance would cost a second: 540 seconds read 9:00 here, and
    // after the single advance further down 539 seconds read 8:59.
    cover->notificationDispatcher()->postNotificationRequest(snoozedAlarm("snooze", 540));
    EXPECT_EQ(shownMessage("snooze"), "9:00 remaining");
    ASSERT_EQ(list->staticContentProviders().size(), 1u);
    // The collection holds the general provider type. The cast proves that this category got the
    // snooze countdown and gives access to its tick timer.
    const auto provider = std::dynamic_pointer_cast<KSSnoozeAlarmNotificationStaticContentProvider>(
        list->staticContentProviders().begin()->second);
    ASSERT_TRUE(provider);
    // This local hides the fixture's listed() helper for the rest of the test.
    const auto& listed = list->listViewController()->requests().front();
    const auto cell = list->listViewController()->cellViewControllerForNotificationRequest(listed);
    // Asking again for the same cell keeps the running countdown.
    EXPECT_EQ(list->notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
                  *list->listViewController(), listed, cell),
              provider);
    // The provider takes its title from the fourth content text, "Clock", and not from the first
    // one, "Alarm".
    EXPECT_EQ(provider->content().title, "Clock");
    // The cell draws itself again on each tick.
    EXPECT_EQ(provider->viewController(), cell);
    RunLoop::advance(1);
    EXPECT_EQ(shownMessage("snooze"), "8:59 remaining");
    ASSERT_TRUE(provider->tickTimer());
    EXPECT_TRUE(provider->tickTimer()->isValid());

    // The fire date differs from the posted one, so the withdrawal cannot depend on it. The test
    // still holds the provider, which shows that the timer is stopped by the removal and not
    // merely by the provider being destroyed.
    cover->notificationDispatcher()->withdrawNotificationRequest(snoozedAlarm("snooze", 0));
    RunLoop::advance(1);
    EXPECT_TRUE(list->staticContentProviders().empty());
    EXPECT_FALSE(provider->tickTimer()->isValid());

    // An alarm of another section, or of another category, gets no countdown.
    NCMutableNotificationRequest other = snoozedAlarm("plain", 60)->mutableCopy();
    // The section and the fire date entry stay as they were in a request that did count down; here
    // the category alone rules the countdown out.
    other.categoryIdentifier = "Alarm";
    post(NCNotificationRequest::withMutableRequest(std::move(other)));
    EXPECT_TRUE(list->staticContentProviders().empty());
}

// One request can be shown by several view controllers at once: its cell, the sizing view
// controller and a long look. Only the first may own the entry in staticContentProviders(), or the
// cell would lose the countdown that redraws it.
TEST_F(KSFoyerNotificationCoalescingTests, OnlyACellsShortLookKeepsARunningCountdown) {
    post(snoozedAlarm("snooze", 540));
    const auto listView = list->listViewController();
    const auto& listed = listView->requests().front();
    ASSERT_EQ(list->staticContentProviders().size(), 1u);
    // Kept for comparison after the sizing view controller has asked for a provider for the same
    // request.
    const auto cellProvider = list->staticContentProviders().begin()->second;

    // The list measures each cell with its sizing view controller: that
    // countdown stops at once and never takes the cell's place.
    const auto sizing = std::dynamic_pointer_cast<KSSnoozeAlarmNotificationStaticContentProvider>(
        list->notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
            *listView, listed, listView->sizingViewController()));
    ASSERT_TRUE(sizing);
    // Accepts either no timer at all or one that has been stopped; what matters is that nothing
    // goes on ticking for a measurement.
    EXPECT_FALSE(sizing->tickTimer() && sizing->tickTimer()->isValid());
    ASSERT_EQ(list->staticContentProviders().size(), 1u);
    EXPECT_EQ(list->staticContentProviders().begin()->second, cellProvider);

    // Its long look shows the alarm itself.
    listView->presentLongLookForNotificationRequest(listed);
    RunLoop::advance(1);
    ASSERT_TRUE(listView->longLookViewController());
    // Without a provider the long look falls back to the request's own text, "Snoozed".
    EXPECT_FALSE(listView->longLookViewController()->staticContentProvider());
    EXPECT_EQ(listView->longLookViewController()->displayedContent().message, "Snoozed");
    // One second went by in post() and one after the long look was presented: 540 - 2 = 538
    // seconds, or 8:58. The cell's countdown ran on through both the measuring and the long look.
    EXPECT_EQ(shownMessage("snooze"), "8:58 remaining");
}

// The list gives no provider to a view controller with the long look, although the same request is
// gathered in its cell at that moment. What protects the content there is the passcode asked for
// before the long look opens, as the next test shows.
TEST_F(KSFoyerHiddenPreviewsTests, AHiddenPreviewShowsOnlyInTheShortLook) {
    post(request("a", "ada", 1));
    post(request("b", "ada", 1));
    const auto listView = list->listViewController();
    const auto& shown = listView->requests().front();
    const auto longLook = std::make_shared<NCNotificationViewController>(shown, NCNotificationViewController::Look::Long);
    EXPECT_FALSE(list->notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
        *listView, shown, longLook));
    EXPECT_EQ(shownMessage("b"), "2 Notifications");
}

// The long look shows a request's own content: while its preview is hidden
// from this user it opens only once the passcode has been given.
TEST_F(KSFoyerHiddenPreviewsTests, AHiddenPreviewOpensIntoItsLongLookOnlyAfterThePasscode) {
    post(request("a", "ada", 1));
    post(request("s", "sam", 0));
    const auto listView = list->listViewController();
    // Hands back the list's own request, or a null reference when none has that name. Both returns
    // of the lambda must have one type, hence the spelled-out reference at the end.
    const auto requestNamed = [&](const std::string& identifier) {
        for (const auto& item : listView->requests()) {
            if (item->notificationIdentifier() == identifier) return item;
        }
        return NCNotificationRequestRef{};
    };
    // Empty means that no answer has come yet, which a plain bool could not tell from a refusal.
    std::optional<bool> shown;
    list->notificationListViewControllerShouldFinishLongLookTransitionForNotificationRequest(
        *listView, requestNamed("s"), [&shown](bool finish) { shown = finish; });
    // The run loop has not advanced since the call, so the answer must have come before the call
    // returned.
    EXPECT_EQ(shown, true) << "a preview that shows opens at once";

    shown.reset();
    list->notificationListViewControllerShouldFinishLongLookTransitionForNotificationRequest(
        *listView, requestNamed("a"), [&shown](bool finish) { shown = finish; });
    RunLoop::advance(1);
    EXPECT_FALSE(shown.has_value()) << "it waits for the passcode";
    // The passcode is on screen, but asking for it has authenticated nobody, so the long look
    // stays undecided.
    EXPECT_TRUE(cover->isPasscodeLockVisible());
    EXPECT_FALSE(authentication->isAuthenticated());
}

namespace {

// Records the run and reports success before returning. A test can thus check separately that the
// action ran and that its result reached the caller.
class RecordingRunner final : public NCNotificationActionRunner {
public:
    void executeAction(const NCNotificationActionRef& action, std::int64_t, const Value&,
                       const std::function<void(bool)>& completion) override {
        ran.push_back(action->identifier());
        completion(true);
    }
    std::vector<std::string> ran;
};

// The actions of a test share one runner, so its record shows the order in which they ran and any
// that ran too early.
NCNotificationActionRef action(const std::string& identifier, bool requiresAuthentication,
                               const std::shared_ptr<NCNotificationActionRunner>& runner) {
    NCMutableNotificationAction fields;
    fields.identifier = identifier;
    fields.title = identifier;
    fields.requiresAuthentication = requiresAuthentication;
    fields.actionRunner = runner;
    return NCNotificationAction::withMutableAction(std::move(fields));
}

} // namespace

// The long look of a device unlocked since it started offers a request's
// actions only while the request's content shows; an action
// runs once the dispatcher permits it (after the passcode when it asks for
// it, the long look staying meanwhile), and the user's clear gesture clears
// the request from the cover.
TEST_F(KSFoyerHiddenPreviewsTests, TheLongLooksActionsRunWhenPermittedAndAClearedRequestLeaves) {
    const auto listView = list->listViewController();
    const auto runner = std::make_shared<RecordingRunner>();
    // A request is changed through a mutable copy and built again. The two actions differ in
    // whether they ask for authentication, which is the difference the rest of the test follows.
    NCMutableNotificationRequest fields = request("s", "sam", 0)->mutableCopy();
    fields.supplementaryActions[NCNotificationActionEnvironmentDefault] = {action("archive", false, runner),
                                                                            action("reply", true, runner)};
    const auto shown = NCNotificationRequest::withMutableRequest(fields);
    const auto hidden = request("a", "ada", 1);
    // Asked before anything is posted, so these answers rest on the request and the authentication
    // and not on the state of the list.
    EXPECT_TRUE(list->notificationListViewControllerShouldAllowInteractionsForNotificationRequest(*listView, shown));
    EXPECT_TRUE(list->notificationListViewControllerShowSupplementaryActionsForNotificationRequest(*listView, shown));
    EXPECT_FALSE(list->notificationListViewControllerShowSupplementaryActionsForNotificationRequest(*listView, hidden))
        << "its content is hidden";

    // Through the shell's dispatcher, which clears it again.
    shell.application()->notificationDispatcher()->dispatcher()->postNotificationWithRequest(shown);
    RunLoop::advance(1);
    ASSERT_EQ(listed(), std::vector<std::string>{"s"});
    listView->presentLongLookForNotificationRequest(shown);
    const auto offered = listView->longLookActions();
    // The size is asserted before the indexing below. The order is that of the request: archive
    // first, reply second.
    ASSERT_EQ(offered.size(), 2u);
    std::optional<bool> ran;
    listView->performLongLookAction(offered[0], Value(), [&ran](bool result) { ran = result; });
    RunLoop::advance(1);
    // Archive asks for no authentication, so it runs and reports back although the device is
    // locked.
    EXPECT_EQ(ran, true);
    EXPECT_EQ(runner->ran, std::vector<std::string>{"archive"});

    ran.reset();
    listView->performLongLookAction(offered[1], Value(), [&ran](bool result) { ran = result; });
    RunLoop::advance(1);
    EXPECT_FALSE(ran.has_value()) << "it waits for the passcode";
    EXPECT_TRUE(cover->isPasscodeLockVisible());
    // The long look must stay while the passcode is awaited, because the pending action was
    // started from it. The record still holds archive alone: reply has not run ahead of the
    // permission.
    EXPECT_TRUE(list->listSuppressLongLookDismissal());
    EXPECT_EQ(runner->ran, std::vector<std::string>{"archive"});

    // Clears the request while reply is still waiting for the passcode; the wait does not hold the
    // request on the cover.
    listView->clearNotificationRequest(shown);
    RunLoop::advance(1);
    EXPECT_EQ(listed(), std::vector<std::string>{}) << "cleared from the cover";
}
