/*
 * Turns alert items into notification requests, sends them through a dispatcher to a destination
 * that records them, and runs the actions made for an item to see what becomes of it. Presenting
 * an item posts a request, and dismissing it withdraws the one with the same identifier. Action
 * results come back through a completion, which a helper collects after draining the run loop. The
 * unlocking test first sets the state of the shared authentication controller and then locks the
 * UI, as the outcome depends on both.
 */
#include "base/KSShellServices.h"
#include "notifications/KSUserAlertNotificationSource.h"

#include "notifications/tests/KSNotificationsTesting.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemsController.h"
#include "icons/KSIconStrings.h"
#include "lock/KSUserAuthenticationController.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "harness/TestEnvironment.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class TextAlertItem final : public KSAlertItem {
public:
    TextAlertItem(std::string title, std::string message) : title(std::move(title)), message(std::move(message)) {}
    std::string alertTitle() const override { return title; }
    std::string alertMessage() const override { return message; }
    // Counts the calls and does nothing else, so a test can tell a second run from the first.
    void performUnlockAction() override { ++unlockActions; }
    std::string title;
    std::string message;
    int unlockActions = 0;
};

// The lock-screen list: records what it is given.
class LockScreenList final : public Object, public NCNotificationDestination {
public:
    // The same constant that the source's requests carry as their destination.
    std::string identifier() const override { return NCNotificationDestinationLockScreen; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override { posted.push_back(request); }
    void modifyNotificationRequest(const NCNotificationRequestRef&) override {}
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override {
        // The identifier is enough to tell which item's request was taken back.
        withdrawn.push_back(request->notificationIdentifier());
    }
    std::vector<NCNotificationRequestRef> posted;
    std::vector<std::string> withdrawn;
};

std::optional<bool> run(const NCNotificationActionRef& action) {
    // Has three outcomes: true or false as reported by the action, or empty when the completion
    // has not been called by the time the run loop is idle.
    std::optional<bool> ran;
    action->actionRunner()->executeAction(action, 4, Value(), [&](bool value) { ran = value; });
    RunLoop::runUntilIdle();
    return ran;
}

} // namespace

TEST(KSUserAlertNotificationSourceTests, PresentingAndDismissingAnItemPostsAndWithdrawsItsOwnRequest) {
    const auto library = std::make_shared<NCNotificationDispatcher>(nullptr);
    const auto list = std::make_shared<LockScreenList>();
    // Registered before anything is presented, so that the list is there for the first post.
    library->registerDestination(list);
    KSUserAlertNotificationSource source(library);
    const auto first = std::make_shared<TextAlertItem>("Low battery", "10% left");
    // Same class and same title as the first, so neither of these can be what sets the two
    // identifiers apart.
    const auto second = std::make_shared<TextAlertItem>("Low battery", "5% left");

    EXPECT_TRUE(source.canPresentMultipleAlertItemsSimultaneously());
    source.presentAlertItemAnimated(first, true);
    source.presentAlertItemAnimated(second, true);
    ASSERT_EQ(list->posted.size(), 2u);
    // Refers into the vector, which holds good because nothing more is posted after this.
    const auto& request = list->posted[0];
    EXPECT_NE(request->notificationIdentifier(), list->posted[1]->notificationIdentifier())
        << "items of one class are told apart by their hashes";
    EXPECT_EQ(request->sectionIdentifier(), "com.orvane.kestrine." + first->className());
    EXPECT_EQ(request->requestDestinations(), std::set<std::string>{NCNotificationDestinationLockScreen});
    EXPECT_EQ(request->content().title, "Low battery");
    EXPECT_EQ(request->content().message, "10% left");
    // The action names are built on the request's own: a request called "a" has the actions
    // "a-default" and "a-dismiss".
    EXPECT_EQ(request->defaultAction()->identifier(), request->notificationIdentifier() + "-default");
    EXPECT_EQ(request->clearAction()->identifier(), request->notificationIdentifier() + "-dismiss");
    // Kept until dismissed, below pass cards, and clearable as the item allows.
    EXPECT_EQ(request->options().lockScreenPersistence, 1);
    EXPECT_EQ(request->options().lockScreenPriority, 200);
    EXPECT_FALSE(request->options().hidesClearActionInList);

    source.dismissAlertItemAnimated(first, true);
    // One entry only: the second item's request stays, although it has the same title.
    EXPECT_EQ(list->withdrawn, std::vector<std::string>{request->notificationIdentifier()});
}

