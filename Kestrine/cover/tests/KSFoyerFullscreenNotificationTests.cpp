/*
 * Posts full-screen notifications to the locked cover's dispatcher and checks the cards that come
 * up: their title and buttons, and what the lock, volume and home buttons do to them. The
 * dispatcher's delegate is replaced by a recorder, so a performed action shows up as an identifier
 * in a list while the card's own dismissal still runs for real. Requests are built from a small
 * spec with defaults, and the cards are read back from the cover's modal presentation. Tests that
 * show several cards in turn take one down before posting the next, because the helper answers the
 * first card it finds.
 */
#include "KSFoyerLockedShellTest.h"

#include "cover/KSFoyerFullscreenNotificationViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerViewController.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "usernotifications/NCNotificationDestination.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands in for the shell's notification dispatch: it notes every action it
// is asked to carry out.
class RecordingDispatch : public NCNotificationDestinationDelegate {
public:
    // The overrides with empty bodies are there because the interface asks for them; the tests
    // look at executed actions alone.
    void destinationDidBecomeReadyToReceiveNotifications(NCNotificationDestination&) override {}
    void destinationDidBecomeReadyToReceiveNotificationsPassingTest(
        NCNotificationDestination&, const std::function<bool(const NCNotificationRequestRef&)>&) override {}
    void destinationWillPresentNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef&,
                                                   bool) override {}
    void destinationRequestsClearingNotificationRequest(NCNotificationDestination&,
                                                        const NCNotificationRequestRef&) override {}
    void destinationRequestsPermissionToExecuteAction(NCNotificationDestination&, const NCNotificationActionRef&,
                                                      const NCNotificationRequestRef&, const Value&,
                                                      const std::function<void(bool)>&) override {}
    // Notes the identifier and leaves the callback uncalled. Cards with dismissing actions still
    // go away in the tests below, so their dismissal does not wait for that answer.
    void destinationExecutesAction(NCNotificationDestination&, const NCNotificationActionRef& action,
                                   const NCNotificationRequestRef&, const Value&,
                                   const std::function<void(bool)>&) override {
        performed.push_back(action->identifier());
    }
    // In the order performed, oldest first, which lets a test look at back() for the latest
    // action.
    std::vector<std::string> performed;
};

// The identifier doubles as the title, so a button's text can be compared directly with the action
// it stands for.
NCNotificationActionRef action(const std::string& identifier, bool dismisses = true) {
    NCMutableNotificationAction fields;
    fields.identifier = identifier;
    fields.title = identifier;
    fields.shouldDismissNotification = dismisses;
    return NCNotificationAction::withMutableAction(fields);
}

// Tests name just the fields they change. Designated initialisers have to follow the order of
// declaration, so moving a field here can break the calls.
struct Request {
    std::string identifier = "alarm";
    // The title comes from the third text, then the first, then the second, taking the first one
    // that is not empty. These defaults therefore give "07:00 Alarm".
    NCNotificationContent content{"Wake up", "Alarm", "07:00 Alarm"};
    std::vector<std::string> defaultActions{};
    bool silenceDismisses = false;
};

// Every request asks for full-screen presentation and has a clear and a silence action. The
// silence action dismisses the card only if the spec says so.
NCNotificationRequestRef makeRequest(const Request& spec) {
    NCMutableNotificationRequest request;
    request.notificationIdentifier = spec.identifier;
    request.sectionIdentifier = "com.orvane.clock";
    request.content = spec.content;
    request.options.requestsFullScreenPresentation = true;
    request.clearAction = action("clear");
    request.silenceAction = action("silence", spec.silenceDismisses);
    // With no default actions the loop does not touch supplementaryActions, so the request carries
    // no actions for the default environment.
    for (const auto& identifier : spec.defaultActions) {
        request.supplementaryActions[NCNotificationActionEnvironmentDefault].push_back(action(identifier));
    }
    return NCNotificationRequest::withMutableRequest(std::move(request));
}

// The locked cover, whose dispatcher hands actions to a recorder.
class KSFoyerFullscreenNotificationTests : public KSFoyerLockedShellTest {
protected:
    // The base class has to run first, since the cover comes from it. The recorder is set before
    // any test posts, so no action goes to the shell's own dispatch.
    void SetUp() override {
        KSFoyerLockedShellTest::SetUp();
        dispatcher = cover->notificationDispatcher();
        ASSERT_TRUE(dispatcher->isActive());
        dispatcher->setDelegate(dispatch);
    }

