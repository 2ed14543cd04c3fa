/*
 * Drives the SIM lock manager through a simulated telephony server and checks which alert item or
 * entry alert is up after each report. The fixture starts the telephony services, registers the
 * manager for alerts and keeps it together with the alert items controller. A test plays the
 * server with simStatus and the user with showEntry and type; showEntry needs a current item, so a
 * locked status has to be reported first. Time is moved by hand with RunLoop::advance, which lets
 * the tests look just before and just after a delay ends.
 */
#include "base/KSShellServices.h"
#include "telephony/KSSIMLockManagerTestApi.h"
#include "telephony/tests/KSTelephonyTesting.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "telephony/KSSIMLockAlertItem.h"
#include "telephony/KSSIMLockEntryAlert.h"
#include "telephony/KSSIMLockEntryAlertView.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSSIMLockPUKEntryAlertView.h"

#include "telephony/RadlRadioPreferences.h"

namespace {

class KSSIMLockManagerTests : public KSTelephonyTestCase {
protected:
    void SetUp() override {
        KSTelephonyTestCase::SetUp();
        start();
        sims = KSShellServices::current().telephony().simLockManager();
        sims->registerForAlerts();
        // Time passes here so that whatever start and the registration put off is over before a
        // test reports its first status.
        RunLoop::advance(0.3);
        alerts = KSShellServices::current().alerts().alertItemsController();
    }

    // The server reports a new SIM status.
    void simStatus(std::string_view status) {
        // Stored before the post, because the notification carries no status of its own: a handler
        // that asks the server must already find the new one.
        server->simStatus = std::string(status);
        server->post(Radl::SIMStatusChange);
        RunLoop::runUntilIdle();
    }
    // The statuses of the items in the controller's order. An empty list means that no SIM lock
    // item is up.
    std::vector<std::int64_t> shownStatuses() const {
        std::vector<std::int64_t> statuses;
        for (const auto& item : alerts->alertItemsOfClass<KSSIMLockAlertItem>()) {
            statuses.push_back(std::dynamic_pointer_cast<KSSIMLockAlertItem>(item)->status());
        }
        return statuses;
    }
    // An entry alert with its view, as the workspace would show it.
    // The user unlocks from the current item.
    std::shared_ptr<KSSIMLockEntryAlertView> showEntry() {
        // The current alert is used unchecked, so a status that raises an item must have been
        // reported before.
        sims->currentAlert()->trySIMUnlock();
        const auto alert = sims->lockEntryAlert();
        // The alert gets its display before it is asked for the entry view, which is the object
        // the tests go on to watch.
        alert->setDisplay(alert->alertDisplayViewWithSize({320, 568}));
        const auto view = alert->lockEntryView();
        view->alertDisplayWillBecomeVisible();
        return view;
    }
    // One call answers one page: the digits go in singly and are then submitted. A PUK entry thus
    // takes three calls, for the PUK, the new PIN and its confirmation.
    static void type(const std::shared_ptr<KSSIMLockEntryAlertView>& view, std::string_view digits) {
        for (const char digit : digits) {
            view->_passcodeView()->typeDigit(digit);
        }
        view->_passcodeView()->enter();
    }

    std::shared_ptr<KSSIMLockManager> sims;
    std::shared_ptr<KSAlertItemsController> alerts;
};

} // namespace

TEST_F(KSSIMLockManagerTests, AReadySIMShowsNothingAndALockedOneItsItem) {
    EXPECT_EQ(sims->status(), KSSIMStatusReady);
    EXPECT_TRUE(shownStatuses().empty());
    simStatus(Radl::SIMStatusPINLocked);
    EXPECT_EQ(shownStatuses(), (std::vector<std::int64_t>{KSSIMStatusPINLocked}));
    // A new status withdraws the old item before it considers a new one.
    simStatus(Radl::SIMStatusPUKLocked);
    // Comparing the whole list shows that the PIN item is gone, not merely joined by a second one.
    EXPECT_EQ(shownStatuses(), (std::vector<std::int64_t>{KSSIMStatusPUKLocked}));
    simStatus(Radl::SIMStatusReady);
    EXPECT_TRUE(shownStatuses().empty());
}

TEST_F(KSSIMLockManagerTests, ANotReadySIMCountsOnlyInAirplaneMode) {
    simStatus(Radl::SIMStatusNotReady);
    EXPECT_EQ(sims->status(), KSSIMStatusReady);
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    // The server's status is the same as before. Evaluated again with airplane mode on, it now
    // counts as not ready.
    KSSIMLockManagerTestApi::tryToUpdateStatus(*sims);
    EXPECT_EQ(sims->status(), KSSIMStatusNotReady);
}

