/*
 * Drives a banner target and its sources on a run loop whose clock the tests move by hand, then
 * checks which banner is up, which ones wait and why the last one went. Bulletins enter through a
 * source, wait in its queue and become the target's current context, while a recorder set as
 * observer logs the changes. Times add up over successive advances, so the order of posting,
 * suspending, pausing and advancing decides each outcome. One test goes through the notification
 * view controller instead and reads its state changes.
 */
#include "base/KSShellServices.h"
#include "car/KSCorvidBannerTarget.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "car/KSCorvidAlertItemBannerItem.h"
#include "car/KSCorvidAlertItemBannerSource.h"

#include "car/KSCorvidBulletinBannerItem.h"
#include "car/KSCorvidBulletinBannerSource.h"
#include "car/KSCorvidNotificationViewController.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineui/KSUIBannerTargetManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records each change of the current banner: who is up now, and why the last one went.
class ChangeRecorder final : public Object, public KSCorvidBannerTargetObserver {
public:
    // The context is read inside the callback, so the target must have switched to the new banner
    // before it notifies. Both vectors grow by one entry per call, so the same index in each
    // describes the same change.
    void corvidBannerTargetDidChangeContextWithDismissReason(KSCorvidBannerTarget& target,
                                                             std::int32_t reason) override {
        reasons.push_back(reason);
        shown.push_back(identifierOf(target.currentContext()));
    }
    // Gives an empty string for no context, but also for a context whose item is not a bulletin
    // item, such as a sticky or an alert item. An empty result therefore means an empty screen
    // only where a test queues nothing but bulletins.
    static std::string identifierOf(const std::shared_ptr<KSUIBannerContext>& context) {
        const auto item =
            context ? std::dynamic_pointer_cast<KSCorvidBulletinBannerItem>(context->item()) : nullptr;
        return item ? item->bulletin()->bulletinID : std::string();
    }
    std::vector<std::int32_t> reasons;
    std::vector<std::string> shown;
};

// A banner that stays until something takes it down, and what putting it away runs.
class StickyItem final : public KSCorvidBannerItem {
public:
    explicit StickyItem(std::shared_ptr<KSCorvidSessionConfiguring> configuration)
        : KSCorvidBannerItem(std::move(configuration)) {}
    // Exempts the item from the replace and dismiss timers, so a test can tell a deliberate
    // removal from an expiry.
    bool isSticky() const override { return true; }
    // The block holds a bare `this`, so the item must still exist when it runs. The method is
    // const, hence the mutable counter.
    KSUIBannerActionBlock ignoreAction() const override {
        return [this](const auto&, const auto&) { ++ignored; };
    }
    mutable int ignored = 0;
};

class KSCorvidBannerTargetTests : public testing::Test {
protected:
    void SetUp() override {
        // Set before the first post; otherwise the change that brings up the first banner would be
        // missing from the record and the expected counts would be off by one.
        target->setObserver(recorder);
        // The target registers one turn later; the source binds to it then.
        RunLoop::runUntilIdle();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // unbound source.
        ASSERT_EQ(source->target(), target);
    }
    // The bound source and the target hold each other until the target is invalidated.
    void TearDown() override { target->invalidate(); }

    // Makes a new object each time, so two calls with the same identifier share field values but
    // not a pointer. The update and withdrawal tests depend on this: the source has to match
    // bulletins by what they hold.
    static TDBulletinRef bulletin(const std::string& identifier, const std::string& title = "Hello") {
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->bulletinID = identifier;
        bulletin->sectionID = "com.example.mail";
        bulletin->title = title;
        return bulletin;
    }
    void post(const std::string& identifier) { source->addBulletinForFeed(bulletin(identifier), 128, false); }
    std::string current() const { return ChangeRecorder::identifierOf(target->currentContext()); }

