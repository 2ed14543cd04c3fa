/*
 * Checks a full screen alarm: which action a volume press, the lock button, a tap or an unlock
 * sends, and how the lock screen shows and removes the alarm. Bulletins come from alarm(), whose
 * handlers append their names to `sent`, so the vector tells which actions ran, in what order and
 * how often. The earlier tests use the alarm's controller alone; the last two go through the lock
 * screen, which adds the overlay and registers the controller for the unlock. Once one action has
 * gone out, later presses and dismissals send nothing more.
 */
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenFullscreenBulletinAlerts.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewControllerTestApi.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "lock/KSLockScreenActionManager.h"
#include "workspace/KSLockScreenActionContext.h"

#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KSLockScreenFullscreenBulletinTests : public testing::Test {
protected:
    // An alarm whose actions are recorded in `sent`.
    std::shared_ptr<KSAwayBulletinListItem> alarm(bool snooze, bool alternate, std::string alternateLabel = {},
                                                  std::string fullAlternateLabel = {}) {
        auto bulletin = std::make_shared<TDBulletin>();
        // Alarms built here share this ID, so two of them differ as items but not by bulletin ID.
        bulletin->bulletinID = "alarm-1";
        bulletin->sectionID = "com.example.clock";
        bulletin->message = "Wake up";
        bulletin->wantsFullscreenPresentation = true;
        const auto action = [this](std::string name) {
            TDBulletinAction result;
            result.identifier = name;
            // The handler keeps a copy of the name but only a pointer to the fixture, so it must
            // not run after the test has ended.
            result.handler = [this, name](std::int64_t) {
                sent.push_back(name);
                return true;
            };
            return result;
        };
        // The dismiss action is there for every alarm, while snooze and alternate are left unset
        // unless asked for; the controller's choice of action depends on which are present.
        bulletin->dismissAction = action("dismiss");
        if (snooze)
            bulletin->snoozeAction = action("snooze");
        if (alternate)
            bulletin->alternateAction = action("alternate");
        // The labels are set even when there is no alternate action, which lets a test pair a
        // label with a missing action.
        bulletin->alternateActionLabel = std::move(alternateLabel);
        bulletin->fullAlternateActionLabel = std::move(fullAlternateLabel);
        return KSAwayBulletinListItem::withBulletinAndObserver(bulletin, nullptr);
    }

    std::shared_ptr<KSLockScreenFullscreenBulletinViewController> controllerFor(
        const std::shared_ptr<KSAwayBulletinListItem>& item) {
        auto controller = KSLockScreenFullscreenBulletinViewController::make();
        controller->setBulletinItem(item);
        // Loads the view once the item is set, so the overlay exists and already carries the
        // item's texts when the caller gets the controller.
        controller->view();
        return controller;
    }

    std::vector<std::string> sent;
};

TEST_F(KSLockScreenFullscreenBulletinTests, TheVolumeSnoozesOnceAndLaterPressesOnlyLog) {
    // The short label is empty and the full one given, so the button shows "Snooze" as it stands,
    // without the phrase that wraps a short label.
    const auto controller = controllerFor(alarm(true, true, "", "Snooze"));
    EXPECT_EQ(controller->overlayView()->titleLabel()->text(), "Wake up");
    EXPECT_EQ(controller->overlayView()->actionButton()->titleForState(TKControlStateNormal), "Snooze");
    // The alarm has an alternate action too; the volume button picks the snooze.
    EXPECT_TRUE(controller->handleVolumeUpButtonPressed());
    EXPECT_TRUE(controller->handleVolumeDownButtonPressed()) << "still handled";
    // A third press, this time by the lock button, is swallowed as well: `sent` still holds the
    // single "snooze" below.
    NotificationCenter::defaultCenter()->post(std::string(KSLockButtonPressedNotification));
    EXPECT_EQ(sent, std::vector<std::string>{"snooze"});
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSLockScreenFullscreenBulletinViewController already performed action"));
}

// The alarm's message and its action stand in the overlay, which a tap reaches.
TEST_F(KSLockScreenFullscreenBulletinTests, TheOverlayShowsTheMessageAndTheActionAndTakesTaps) {
    const auto controller = controllerFor(alarm(false, true, "snooze"));
    const auto& overlay = controller->overlayView();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->titleLabel()->superview(), overlay);
    EXPECT_EQ(overlay->subtitleLabel()->superview(), overlay);
    EXPECT_EQ(overlay->actionButton()->superview(), overlay);
    // Only the presence of a recogniser is checked here; what a tap sends is tested through
    // handleTapGestureFromView.
    EXPECT_FALSE(overlay->gestureRecognizers().empty()) << "a tap on the overlay runs the alternate action";
}