TEST_F(KSSIMLockManagerTests, AMissingSIMIsToldOnlyWhenNeededOrOnceSeen) {
    // Set before the two posts, so that whatever they make the manager read again finds that no
    // SIM is needed.
    server->requiresUIM = false;
    server->post(Radl::PostponementStatusChange);
    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyDaemonRestartNotification));
    simStatus(Radl::SIMStatusNotInserted);
    EXPECT_TRUE(shownStatuses().empty());

    // This ready report is the difference from the first half: a SIM has now been seen, so its
    // absence is told although none is needed.
    simStatus(Radl::SIMStatusReady);
    simStatus(Radl::SIMStatusNotInserted);
    EXPECT_EQ(shownStatuses(), (std::vector<std::int64_t>{KSSIMStatusMissing}));

    // Airplane mode forgets the SIM that was seen.
    simStatus(Radl::SIMStatusReady);
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    simStatus(Radl::SIMStatusNotInserted);
    RadlRadioPreferences::setDeviceAirplaneMode(false);
    // The status still says missing; just the item is held back, which is why the two are checked
    // apart.
    EXPECT_EQ(sims->status(), KSSIMStatusMissing);
    EXPECT_TRUE(shownStatuses().empty());
}

TEST_F(KSSIMLockManagerTests, AWrongPINKeepsTheEntryInItsFailureState) {
    simStatus(Radl::SIMStatusPINLocked);
    const auto view = showEntry();
    EXPECT_EQ(view->statusTitle(), "Enter SIM PIN");
    EXPECT_EQ(view->statusSubtitle(), "3 attempts remaining");
    server->pinAttemptsRemaining = 2;
    type(view, "1234");
    // The PIN is submitted but not answered yet. The attempt is looked for on the server after
    // another 0.3 seconds.
    EXPECT_EQ(view->statusTitle(), "Please Wait");
    RunLoop::advance(0.3);
    EXPECT_EQ(server->pinUnlockAttempts, (std::vector<std::string>{"1234"}));

    // The count is set before the error is posted, since the failure text gives it. With 1 the
    // wording turns singular, where 3 read "attempts".
    server->pinAttemptsRemaining = 1;
    server->post(Radl::PINEntryError,
                 Value{{std::string(Radl::KeySIMStatus), Value(std::string(Radl::SIMStatusPINLocked))}});
    // The same view object stays up, so the failure appears in place and the user can type again.
    EXPECT_EQ(sims->lockEntryAlert()->lockEntryView(), view);
    EXPECT_EQ(view->statusTitle(), "Incorrect PIN");
    EXPECT_EQ(view->statusSubtitle(), "1 attempt remaining");
    // No new item while the entry alert is up.
    EXPECT_TRUE(shownStatuses().empty());

    // A failure that moves the SIM to PUK locked ends the PIN entry.
    server->post(Radl::PINEntryError,
                 Value{{std::string(Radl::KeySIMStatus), Value(std::string(Radl::SIMStatusPUKLocked))}});
    // A PIN entry is of no use to a SIM that wants its PUK. Once the entry alert is gone, the item
    // for the new status may come up.
    EXPECT_EQ(sims->lockEntryAlert(), nullptr);
    EXPECT_EQ(shownStatuses(), (std::vector<std::int64_t>{KSSIMStatusPUKLocked}));
}

TEST_F(KSSIMLockManagerTests, UnlockingShowsSuccessForTwoSeconds) {
    simStatus(Radl::SIMStatusPINLocked);
    const auto view = showEntry();
    // No PIN is typed: the ready report alone turns the entry into its success state.
    simStatus(Radl::SIMStatusReady);
    EXPECT_EQ(view->statusTitle(), "SIM Unlocked");
    // The checks at 1.9 and 2.1 seconds after the report enclose the two-second stay from both
    // sides.
    RunLoop::advance(1.9);
    EXPECT_NE(sims->lockEntryAlert(), nullptr);
    RunLoop::advance(0.2);
    EXPECT_EQ(sims->lockEntryAlert(), nullptr);
}