    // Members are initialised in the order they are declared. `configuration` and `target` must
    // stay above `source`, whose initialiser uses both.
    std::shared_ptr<KSCorvidSessionConfiguration> configuration =
        KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId("test");
    std::shared_ptr<KSCorvidBannerTarget> target =
        KSCorvidBannerTarget::make(KSUIBannerTargetManager::sharedInstance());
    std::shared_ptr<KSCorvidBulletinBannerSource> source =
        KSCorvidBannerSource::make<KSCorvidBulletinBannerSource>(
            KSUIBannerTargetManager::sharedInstance(), configuration, target->bannerTargetIdentifier());
    std::shared_ptr<ChangeRecorder> recorder = std::make_shared<ChangeRecorder>();
};

} // namespace

TEST_F(KSCorvidBannerTargetTests, AWaitingBannerReplacesTheCurrentOneAfterFourSecondsAndTheLastGoesAfterTen) {
    // "a" goes up at once and "b" waits behind it. The swap comes at 3.9 + 0.1 = 4 seconds. "b"
    // then has nobody waiting behind it, so it gets the longer interval, counted from its own
    // appearance: 9.9 + 0.1 = 10 seconds, or 14 after the first post.
    post("a");
    post("b");
    EXPECT_EQ(current(), "a");
    RunLoop::advance(3.9);
    EXPECT_EQ(current(), "a") << "the replace interval holds it";
    RunLoop::advance(0.1);
    EXPECT_EQ(current(), "b");
    RunLoop::advance(9.9);
    EXPECT_EQ(current(), "b");
    RunLoop::advance(0.1);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(recorder->shown, (std::vector<std::string>{"a", "b", ""}));
    // The first change carries 0 because no banner went down before "a" appeared. Being replaced
    // after four seconds and running out after ten both give 2.
    EXPECT_EQ(recorder->reasons, (std::vector<std::int32_t>{0, 2, 2}));
}

TEST_F(KSCorvidBannerTargetTests, ABulletinAlreadyQueuedOrShownIsUpdatedInPlace) {
    post("a");
    post("b");
    // One of these bulletins is on screen and the other is in the queue, so the source has to look
    // in both places before it adds an item.
    source->addBulletinForFeed(bulletin("a", "Newer"), 128, false);
    source->addBulletinForFeed(bulletin("b", "Newer"), 128, false);
    // The queue holds waiting items, and "a" left it when it went up, so the one entry is "b".
    // Queuing either update afresh would give 2, and queuing both would give 3.
    EXPECT_EQ(source->enqueuedItems().size(), 1u) << "nothing queued twice";
    const auto shownItem =
        std::dynamic_pointer_cast<KSCorvidBulletinBannerItem>(target->currentContext()->item());
    EXPECT_EQ(shownItem->title(), "Newer");
    EXPECT_EQ(source->enqueuedItems().front()->title(), "Newer");
}

TEST_F(KSCorvidBannerTargetTests, WithdrawingTheShownBulletinDismissesItAndAQueuedOneGoesSilently) {
    post("a");
    post("b");
    post("c");
    // The queue is "b", "c" at this point. Withdrawing "b" leaves "c" as the next in line.
    source->removeBulletin(bulletin("b"));
    EXPECT_EQ(source->enqueuedItems().size(), 1u);
    // No time is advanced after this, so a withdrawal does not wait for the four-second replace
    // interval before the next banner goes up.
    source->removeBulletin(bulletin("a"));
    EXPECT_EQ(current(), "c") << "the next one comes at once";
    EXPECT_EQ(recorder->reasons.back(), KSCorvidBannerDismissReasonSource);
}