TEST_F(KSLockScreenFullscreenBulletinTests, WithoutSnoozeOrAlternateTheLockButtonDismisses) {
    // A label without its action: the title must depend on the action, not on the label.
    const auto controller = controllerFor(alarm(false, false, "Snooze"));
    // False means the press was not handled, as there is no snooze to run. It also does not count
    // as the alarm's one action, so the lock button can still dismiss below.
    EXPECT_FALSE(controller->handleVolumeUpButtonPressed());
    EXPECT_EQ(KSLockScreenFullscreenBulletinViewControllerTestApi::titleForAlternateActionButton(*controller),
              std::nullopt)
        << "no alternate action, no title";
    controller->handleTapGestureFromView(*controller->overlayView());
    EXPECT_TRUE(sent.empty()) << "a tap has nothing to do";
    NotificationCenter::defaultCenter()->post(std::string(KSLockButtonPressedNotification));
    EXPECT_EQ(sent, std::vector<std::string>{"dismiss"});
}

TEST_F(KSLockScreenFullscreenBulletinTests, AShortAlternateLabelGoesIntoTheShellsPhrase) {
    const auto controller = controllerFor(alarm(false, true, "snooze"));
    // The short label "snooze" is put into a phrase and gives "Tap to snooze"; a full label would
    // be used unchanged.
    EXPECT_EQ(KSLockScreenFullscreenBulletinViewControllerTestApi::titleForAlternateActionButton(*controller),
              "Tap to snooze");
    controller->handleTapGestureFromView(*controller->overlayView());
    EXPECT_EQ(sent, std::vector<std::string>{"alternate"});
}

TEST_F(KSLockScreenFullscreenBulletinTests, TheLockScreenShowsTheAlarmOnTopAndDismissingAfterASnoozeSendsNothingMore) {
    const auto lockScreen = std::make_shared<KSLockScreenViewController>();
    ASSERT_TRUE(KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen));
    // Kept for the dismissal further down, which acts only when it is given the item being shown.
    const auto item = alarm(true, true);
    lockScreen->presentFullscreenBulletinAlertWithItem(item);
    ASSERT_NE(lockScreen->fullscreenBulletins().controller(), nullptr);
    // The list runs from lowest to highest priority, so the overlay on top is the last one.
    EXPECT_EQ(lockScreen->prioritizedOverlays().back(), lockScreen->fullscreenBulletins().overlayContext());
    EXPECT_EQ(lockScreen->fullscreenBulletins().overlayContext()->priority(), 5u);
    // This press sends the "snooze" that the final check expects to find alone.
    EXPECT_TRUE(lockScreen->handleVolumeUpButtonPressed()) << "the alarm takes the volume first";

    // This alarm has the same bulletin ID as the one shown but is a different item, so the ID
    // alone is not enough to dismiss.
    lockScreen->dismissFullscreenBulletinAlertWithItemReason(alarm(false, false), "bulletin removed");
    EXPECT_NE(lockScreen->fullscreenBulletins().controller(), nullptr) << "another item leaves the alarm alone";
    lockScreen->dismissFullscreenBulletinAlertWithItemReason(item, "bulletin removed");
    EXPECT_EQ(lockScreen->fullscreenBulletins().controller(), nullptr);
    EXPECT_TRUE(lockScreen->prioritizedOverlays().empty());
    // No "dismiss" follows the snooze, although the alarm has a dismiss action and was just taken
    // down.
    EXPECT_EQ(sent, std::vector<std::string>{"snooze"});
}

TEST_F(KSLockScreenFullscreenBulletinTests, WhileTheAlarmShowsTheUnlockDismissesItOnce) {
    const auto lockScreen = std::make_shared<KSLockScreenViewController>();
    ASSERT_TRUE(KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen));
    const auto item = alarm(true, true);
    lockScreen->presentFullscreenBulletinAlertWithItem(item);
    auto& actions = lockScreen->lockScreenActionManager();
    // The alarm's controller itself is the provider for source 3 while the alarm shows.
    ASSERT_EQ(actions.providerForSource(3), lockScreen->fullscreenBulletins().controller());
    // Starts at 0 so that the 3 expected below can only have been written by the call.
    std::uint64_t source = 0;
    const auto context = actions.currentLockScreenActionContextActionSource(&source);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(source, 3u);
    // The context asks for an unlock and for the lock screen to go away, and does not let the
    // passcode be skipped.
    EXPECT_TRUE(context->requiresUIUnlock());
    EXPECT_TRUE(context->deactivateAwayController());
    EXPECT_FALSE(context->canBypassPinLock());

    // The unlock sends "dismiss" even though this alarm could also snooze, and that uses up its
    // one action.
    actions.runUnlockAction();
    EXPECT_EQ(sent, std::vector<std::string>{"dismiss"});
    lockScreen->dismissFullscreenBulletinAlertWithItemReason(item, "unlocked");
    EXPECT_EQ(sent, std::vector<std::string>{"dismiss"}) << "the dismissal after the unlock sends nothing more";
    // The provider has to go along with the alarm, or a later unlock would still be offered the
    // action of an alarm that has ended.
    EXPECT_EQ(actions.providerForSource(3), nullptr) << "the alarm that went offers nothing";
}

} // namespace
