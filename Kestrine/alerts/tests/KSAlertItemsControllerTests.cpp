/*
 * Tests the decisions of the alert items controller: whether an item is shown now, held back for
 * later or refused, and which presenter gets it. Recording presenters stand in for the real ones,
 * so a test reads the outcome from their shown lists, from the notices each item collects and from
 * the log. A held item stays with the controller until a pass finds nothing against it; a pass
 * follows an activation, the release of the last pend reason, or an explicit call to
 * activatePendedAlertsIfNecessary. A refused item is told didFailToActivate and is not tried
 * again. Device state such as setup, an emergency call or a closed cover is set through services
 * and hosts, which the tests put back themselves.
 */
#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertItemsControllerObserver.h"
#include "alerts/KSAlertItemsSessionHost.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "dispatch/DeadNameSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::shared_ptr<KSAlertItem>>;
using Notices = std::vector<std::string>;

// True if any record so far contains the fragment, so it proves that a message was written but not
// which call wrote it. Tests match part of a message and stay independent of the words around it.
bool logged(std::string_view fragment) {
    return !TestEnvironment::logs().recordsContaining(fragment).empty();
}

// Keeps the controller's reports in the order they arrive, with the reason attached to a
// deactivation, as in "didDeactivate:Normal".
class RecordingObserver final : public KSAlertItemsControllerObserver {
public:
    Notices events;
    void alertItemsControllerWillActivateAlertItem(const KSAlertItemsController&,
                                                   const std::shared_ptr<KSAlertItem>&) override {
        events.emplace_back("willActivate");
    }
    void alertItemsControllerDidActivateAlertItem(const KSAlertItemsController&,
                                                  const std::shared_ptr<KSAlertItem>&) override {
        events.emplace_back("didActivate");
    }
    void alertItemsControllerDidDeactivateAlertItemForReason(const KSAlertItemsController&,
                                                             const std::shared_ptr<KSAlertItem>&,
                                                             KSAlertItemDeactivateReason reason) override {
        events.push_back("didDeactivate:" + KSStringFromAlertItemDeactivateReason(reason));
    }
};

// Puts a separate recording presenter in each of the controller's three slots, so the list an item
// turns up in tells which route it took.
class KSAlertItemsControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        controller = KSShellServices::current().alerts().alertItemsController();
        // The controller starts with the boot reason held. Until it is released, activated items
        // wait and the presenters stay empty.
        controller->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
        controller->setUnlockedAlertItemPresenter(unlocked);
        controller->setLockScreenModalAlertItemPresenter(lockModal);
        controller->setLockScreenNotificationsAlertItemPresenter(lockNotifications);
    }

    // The configuration runs before the item is handed out, so its flags are set before any
    // activation. The parameter is a plain function pointer, so the lambdas passed here cannot
    // capture anything.
    std::shared_ptr<KSTestAlertItem> item(void (*configure)(KSTestAlertItem&) = nullptr) {
        auto made = std::make_shared<KSTestAlertItem>();
        if (configure) {
            configure(*made);
        }
        return made;
    }

    std::shared_ptr<KSAlertItemsController> controller;
    std::shared_ptr<KSTestAlertItemPresenter> unlocked = std::make_shared<KSTestAlertItemPresenter>();
    std::shared_ptr<KSTestAlertItemPresenter> lockModal = std::make_shared<KSTestAlertItemPresenter>();
    std::shared_ptr<KSTestAlertItemPresenter> lockNotifications = std::make_shared<KSTestAlertItemPresenter>();
};

} // namespace