TEST(KSUserAlertNotificationSourceTests, AnItemWithOnlyATitleShowsTheSystemHeaderOverIt) {
    const auto request = KSUserAlertNotificationSource::notificationRequestWithAlertItem(
        std::make_shared<TextAlertItem>("Update installed", ""));
    // With an empty message the item's title moves down into the message, and the freed title
    // takes the system header.
    EXPECT_EQ(request->content().title, KSIconLocalizedString("SYSTEM_NOTIFICATION_HEADER"));
    EXPECT_EQ(request->content().message, "Update installed");
}

TEST(KSUserAlertNotificationSourceTests, TheDefaultActionPerformsTheUnlockActionOnlyAfterASuccessfulUnlock) {
    // Not const, because the last part of the test lets go of the item.
    auto item = std::make_shared<TextAlertItem>("Call failed", "");
    const auto action = KSUserAlertNotificationSource::defaultNotificationActionForKSAlertItem(item);
    // The action asks for no authentication of its own; the passcode comes in through the unlock
    // that it starts when run.
    EXPECT_FALSE(action->requiresAuthentication());

    // Already authenticated when the lock comes, so the unlock goes through without a passcode.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSNotificationsTestLockUI();
    EXPECT_EQ(run(action), true);
    EXPECT_EQ(item->unlockActions, 1);

    KSUserAuthenticationController::sharedInstance()->setPasscode("135790");
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    // Locked again, since the first run has unlocked the UI.
    KSNotificationsTestLockUI();
    // Either false or no answer yet will do here. The unchanged count below is what shows that the
    // item was left alone.
    EXPECT_NE(run(action), true) << "the unlock waits for the passcode";
    EXPECT_EQ(item->unlockActions, 1);

    // The test held the only lasting reference: the action does not keep its item alive.
    item.reset();
    // This has to be a reported false, not silence, so whoever ran the action is not left waiting.
    EXPECT_EQ(run(action), false) << "the item has gone: nothing to do";
}

TEST(KSUserAlertNotificationSourceTests, TheDismissActionTakesTheItemAway) {
    auto item = std::make_shared<TextAlertItem>("Call failed", "");
    // The item must be active first, or its absence at the end would prove nothing.
    KSAlertItem::activateAlertItem(item);
    const auto controller = KSShellServices::current().alerts().alertItemsController();
    ASSERT_TRUE(controller->hasAlertOfClass<TextAlertItem>());
    const auto action = KSUserAlertNotificationSource::dismissNotificationActionForKSAlertItem(item);
    EXPECT_EQ(run(action), true);
    EXPECT_FALSE(controller->hasAlertOfClass<TextAlertItem>());
}

TEST(KSUserAlertNotificationSourceTests, TheRequestShowsTheItemsIconAndAttachmentWhenItHasThem) {
    const std::string picture = FileManager::join(TestEnvironment::sourceDirectory(),
                                                  "Kestrine/cover/tests/goldens/KSFoyerMainPage-notifications.png");
    auto item = std::make_shared<TextAlertItem>("Photo saved", "In your library");
    // Made before the item has any picture, to show that both images are left out.
    const auto plain = KSUserAlertNotificationSource::notificationRequestWithAlertItem(item);
    EXPECT_FALSE(plain->content().icon);
    EXPECT_FALSE(plain->content().attachmentImage) << "no attachment, none in the request";
    EXPECT_EQ(plain->content().date, Date::now());

    item->setIconImagePath(picture);
    item->setAttachmentImagePath(picture);
    // A request takes the item as it is when built, so a new one is needed after the paths are
    // set.
    const auto pictured = KSUserAlertNotificationSource::notificationRequestWithAlertItem(item);
    EXPECT_TRUE(pictured->content().icon);
    EXPECT_TRUE(pictured->content().attachmentImage);
}