TEST_F(KSCorvidBannerTargetTests, SuspendingSetsTheBannerAsideAndTheLastReasonBringsItBackFirst) {
    post("a");
    // With the second argument false, the shown banner is set aside to return later; with true it
    // is put away for good, as the next test shows. Each suspension is known by its reason string
    // and has to be lifted with the same string.
    target->setSuspendedCancellingCurrentForReason(true, false, "corvidLockOut");
    EXPECT_EQ(current(), "");
    // Posted during the suspension, so it waits in the queue and does not go up.
    post("b");
    target->setSuspendedCancellingCurrentForReason(true, false, "TopDisplaySuppressesNotifications");
    target->setSuspendedCancellingCurrentForReason(false, false, "corvidLockOut");
    EXPECT_EQ(current(), "") << "a second reason still holds";
    target->setSuspendedCancellingCurrentForReason(false, false, "TopDisplaySuppressesNotifications");
    EXPECT_EQ(current(), "a") << "set aside before b was queued";
    // "b" is still waiting, so the returned "a" gives way to it after the usual replace interval.
    RunLoop::advance(4);
    EXPECT_EQ(current(), "b");
}

TEST_F(KSCorvidBannerTargetTests, SuspendingWithCancellingPutsTheBannerAwayForGood) {
    const auto sticky = std::make_shared<StickyItem>(configuration);
    source->enqueueItem(sticky);
    ASSERT_EQ(target->currentContext()->item(), sticky);
    // 1000 seconds is past the 4 and 10 second intervals and also past the 900 seconds at which a
    // paused bulletin is taken down, so a sticky item escapes that limit too.
    RunLoop::advance(1000);
    EXPECT_EQ(target->currentContext()->item(), sticky) << "a sticky banner has no timers";
    // Cancelling counts as the user's own dismissal: the item's ignore action runs once and the
    // reason recorded is the user's. The item is dropped, not set aside, so lifting the suspension
    // below finds nothing to show.
    target->setSuspendedCancellingCurrentForReason(true, true, "animation");
    EXPECT_EQ(sticky->ignored, 1);
    EXPECT_EQ(target->currentContext(), nullptr);
    EXPECT_EQ(recorder->reasons.back(), KSCorvidBannerDismissReasonUser);
    target->setSuspendedCancellingCurrentForReason(false, false, "animation");
    EXPECT_EQ(target->currentContext(), nullptr) << "it does not come back";
}

TEST_F(KSCorvidBannerTargetTests, APauseHoldsTheBannerUntilLiftedAndNoBannerOutlivesNineHundredSeconds) {
    post("a");
    post("b");
    target->setPausedForUserInteraction(true);
    // 20 seconds is beyond both the replace and the dismiss interval, yet "a" stays while the
    // pause lasts.
    RunLoop::advance(20);
    EXPECT_EQ(current(), "a");
    target->setPausedForUserInteraction(false);
    EXPECT_EQ(current(), "b") << "the replace interval is long past";

    // "b" went up when the first pause was lifted, at 20 seconds, and its 900 are counted from
    // there: 899 leave it up and one more takes it down, although the pause is still on.
    target->setPausedForUserInteraction(true);
    RunLoop::advance(899);
    EXPECT_EQ(current(), "b");
    RunLoop::advance(1);
    EXPECT_EQ(current(), "");
}

TEST_F(KSCorvidBannerTargetTests, ChoosingABannerPutsItAwayAndInvalidatingTakesTheCurrentOneDown) {
    bool opened = false;
    auto withAction = std::make_shared<TDBulletin>();
    withAction->bulletinID = "a";
    withAction->sectionID = "com.example.mail";
    withAction->defaultAction = TDBulletinAction{};
    withAction->defaultAction->handler = [&](std::int64_t origin) {
        EXPECT_EQ(origin, KSCorvidBulletinBannerItem::kActionOrigin);
        opened = true;
        return true;
    };
    int dismissed = 0;
    withAction->dismissAction = TDBulletinAction{};
    withAction->dismissAction->handler = [&](std::int64_t origin) {
        EXPECT_EQ(origin, KSCorvidBulletinBannerItem::kActionOrigin);
        ++dismissed;
        return true;
    };
    // Only an application that shows on the car screen is opened from its
    // banner; choosing any other's answers the bulletin as dismissed.
    auto item = KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(withAction, 128, configuration);
    EXPECT_EQ(item->effectiveDefaultActionType(), KSCorvidBannerDefaultActionType::Dismiss);

    source->enqueueItem(item);
    // Selecting follows the effective action type checked above, not the mere presence of a
    // default action. The dismiss handler runs and the open handler is left alone.
    target->noteContextSelected(target->currentContext());
    EXPECT_FALSE(opened);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(recorder->reasons.back(), KSCorvidBannerDismissReasonUser);

    post("b");
    target->invalidate();
    EXPECT_EQ(current(), "");
    EXPECT_EQ(recorder->reasons.back(), KSCorvidBannerDismissReasonSystem);
    EXPECT_EQ(source->target(), nullptr) << "the source let go of the removed target";
    // TearDown invalidates the target once more after this, so invalidation has to be repeatable.
    target->invalidate();
    // The four changes are the item going up, its dismissal by selection, "b" going up and "b"
    // being taken down by the first invalidation.
    EXPECT_EQ(recorder->reasons.size(), 4u) << "a second invalidation does nothing";
}