    // Collects the full-screen cards in the order the presentation controller lists them and skips
    // any other modal content.
    std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>> cards() const {
        std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>> found;
        for (const auto& content : cover->layers().modalPresentationController()->contentViewControllers()) {
            if (auto card = std::dynamic_pointer_cast<KSFoyerFullscreenNotificationViewController>(content)) {
                found.push_back(card);
            }
        }
        return found;
    }

    // Posts, gives the card a second to come up, and answers the first card shown. With another
    // card already up that need not be the new one, and with none up it is null.
    std::shared_ptr<KSFoyerFullscreenNotificationViewController> post(const Request& spec) {
        dispatcher->postNotificationRequest(makeRequest(spec));
        RunLoop::advance(1);
        const auto shown = cards();
        return shown.empty() ? nullptr : shown.front();
    }

    std::shared_ptr<KSFoyerNotificationDispatcher> dispatcher;
    // Created together with the fixture, so it exists by the time SetUp hands it to the
    // dispatcher.
    std::shared_ptr<RecordingDispatch> dispatch = std::make_shared<RecordingDispatch>();
};

} // namespace

// With no actions, clear becomes the secondary button and there is no primary. One action fills
// the primary alone; of three, the first two get buttons and "later" gets none.
TEST_F(KSFoyerFullscreenNotificationTests, TheDefaultActionsChooseTheButtons) {
    struct Case {
        std::vector<std::string> actions;
        std::optional<std::string> primary;
        std::optional<std::string> secondary;
    };
    for (const Case& expected : {Case{{}, std::nullopt, "clear"}, Case{{"snooze"}, "snooze", std::nullopt},
                                 Case{{"snooze", "stop", "later"}, "snooze", "stop"}}) {
        SCOPED_TRACE(expected.actions.size());
        // The number of actions makes the identifier, giving "alarm-0", "alarm-1" and "alarm-3",
        // so no case shares one with another.
        const auto card = post(Request{.identifier = "alarm-" + std::to_string(expected.actions.size()),
                                       .defaultActions = expected.actions});
        ASSERT_TRUE(card);
        const auto view = card->modalView();
        ASSERT_TRUE(view);
        EXPECT_TRUE(std::dynamic_pointer_cast<KSFoyerFullscreenNotificationView>(view));
        EXPECT_EQ(view->titleText(), std::optional<std::string>("07:00 Alarm"));
        EXPECT_EQ(view->primaryActionButtonText(), expected.primary);
        EXPECT_EQ(view->secondaryActionButtonText(), expected.secondary);
        EXPECT_FALSE(view->showsStatusText());
        // Dismissing means clear in all three cases, even when clear has no button of its own.
        EXPECT_EQ(card->dismissAction()->identifier(), "clear");
        // The card has to be gone before the next case, or post() could answer this one again.
        dispatcher->withdrawNotificationRequest(card->notificationRequest());
        RunLoop::advance(1);
        EXPECT_TRUE(cards().empty());
    }
}

// The third text is empty in both rows. The first row then shows "Wake up"; the second, with its
// first text empty too, shows "Alarm".
TEST_F(KSFoyerFullscreenNotificationTests, TheTitleFallsBackToTheTitleAndThenTheSubtitle) {
    for (const auto& [content, title] :
         {std::pair{NCNotificationContent{"Wake up", "Alarm", ""}, "Wake up"},
          std::pair{NCNotificationContent{"", "Alarm", ""}, "Alarm"}}) {
        const auto card = post(Request{.identifier = title, .content = content});
        ASSERT_TRUE(card);
        EXPECT_EQ(card->modalView()->titleText(), std::optional<std::string>(title));
        dispatcher->withdrawNotificationRequest(card->notificationRequest());
        RunLoop::advance(1);
    }
}

TEST_F(KSFoyerFullscreenNotificationTests, ButtonsAndHardwareButtonsPerformTheirActions) {
    const auto card = post(Request{.defaultActions = {"snooze", "stop"}});
    ASSERT_TRUE(card);
    // The secondary action is the second default action, "stop". Performing it also takes the card
    // down, since action() makes dismissing actions unless told otherwise.
    card->handleSecondaryActionForView(*card->modalView());
    EXPECT_EQ(dispatch->performed, std::vector<std::string>{"stop"});
    RunLoop::advance(1);
    EXPECT_TRUE(cards().empty());

    const auto second = post(Request{.identifier = "second", .defaultActions = {"snooze", "stop"}});
    ASSERT_TRUE(second);
    // The lock button performs the primary action, here "snooze".
    NotificationCenter::defaultCenter()->post(std::string(KSLockButtonPressedNotification));
    // The list still holds "stop" from the first card, so just the latest entry is compared.
    EXPECT_EQ(dispatch->performed.back(), "snooze");
    RunLoop::advance(1);
    EXPECT_TRUE(cards().empty());
}