// Does not use the fixture, whose SetUp releases the very reason this test has to find still held.
TEST(KSAlertItemsControllerBootTests, AlertsPendWhileAnyReasonIsHeldFromBootOn) {
    const auto controller = KSShellServices::current().alerts().alertItemsController();
    const auto presenter = std::make_shared<KSTestAlertItemPresenter>();
    controller->setUnlockedAlertItemPresenter(presenter);
    EXPECT_EQ(controller->forceAlertsToPendReasons(), (std::set<std::string>{"KSForceAlertItemsToPendForBoot"}));
    const auto alert = std::make_shared<KSTestAlertItem>();
    controller->activateAlertItem(alert);
    EXPECT_TRUE(logged(
        "due to reason: (Forced to pend for reasons: {(KSForceAlertItemsToPendForBoot)})"));

    // Removing one of two held reasons runs no pass; removing the last does.
    controller->setForceAlertsToPendForReason(true, "StartupTransition");
    // Reasons form a set and are not counted. Although this one is added twice, the single removal
    // further down clears it.
    controller->setForceAlertsToPendForReason(true, "StartupTransition");
    controller->setForceAlertsToPendForReason(false, "KSForceAlertItemsToPendForBoot");
    // StartupTransition is still held, so the alert keeps waiting after the boot reason has gone.
    EXPECT_TRUE(presenter->shown.empty());
    controller->setForceAlertsToPendForReason(false, "StartupTransition");
    EXPECT_EQ(presenter->shown, Items{alert});
    // Removing a reason that was never held does no harm.
    controller->setForceAlertsToPendForReason(false, "NeverHeld");
    EXPECT_FALSE(controller->forceAlertsToPend());

    // An empty reason is a programming error and throws.
    EXPECT_THROW(controller->setForceAlertsToPendForReason(true, ""), InternalInconsistencyException);
}

TEST_F(KSAlertItemsControllerTests, PresentsAndTakesDownWithNoticesInOrder) {
    const auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);
    const auto alert = item();
    controller->activateAlertItem(alert);
    EXPECT_EQ(unlocked->shown, Items{alert});
    EXPECT_EQ(controller->visibleAlertItem(), alert);
    EXPECT_TRUE(alert->_didEverActivate());

    // Activating a shown item again changes nothing.
    controller->activateAlertItem(alert);
    EXPECT_TRUE(logged("ignoring activation attempt"));

    // The item asks for its own removal, and the controller carries it out with the reason Normal.
    alert->deactivate();
    EXPECT_TRUE(unlocked->shown.empty());
    EXPECT_FALSE(controller->hasAlerts());
    // The item hears of both the start and the end of each change, then of the completion. The
    // observer checked next gets no notice before a deactivation.
    EXPECT_EQ(alert->notices, (Notices{"willActivate", "didActivate", "willDeactivate:Normal",
                                       "didDeactivate:Normal", "deactivationCompleted"}));
    EXPECT_EQ(observer->events, (Notices{"willActivate", "didActivate", "didDeactivate:Normal"}));
    // By now the item is no longer held. Asking for it to be taken down with the reason Pended
    // throws.
    EXPECT_THROW(controller->deactivateAlertItemReason(alert, KSAlertItemDeactivateReason::Pended),
                 InternalInconsistencyException);
}

TEST_F(KSAlertItemsControllerTests, ItemOfAShownClassThatIgnoresRepeatsIsRefused) {
    const auto configure = [](KSTestAlertItem& made) { made.ignoreIfDisplaying = true; };
    // With a reason held, neither item can be shown. The second is still refused, so an item that
    // is merely waiting counts as one of its class.
    controller->setForceAlertsToPendForReason(true, "Test");
    const auto first = item(configure);
    const auto second = item(configure);
    controller->activateAlertItem(first);
    controller->activateAlertItem(second);
    // The refusal is the one notice the second item gets, and it is not tried again when the
    // reason is released.
    EXPECT_EQ(second->notices, Notices{"didFailToActivate"});
    EXPECT_TRUE(logged("Already presenting an item of this class type."));
    controller->setForceAlertsToPendForReason(false, "Test");
    EXPECT_EQ(unlocked->shown, Items{first});
    EXPECT_EQ(controller->alertItemsOfClass<KSTestAlertItem>(), Items{first});
}

TEST_F(KSAlertItemsControllerTests, SuperModalTierGoesFirstAndHoldsNormalItemsBack) {
    const auto normal = item();
    const auto superModal = item([](KSTestAlertItem& made) { made.superModal = true; });
    // Holding a reason queues both items before a pass runs. The super modal item then goes first
    // although the normal one was activated earlier.
    controller->setForceAlertsToPendForReason(true, "Test");
    controller->activateAlertItem(normal);
    controller->activateAlertItem(superModal);
    controller->setForceAlertsToPendForReason(false, "Test");
    EXPECT_EQ(unlocked->shown, Items{superModal});
    EXPECT_TRUE(controller->hasVisibleSuperModalAlert());

    // A further pass must not slip the normal item in beside the super modal one.
    controller->activatePendedAlertsIfNecessary();
    EXPECT_TRUE(logged(
        "Restricted because we have a currently visible super modal presentation."));
    EXPECT_EQ(unlocked->shown, Items{superModal});

    // Its removal alone brings the normal item up; no explicit pass is needed.
    superModal->deactivate();
    EXPECT_EQ(unlocked->shown, Items{normal});
}