TEST_F(KSCorvidBannerTargetTests, AnAlertItemAllowedInTheCarComesAheadOfBulletinsAndStaysUntilItIsTakenDown) {
    // Shares the target's identifier with the bulletin source, so the target now has two queues to
    // choose from.
    const auto alerts = KSCorvidBannerSource::make<KSCorvidAlertItemBannerSource>(
        KSUIBannerTargetManager::sharedInstance(), configuration, target->bannerTargetIdentifier());
    const auto& controller = *KSShellServices::current().alerts().alertItemsController();
    const auto notForTheCar = std::make_shared<KSTestAlertItem>();
    // A test alert is not allowed in the car until `setAllowInCar(true)` is called, and the source
    // passes over such an alert without queuing it.
    alerts->alertItemsControllerWillActivateAlertItem(controller, notForTheCar);
    EXPECT_TRUE(alerts->enqueuedItems().empty());

    post("a");
    post("b");
    const auto alert = std::make_shared<KSTestAlertItem>();
    alert->setAllowInCar(true);
    alerts->alertItemsControllerWillActivateAlertItem(controller, alert);
    alerts->alertItemsControllerWillActivateAlertItem(controller, alert);
    EXPECT_EQ(alerts->enqueuedItems().size(), 1u) << "queued once";
    // The alert does not cut short the banner on screen: "a" keeps its four seconds. Only then is
    // the alert taken ahead of "b", which was posted earlier.
    RunLoop::advance(4);
    const auto shownItem =
        std::dynamic_pointer_cast<KSCorvidAlertItemBannerItem>(target->currentContext()->item());
    ASSERT_NE(shownItem, nullptr) << "ahead of the waiting bulletin";
    EXPECT_EQ(shownItem->alertItem(), alert);
    EXPECT_EQ(shownItem->effectiveDefaultActionType(), KSCorvidBannerDefaultActionType::Dismiss);

    // Longer than the ten seconds after which a lone bulletin goes, and far beyond the four after
    // which a waiting "b" would replace another bulletin.
    RunLoop::advance(30);
    alerts->alertItemsControllerDidDeactivateAlertItemForReason(controller, alert,
                                                                KSAlertItemDeactivateReason::Pended);
    EXPECT_EQ(target->currentContext()->item(), shownItem) << "sticky, and only pended";
    alerts->alertItemsControllerDidDeactivateAlertItemForReason(controller, alert,
                                                                KSAlertItemDeactivateReason::MenuButton);
    // `current()` is empty while an alert is up, since it reads bulletin items only. Getting "b"
    // shows that the alert has gone and that "b" kept its place in the queue for the 34 seconds it
    // waited.
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(recorder->reasons.back(), KSCorvidBannerDismissReasonSource);
}