TEST_F(KSSIMLockManagerTests, AChangeDuringTheTwoSecondsOfSuccessEndsThemAndIsHandled) {
    simStatus(Radl::SIMStatusPINLocked);
    showEntry();
    simStatus(Radl::SIMStatusReady);
    // Asserted here so that the null found later means dismissed, and not that the alert was gone
    // already.
    ASSERT_NE(sims->lockEntryAlert(), nullptr);
    RunLoop::advance(1);
    simStatus(Radl::SIMStatusPUKLocked);
    EXPECT_EQ(sims->lockEntryAlert(), nullptr) << "dismissed at once";
    EXPECT_EQ(shownStatuses(), (std::vector<std::int64_t>{KSSIMStatusPUKLocked}));
    // This reaches three seconds after the success, past the two at which its teardown was due.
    RunLoop::advance(2);
    EXPECT_EQ(shownStatuses(), (std::vector<std::int64_t>{KSSIMStatusPUKLocked}))
        << "the success's teardown was cancelled: nothing re-evaluates behind the new item";
    EXPECT_EQ(sims->status(), KSSIMStatusPUKLocked);
}

TEST_F(KSSIMLockManagerTests, ThePUKEntryAsksTheNewPINTwiceAndKeepsThePUKOnAMismatch) {
    simStatus(Radl::SIMStatusPUKLocked);
    // A PUK locked SIM must get the PUK kind of view. For another kind the cast gives null and the
    // test ends before using it.
    const auto view = std::dynamic_pointer_cast<KSSIMLockPUKEntryAlertView>(showEntry());
    ASSERT_NE(view, nullptr);
    // Enter with nothing typed is ignored, and the entry stays on its first page, state 0.
    view->_passcodeView()->enter();
    EXPECT_EQ(view->state(), 0);
    type(view, "12345678");
    EXPECT_EQ(view->statusTitle(), "Enter New PIN");
    type(view, "1111");
    EXPECT_EQ(view->statusTitle(), "Confirm New PIN");
    type(view, "2222");
    // The mismatch leads back to state 1, the page for the new PIN, and not to 0, so the PUK need
    // not be typed again.
    EXPECT_EQ(view->state(), 1);
    EXPECT_EQ(view->statusSubtitle(), "The PINs did not match. Try again.");
    type(view, "3333");
    type(view, "3333");
    RunLoop::advance(0.3);
    // A single attempt pairs the PUK typed at the start with the PIN that was confirmed. The
    // mismatched 1111 and 2222 were not sent.
    EXPECT_EQ(server->pukUnlockAttempts,
              (std::vector<std::pair<std::string, std::string>>{{"12345678", "3333"}}));
}

TEST_F(KSSIMLockManagerTests, TheItemOverTheLockScreenHasNoButtonsAndUnlockingRemakesIt) {
    simStatus(Radl::SIMStatusPINLocked);
    const auto item =
        std::dynamic_pointer_cast<KSSIMLockAlertItem>(alerts->alertItemsOfClass<KSSIMLockAlertItem>()[0]);
    // The first argument is the locked state. With it the controller has a title but nothing to
    // tap.
    item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(true, false);
    EXPECT_TRUE(item->alertController()->actions().empty());
    EXPECT_EQ(item->alertController()->title(), "SIM Locked");

    item->performUnlockAction();
    const auto remade = sims->currentAlert();
    ASSERT_NE(remade, nullptr);
    // Compared by identity: unlocking puts a new item in place of the one made for the lock
    // screen. Prepared as unlocked, the new one has two actions.
    EXPECT_NE(remade, item);
    remade->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(remade->alertController()->actions().size(), 2u);

    // In airplane mode outside setup no unlock is offered.
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    // The answer follows the airplane mode of the moment, as this same item was made before the
    // mode went on.
    EXPECT_FALSE(remade->canSIMUnlock());
}

TEST(KSSIMLockAlertItemTests, OnlyProblemStatusesHaveATitle) {
    // Walks the plain numbers, so the titled statuses must form one unbroken range from
    // KSSIMStatusMissing to KSSIMStatusServiceProviderPersonalizationLocked. A status added or
    // moved inside the enumeration can break this test.
    for (std::int64_t status = 0; status <= 14; ++status) {
        SCOPED_TRACE(status);
        const bool titled =
            status >= KSSIMStatusMissing && status <= KSSIMStatusServiceProviderPersonalizationLocked;
        EXPECT_EQ(KSSIMLockAlertItem::alertTitleForStatus(status).has_value(), titled);
    }
    // Unfamiliar input is kept apart from the lock states: a string that is not known maps to
    // unknown, and a number without a name is written as itself in brackets.
    EXPECT_EQ(KSSIMStatusFromRadlSIMStatus(std::string("Unheard")), KSSIMStatusUnknown);
    EXPECT_EQ(KSStringFromSIMStatus(20), "(20)");
}