TEST_F(KSAlertItemsControllerTests, SinglePresenterHandsOverToTheNewItemAndBack) {
    // Built with false, this presenter takes one item at a time, unlike the fixture's, which can
    // show several.
    const auto single = std::make_shared<KSTestAlertItemPresenter>(false);
    controller->setUnlockedAlertItemPresenter(single);
    const auto first = item();
    const auto second = item();
    controller->activateAlertItem(first);
    controller->activateAlertItem(second);
    EXPECT_EQ(single->shown, Items{second});
    // The first item has been through a complete deactivation, yet the controller still lists it,
    // because it was displaced and not dismissed.
    EXPECT_EQ(first->notices.back(), "deactivationCompleted");
    EXPECT_TRUE(controller->alertItemsOfClass<KSTestAlertItem>() == (Items{first, second}));

    // The displaced item was shown before, so it waits for the busy presenter.
    controller->activatePendedAlertsIfNecessary();
    // If the displaced item could push its way back, the two would keep replacing each other on
    // every pass.
    EXPECT_EQ(single->shown, Items{second});
    second->deactivate();
    EXPECT_EQ(single->shown, Items{first});
}

// The five items cover the cases. Two return after both lock and unlock, one returns after lock
// and is forced modal, one is kept but may not show on the lock screen, and one has no flag to
// bring it back.
TEST_F(KSAlertItemsControllerTests, LockAndUnlockMoveItemsBetweenPresenters) {
    const auto reappearing = [](KSTestAlertItem& made) { made.reappearAfterLock = made.reappearAfterUnlock = true; };
    const auto first = item(reappearing);
    const auto second = item(reappearing);
    const auto forcedModal = item([](KSTestAlertItem& made) {
        made.reappearAfterLock = true;
        made.forcesModal = true;
    });
    const auto unlockedOnly = item([](KSTestAlertItem& made) {
        made.showInLockScreen = false;
        made.reappearAfterLock = true;
    });
    const auto gone = item();
    for (const auto& alert : {first, second, forcedModal, unlockedOnly, gone}) {
        controller->activateAlertItem(alert);
    }

    // The mode is switched before the conversion, so that the items which reappear go to the lock
    // screen presenters.
    controller->setInUILockedMode(true);
    controller->convertUnlockedAlertsToLockedAlerts();
    EXPECT_TRUE(unlocked->shown.empty());
    // Ordinary items go to the notifications presenter in their old order, while the forced modal
    // one goes to the modal presenter.
    EXPECT_EQ(lockNotifications->shown, (Items{first, second}));
    EXPECT_EQ(lockModal->shown, Items{forcedModal});
    // With nothing to bring it back after the lock, this item is deactivated for good.
    EXPECT_EQ(gone->notices.back(), "deactivationCompleted");

    controller->noteVolumeOrLockPressedOverLockedAlerts();
    EXPECT_EQ(first->notices.back(), "volumeOrLockPressed");
    // The button press reaches items shown over the lock screen. This one is merely waiting, so
    // its last notice is still the one from being taken down.
    EXPECT_EQ(unlockedOnly->notices.back(), "deactivationCompleted");

    // Conversion takes the items off the lock screen but shows none, since the locked mode is
    // still on. Leaving the mode and running a pass brings them up.
    controller->convertLockedAlertsToUnlockedAlerts();
    EXPECT_TRUE(lockNotifications->shown.empty());
    EXPECT_TRUE(unlocked->shown.empty());
    controller->setInUILockedMode(false);
    controller->activatePendedAlertsIfNecessary();
    // The forced modal item is missing because it was not set to reappear after unlock. The one
    // that could not show while locked is back.
    EXPECT_EQ(unlocked->shown, (Items{first, second, unlockedOnly}));
}