TEST_F(KSCorvidBannerTargetTests, AProgrammingErrorIsRaisedForAMissingConfigurationOrTarget) {
    // Missing arguments are refused when the source or item is made, so the mistake surfaces there
    // and not at the first banner.
    EXPECT_THROW(KSCorvidBannerSource::make<KSCorvidBulletinBannerSource>(
                     KSUIBannerTargetManager::sharedInstance(), nullptr, target->bannerTargetIdentifier()),
                 InternalInconsistencyException);
    EXPECT_THROW(KSCorvidBannerSource::make<KSCorvidBulletinBannerSource>(
                     KSUIBannerTargetManager::sharedInstance(), configuration, nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(nullptr, 128, configuration),
                 InternalInconsistencyException);
}

TEST(KSCorvidNotificationViewControllerTests,
     ThePresenterFollowsTheBannerAndTakesTheMenuButtonOnlyWhileOneIsUp) {
    class StateRecorder final : public KSCorvidNotificationViewControllerDelegate {
    public:
        void notificationViewControllerStateDidChangeFrom(KSCorvidNotificationViewController& controller,
                                                          std::int32_t previous) override {
            // The new state is read from the controller, so it must be stored before the delegate
            // is told.
            changes.push_back({previous, controller.state()});
        }
        std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    };
    const auto presenter = KSCorvidNotificationViewController::make(
        KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId("test"), nullptr);
    const auto states = std::make_shared<StateRecorder>();
    presenter->setDelegate(states);
    // Lets pending work finish before the first bulletin, as the fixture does so that its source
    // and target can bind.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(presenter->handleMenuEvent()) << "nothing to put away";

    auto first = std::make_shared<TDBulletin>();
    first->bulletinID = "a";
    // The state is checked straight after this without advancing the clock: showing counts from
    // the start of the transition, while going back to none waits until the banner has slid out.
    presenter->_bulletinBannerSource()->addBulletinForFeed(first, 128, false);
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateShowingBanner);
    presenter->setSuspendedForReason(true, KSCorvidNotificationSuspensionReasonAssistant);
    // The banner slides out first.
    RunLoop::advance(KSCorvidNotificationViewController::kTransitionDuration);
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateNone)
        << "set aside for the assistant";
    presenter->setSuspendedForReason(false, KSCorvidNotificationSuspensionReasonAssistant);
    // Lifting the suspension has brought the banner back, so there is something to put away and
    // the event is taken.
    EXPECT_TRUE(presenter->handleMenuEvent());
    RunLoop::advance(KSCorvidNotificationViewController::kTransitionDuration);
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateNone);
    using Change = std::pair<std::int32_t, std::int32_t>;
    // Each pair is the previous and the new state: shown, set aside, shown again, then put away by
    // the menu button.
    EXPECT_EQ(states->changes, (std::vector<Change>{{0, 1}, {1, 0}, {0, 1}, {1, 0}}));
}

TEST_F(KSCorvidBannerTargetTests, TheVolumeButtonsQueueNumberedSampleBannersOfTheCalendar) {
    // The first sample goes straight on screen, so the second button's sample is the one left in
    // the queue.
    source->handleVolumeIncrease();
    source->handleVolumeDecrease();
    const auto first = std::dynamic_pointer_cast<KSCorvidBulletinBannerItem>(target->currentContext()->item());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(source->enqueuedItems().size(), 1u) << "a new number each time: the second is not taken for the first";
    const auto second = std::dynamic_pointer_cast<KSCorvidBulletinBannerItem>(source->enqueuedItems().front());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->title(), "Sample Notification - Blah");
    EXPECT_EQ(second->title(), "Sample Notification - Blah Blah");
    // Compares the two numbers with each other and not with fixed values, so the check holds
    // wherever the counting starts; 7 followed by 8 would pass.
    EXPECT_EQ(std::stol(second->bulletin()->bulletinID), std::stol(first->bulletin()->bulletinID) + 1);
    for (const auto& item : {first, second}) {
        EXPECT_EQ(item->bulletin()->sectionID, "com.orvane.calendar");
        EXPECT_EQ(item->feed(), KSCorvidBulletinBannerSource::kTestBannerFeed);
        ASSERT_TRUE(item->bulletin()->snoozeAction.has_value());
        EXPECT_TRUE(item->bulletin()->snoozeAction->handler(0)) << "snoozing a sample does nothing";
    }
}