TEST_F(KSFoyerFullscreenNotificationTests, AVolumeChangeSilencesAndGoesOnlyWhenTheSilenceDismisses) {
    // The default spec has a silence action that does not dismiss: it is performed once and the
    // card stays up.
    const auto card = post(Request{});
    ASSERT_TRUE(card);
    NotificationCenter::defaultCenter()->post(std::string(KSVolumeChangedNotification));
    RunLoop::advance(1);
    EXPECT_EQ(dispatch->performed, std::vector<std::string>{"silence"});
    EXPECT_EQ(cards().size(), 1u);
    // Withdrawn by hand because silencing left it up. Otherwise the final check for no cards would
    // fail on this one.
    dispatcher->withdrawNotificationRequest(card->notificationRequest());
    RunLoop::advance(1);

    ASSERT_TRUE(post(Request{.identifier = "dismissing", .silenceDismisses = true}));
    NotificationCenter::defaultCenter()->post(std::string(KSVolumeChangedNotification));
    RunLoop::advance(1);
    EXPECT_TRUE(cards().empty());
}

TEST_F(KSFoyerFullscreenNotificationTests, TheHomeButtonClearsTheCardAndTakesThePress) {
    ASSERT_TRUE(post(Request{.defaultActions = {"Snooze", "Stop"}}));
    // True means the cover used up the press. The action performed is clear, although the card has
    // buttons for two other actions.
    EXPECT_TRUE(cover->handleMenuButtonTap());
    EXPECT_EQ(dispatch->performed, std::vector<std::string>{"clear"});
    RunLoop::advance(1);
    EXPECT_TRUE(cards().empty());
}

TEST_F(KSFoyerFullscreenNotificationTests, ALockButtonWithoutAPrimaryActionOnlyLogs) {
    const auto card = post(Request{});
    ASSERT_TRUE(card);
    // Without default actions there is no primary action, so the lock button has nothing to
    // perform and the card stays.
    ASSERT_FALSE(card->primaryAction());
    NotificationCenter::defaultCenter()->post(std::string(KSLockButtonPressedNotification));
    RunLoop::advance(1);
    EXPECT_TRUE(dispatch->performed.empty());
    EXPECT_EQ(cards().size(), 1u);
}

TEST_F(KSFoyerFullscreenNotificationTests, AnUpdateOnlyLogsAndReachesTheFirstCardOfTheIdentifier) {
    ASSERT_TRUE(post(Request{}));
    // Posting the same identifier again adds a second card and does not replace the first.
    ASSERT_TRUE(post(Request{.content = {"", "", "Second"}}));
    ASSERT_EQ(cards().size(), 2u);
    // Both cards share this identifier, yet neither may take over the new title.
    dispatcher->modifyNotificationRequest(makeRequest(Request{.content = {"", "", "Changed"}}));
    RunLoop::advance(1);
    for (const auto& card : cards()) {
        EXPECT_NE(card->modalView()->titleText(), std::optional<std::string>("Changed"));
    }
    // A newly built request is enough to withdraw a card, so the match goes by its identifier and
    // not by the object. One call removes one of the two cards.
    dispatcher->withdrawNotificationRequest(makeRequest(Request{}));
    RunLoop::advance(1);
    EXPECT_EQ(cards().size(), 1u);
    // An identifier that no card has leaves the remaining card alone.
    dispatcher->withdrawNotificationRequest(makeRequest(Request{.identifier = "not-shown"}));
    RunLoop::advance(1);
    EXPECT_EQ(cards().size(), 1u);
}

// The card is used on its own, without cover or dispatcher, to pin down its order of calls: one
// post with a real request first, and the view after that.
TEST(KSFoyerFullscreenNotificationCardTests, ASecondPostOrAViewBeforeThePostIsRefused) {
    const auto card = std::make_shared<KSFoyerFullscreenNotificationViewController>();
    EXPECT_THROW(card->view(), InternalInconsistencyException);
    EXPECT_THROW(card->postNotificationRequest(nullptr), InternalInconsistencyException);
    // The refused null post leaves the card unused, so this first real post is accepted. A second
    // one is refused even though its request has the same contents.
    card->postNotificationRequest(makeRequest(Request{}));
    EXPECT_THROW(card->postNotificationRequest(makeRequest(Request{})), InternalInconsistencyException);
}