TEST_F(KSAlertItemsControllerTests, MenuButtonTakesDownOnlyADismissibleVisibleItem) {
    // With no visible item nothing stands in the way, so the first answer is true. The second is
    // false because nothing was taken down.
    EXPECT_TRUE(controller->canDeactivateAlertForMenuClickOrSystemGesture());
    EXPECT_FALSE(controller->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true));
    const auto sticky = item([](KSTestAlertItem& made) { made.menuButtonDismissal = false; });
    controller->activateAlertItem(sticky);
    // A visible item that does not accept the menu button turns both answers to false and stays
    // up.
    EXPECT_FALSE(controller->canDeactivateAlertForMenuClickOrSystemGesture());
    EXPECT_FALSE(controller->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true));
    sticky->deactivate();

    const auto dismissible = item();
    controller->activateAlertItem(dismissible);
    // True here means that an item was really taken down.
    EXPECT_TRUE(controller->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true));
    EXPECT_EQ(dismissible->notices.back(), "deactivationCompleted");
    EXPECT_TRUE(unlocked->shown.empty());
}

TEST_F(KSAlertItemsControllerTests, PendChecksFollowTheDeviceState) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    // Set before the activations, so both items are held back, whatever bundle IDs they allow.
    telephony->setEmergencyCallActive(true);
    const auto overOthers = item([](KSTestAlertItem& made) { made.setAllowedBundleIDs(std::set<std::string>{"com.example.notes"}); });
    const auto overShell = item([](KSTestAlertItem& made) { made.setAllowedBundleIDs(std::set<std::string>{"com.orvane.kestrine"}); });
    controller->activateAlertItem(overOthers);
    controller->activateAlertItem(overShell);
    EXPECT_TRUE(logged("Restricted while in an emergency call."));
    EXPECT_TRUE(unlocked->shown.empty());

    telephony->setEmergencyCallActive(false);
    // The end of the call is followed by an explicit pass, in which each item is judged by its
    // allowed bundle IDs. The one that names com.orvane.kestrine shows, and the one limited to
    // com.example.notes goes on waiting.
    controller->activatePendedAlertsIfNecessary();
    EXPECT_EQ(unlocked->shown, Items{overShell});
    EXPECT_TRUE(logged(
        "Restricted to only appear over the following bundle ids: {(com.example.notes)}"));
}

TEST_F(KSAlertItemsControllerTests, LoginWindowShowsOnlyItemsThatAllowIt) {
    KSShellServices::current().update().userSessionController()->setLoginSession(true);
    const auto alert = item();
    controller->activateAlertItem(alert);
    // The login window refuses the item outright, where an emergency call merely holds it back.
    EXPECT_EQ(alert->notices, Notices{"didFailToActivate"});
    EXPECT_TRUE(logged("Alert cannot show in the login window session."));
    // Set back by hand, since the fixture has no TearDown to do it.
    KSShellServices::current().update().userSessionController()->setLoginSession(false);
}

TEST_F(KSAlertItemsControllerTests, SuppressionAssertionHoldsItemsUntilTheClientPortDies) {
    // Neither port 0 nor a port with no known send right can hold an assertion. Both calls return
    // false, and the failure is logged with the reason given.
    EXPECT_FALSE(controller->captureSuppressionAssertionWithPortReason(0, "no port"));
    EXPECT_FALSE(controller->captureSuppressionAssertionWithPortReason(0xDEAD, "unknown port"));
    EXPECT_TRUE(logged(
        "Failed to create alertItemsSuppression assertion for reason no port"));

    const auto alert = item();
    // Activated while no reason is held. The shown list is empty after the capture, so an
    // assertion also takes down what is already up.
    controller->activateAlertItem(alert);
    const auto port = SendRights::insert();
    EXPECT_TRUE(controller->captureSuppressionAssertionWithPortReason(port, "client"));
    EXPECT_TRUE(unlocked->shown.empty());
    // The assertion works through the same set of pend reasons, under one name of its own and not
    // the client's text.
    EXPECT_EQ(controller->forceAlertsToPendReasons(), (std::set<std::string>{"suppressionAssertions"}));

    // Marking the port dead does not end the assertion by itself. The release comes when the run
    // loop next turns, which is why items are still held on the next line.
    SendRights::noteDead(port);
    EXPECT_TRUE(controller->forceAlertsToPend());
    // Advancing by zero delivers the waiting work without moving the time forward.
    RunLoop::advance(0);
    EXPECT_FALSE(controller->forceAlertsToPend());
    EXPECT_EQ(unlocked->shown, Items{alert});
    // The controller's side gives up the send right together with the assertion.
    EXPECT_FALSE(SendRights::isValid(port));
}

namespace {

// Reports setup mode from a flag that a test can switch while the host stays installed.
class SetupSessionHost final : public KSAlertItemsSessionHost {
public:
    bool inSetup = true;
    bool isInSetupMode() override { return inSetup; }
    // The query answers false, so a refusal seen in the setup test cannot come from the login
    // window rule.
    std::function<bool()> loginSessionQuery() override {
        return [] { return false; };
    }
};

// Supplies the cover state alone. The controllers are null and the wipe does nothing, so a test
// can install this host without touching real device state.
class CaseCoverHost final : public KSDeviceAccessHost {
public:
    bool latched = true;
    std::shared_ptr<KSFUserAuthenticationController> authenticationController() override { return nullptr; }
    std::shared_ptr<KSFLockOutController> lockOutController() override { return nullptr; }
    std::shared_ptr<KSUserSessionController> userSessionController() override { return nullptr; }
    bool caseIsEnabledAndLatched() override { return latched; }
    bool shouldNeverLock() override { return false; }
    void wipeDeviceNowWithReason(const std::string&) override {}
};

} // namespace

// Setup refuses what may neither show nor wait in it, holds back what may
// wait, and its end shows what waited, once no reason holds items back.
TEST_F(KSAlertItemsControllerTests, SetupRefusesHoldsOrShowsEachItemAsItAllows) {
    auto& alerts = KSShellServices::current().alerts();
    // Kept so that the shell's own host can be put back at the end of the test.
    const auto previous = alerts.alertItemsSessionHost();
    const auto setup = std::make_shared<SetupSessionHost>();
    alerts.setAlertItemsSessionHost(setup);
    // With no flags an item is refused, with the pend flag it waits, and with the allow flag it
    // shows during setup.
    const auto refused = item();
    const auto waiting = item([](KSTestAlertItem& made) { made.setPendInSetupIfNotAllowed(true); });
    const auto allowed = item([](KSTestAlertItem& made) { made.setAllowInSetup(true); });
    for (const auto& alert : {refused, waiting, allowed}) {
        controller->activateAlertItem(alert);
    }
    EXPECT_EQ(refused->notices, Notices{"didFailToActivate"});
    EXPECT_TRUE(logged("Alert cannot show while we're in Setup."));
    EXPECT_TRUE(logged("Restricted because we're in Setup."));
    EXPECT_EQ(unlocked->shown, Items{allowed});

    setup->inSetup = false;
    // Held before the notification is posted, to show that the end of setup does not override
    // another pend reason.
    controller->setForceAlertsToPendForReason(true, "Test");
    NotificationCenter::defaultCenter()->post(std::string(KSSetupGreetelCompletedNotification), nullptr);
    EXPECT_EQ(unlocked->shown, Items{allowed});
    controller->setForceAlertsToPendForReason(false, "Test");
    // The allowed item has been up all along, and the waiting one joins after it.
    EXPECT_EQ(unlocked->shown, (Items{allowed, waiting}));
    // Still a single notice: the end of setup gives a refused item no second chance.
    EXPECT_EQ(refused->notices, Notices{"didFailToActivate"});
    alerts.setAlertItemsSessionHost(previous);
}

// A closed case cover holds every item back, and each pass plays the
// presentation sound of each item it holds back.
TEST_F(KSAlertItemsControllerTests, AClosedCaseCoverHoldsItemsBackAndPlaysTheirSound) {
    auto& workspace = KSShellServices::current().workspace();
    const auto previous = workspace.deviceAccessHost();
    const auto cover = std::make_shared<CaseCoverHost>();
    workspace.setDeviceAccessHost(cover);
    const auto alert = item();
    controller->activateAlertItem(alert);
    // The activation ran one pass and this call runs another, which is why two sounds are expected
    // below.
    controller->activatePendedAlertsIfNecessary();
    EXPECT_TRUE(unlocked->shown.empty());
    EXPECT_TRUE(logged("Restricted while the snugfold is on."));
    // No willActivate among the notices: the item sounds but is not treated as shown.
    EXPECT_EQ(alert->notices, (Notices{"playPresentationSound", "playPresentationSound"}));

    cover->latched = false;
    // Opening the cover on the host is followed by an explicit pass, and that pass shows the item.
    controller->activatePendedAlertsIfNecessary();
    EXPECT_EQ(unlocked->shown, Items{alert});
    workspace.setDeviceAccessHost(previous);
}
