/*
 * Drives the passcode change flow of a booted shell from the outside, by tapping alert buttons and
 * typing into alert fields. A compliance warning from the profiles leads to a message, and its
 * continue button, or a forced change, opens a chain of steps: the current passcode if there is
 * one, a new one, then the same again. Each step is an alert item held by the controller, and a
 * new step replaces the one before. Work is finished on the run loop, so the tests advance it
 * after each action before looking at the result. Calls, locking and profile changes are then
 * thrown in to see which of them end the flow.
 */
#include "base/KSShellServices.h"
#include "lock/KSPasscodeController.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/Date.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "praxwarden/PWProfileConnection.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKTextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected texts go through the same string table as the interface, so the tests compare keys and
// do not depend on the wording.
std::string text(std::string_view key) {
    return KSIconLocalizedStringFromTable(key, "Kestrine");
}

// The buttons of an item, by title.
std::vector<std::string> buttons(const KSAlertItem& item) {
    // The titles keep the order of the actions, so comparing the whole list checks which button
    // leads as well as which ones exist.
    std::vector<std::string> titles;
    for (const auto& action : item.alertController()->actions()) {
        titles.push_back(action->title());
    }
    return titles;
}

// A launched, unlocked phone whose management profiles may ask for a passcode.
class KSPasscodeControllerTests : public testing::Test {
protected:
    void SetUp() override {
        // The shell has to be booted before the controllers are fetched; if it fails, the
        // assertion leaves the pointers empty and the test body is not run.
        ASSERT_TRUE(shell.boot());
        controller = KSShellServices::current().lock().passcodeController();
        profiles = PWProfileConnection::sharedConnection();
        authentication = KSUserAuthenticationController::sharedInstance();
    }

    // The type decides what the message offers, as the tests here show: 0 gives no message, 1 only
    // the continue button, 2 a later and a continue button, and 3 a reminder that can be
    // cancelled.
    void warn(std::int64_t type) {
        profiles->setPasscodeComplianceWarning({type, "Passcode Requirement", "Your organization asks for a passcode."});
    }

    // Finds the button by its localized title, runs its handler and advances the run loop so that
    // the next step can appear. It returns at once after that, because the handler may have
    // changed the buttons being looped over. A missing title is recorded as a failure, but the
    // calling test carries on.
    static void tap(const KSAlertItem& item, const std::string& title) {
        for (const auto& action : item.alertController()->actions()) {
            if (action->title() == title) {
                action->invokeHandler();
                RunLoop::advance(1);
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
    }

    // The step on screen; fails when there is none.
    std::shared_ptr<KSPasscodeAlertItem> step() const {
        // Asks two sources, the controller and the alert queue, and expects the same item from
        // both, so a step that exists but is hidden behind something else fails too. The checks do
        // not stop the test, since a function returning a value cannot use the fatal kind; callers
        // that go on to use the item have to check it for null.
        const auto item = controller->passcodeAlertItem();
        EXPECT_TRUE(item);
        EXPECT_EQ(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem(), item);
        return item;
    }
    // Types the passcode into the step on screen and submits it.
    void answer(const std::string& passcode) {
        const auto item = step();
        ASSERT_TRUE(item);
        item->alertController()->textFields().front()->setText(passcode);
        // The submit button is called done on the confirming step and next on the others, so the
        // title is chosen from the mode of the step being answered, before the tap replaces it.
        tap(*item, text(item->mode() == KSPasscodeMode::ConfirmNew ? "PASSCODE_ALERT_DONE" : "PASSCODE_ALERT_NEXT"));
    }

    // Tries the passcode through a real authentication request instead of reading a stored value.
    // The handler writes to a local by reference, so this relies on it being called before the
    // request call returns; a handler that is not called counts as no match.
    bool passcodeIs(const std::string& passcode) const {
        bool matches = false;
        authentication->processAuthenticationRequest(
            KSFAuthenticationRequest::forPasscode(passcode, 1, [&matches](bool success) { matches = success; }));
        return matches;
    }

    // Declared first and so destroyed last: the pointers below are released while the shell still
    // stands.
    KSTestShell shell;
    std::shared_ptr<KSPasscodeController> controller;
    std::shared_ptr<PWProfileConnection> profiles;
    std::shared_ptr<KSUserAuthenticationController> authentication;
};

} // namespace

TEST_F(KSPasscodeControllerTests, ADeviceWithoutAPasscodeIsWalkedFromTheMessageToANewPasscode) {
    // This precondition is what makes the flow skip the step for the current passcode and start at
    // the new one.
    ASSERT_FALSE(authentication->hasPasscodeSet());
    warn(2);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    const auto message = controller->complianceAlertItem();
    ASSERT_TRUE(message);
    EXPECT_EQ(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem(), message);
    EXPECT_EQ(buttons(*message), (std::vector<std::string>{text("NON_COMPLIANT_PASSCODE_LATER"),
                                                           text("NON_COMPLIANT_PASSCODE_CONTINUE")}));
    // Showing the message once is reported to the profiles once, before the owner has chosen
    // anything.
    EXPECT_EQ(profiles->complianceMessagesSeen(), 1);

    tap(*message, text("NON_COMPLIANT_PASSCODE_CONTINUE"));
    EXPECT_FALSE(controller->complianceAlertItem());
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterNew) << "no current passcode to ask for";
    EXPECT_EQ(step()->alertController()->message(), profiles->localizedDescriptionOfDefaultNewPasscodeConstraints());
    // The first answer only moves to the confirming step; the second, equal one stores the
    // passcode and closes the flow.
    answer("2468");
    ASSERT_EQ(step()->mode(), KSPasscodeMode::ConfirmNew);
    answer("2468");
    EXPECT_FALSE(controller->passcodeAlertItem());
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasVisibleAlert());
    EXPECT_TRUE(passcodeIs("2468"));
    EXPECT_TRUE(authentication->hasAuthenticatedAtLeastOnceSinceBoot())
        << "the owner set it on the unlocked device: nothing waits for it to be typed";
}

TEST_F(KSPasscodeControllerTests, TheProfilesAreToldWhenTheDeviceLastAskedForThePasscode) {
    warn(3);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    ASSERT_TRUE(controller->complianceAlertItem());
    // Both dates are empty after the first check, which separates "has not locked yet" from any
    // real lock date in the second half.
    EXPECT_EQ(profiles->lastComplianceQueryLockDate(), std::nullopt) << "not locked since start";
    EXPECT_EQ(profiles->lastSeenComplianceMessageLockDate(), std::nullopt);

    // The passcode has to be set before the lock: without one a locked device stays authenticated,
    // and there would be no revocation date to report.
    authentication->setPasscode("1357");
    const Date pressedAt = Date::now();
    shell.perform("press lock");
    shell.perform("advance 90");
    const auto lockedAt = authentication->lastRevokedAuthenticationDate();
    ASSERT_TRUE(lockedAt) << "the lock asked for the passcode again";
    // The date must fall within a second of the press, so it marks the lock itself and not some
    // moment in the 90 advanced after it.
    EXPECT_LE(lockedAt->timeIntervalSinceDate(pressedAt), 1);
    EXPECT_GE(lockedAt->timeIntervalSinceDate(pressedAt), 0);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    // The second check passes on the date of that lock, both for the query and for the message it
    // shows.
    EXPECT_EQ(profiles->lastComplianceQueryLockDate(), lockedAt->timeIntervalSinceReferenceDate());
    EXPECT_EQ(profiles->lastSeenComplianceMessageLockDate(), lockedAt->timeIntervalSinceReferenceDate());
}

TEST_F(KSPasscodeControllerTests, ChangingAPasscodeAsksForTheCurrentOneFirstAndCountsEveryWrongOne) {
    authentication->setPasscode("1357");
    const auto lockOut = KSFLockOutController::sharedInstance();
    // The count lives in a shared controller, so the test remembers where it started and checks
    // the difference.
    const auto failedBefore = lockOut->failedAttemptCount();
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterCurrent);
    EXPECT_EQ(step()->alertController()->message(), text("ENTER_CURRENT_PASSCODE"));

    // An empty passcode is a wrong one, counted like any other.
    for (const std::string wrong : {"", "0000"}) {
        // A wrong answer opens the same kind of step again, with the message changed from the
        // request for the current passcode to the incorrect one.
        answer(wrong);
        ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterCurrent) << "'" << wrong << "'";
        EXPECT_EQ(step()->alertController()->message(), text("PASSCODE_ALERT_INCORRECT_PASSCODE"));
    }
    // Two wrong answers, the empty one and "0000", raise the count by exactly 2.
    EXPECT_EQ(lockOut->failedAttemptCount(), failedBefore + 2);

    answer("1357");
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterNew);
    // The new passcode has five digits where the old one had four: the length of the old one does
    // not bind the new one.
    answer("97531");
    answer("97531");
    EXPECT_FALSE(controller->passcodeAlertItem());
    EXPECT_TRUE(passcodeIs("97531"));
}

TEST_F(KSPasscodeControllerTests, ANewPasscodeThatIsEmptyBreaksTheRulesOrIsNotRepeatedAsksAgainWithTheReason) {
    // These rules ask for at least six characters with letters among them. "123456" is long enough
    // but has no letter, while "abc123" meets both and reaches the confirming step.
    profiles->setPasscodeConstraints({.minimumLength = 6, .requireAlphanumeric = true, .allowSimple = false});
    RunLoop::advance(1);
    const std::string rules = profiles->localizedDescriptionOfDefaultNewPasscodeConstraints();
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterNew);

    answer("");
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterNew);
    EXPECT_EQ(step()->errorString(), rules);
    answer("123456");
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterNew) << "no letters";
    EXPECT_EQ(step()->errorString(), rules);
    answer("abc123");
    ASSERT_EQ(step()->mode(), KSPasscodeMode::ConfirmNew);
    // A repeat that differs by one character goes back to choosing a new passcode, not to
    // confirming again, so the first choice is dropped.
    answer("abc124");
    ASSERT_EQ(step()->mode(), KSPasscodeMode::EnterNew);
    // The mismatch text has the rules filled into it, so the owner who must choose afresh sees
    // them along with the reason.
    EXPECT_EQ(step()->errorString(), KSIconStringWithName(text("CONFIRM_NEW_PASSCODE_MISMATCH"), rules));
    // Nothing is stored until the confirmation matches, so after all these attempts the device
    // still has no passcode.
    EXPECT_FALSE(authentication->hasPasscodeSet());
}

TEST_F(KSPasscodeControllerTests, OnlyTheFirstSubmissionOfAStepCountsAndASecondCheckReplacesTheFirstsMessage) {
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    // The item is kept here so that it can be submitted again after the controller has moved on to
    // another step.
    const auto first = step();
    ASSERT_TRUE(first);
    first->alertController()->textFields().front()->setText("2468");
    first->submitPassword();
    // A repeated submit before the run loop turns, as from a double tap. It must neither skip the
    // confirming step nor open a second one.
    first->submitPassword();
    RunLoop::advance(1);
    ASSERT_EQ(step()->mode(), KSPasscodeMode::ConfirmNew);
    // This time the submit comes late, when the next step is already on screen, and it must leave
    // that step alone.
    first->submitPassword();
    EXPECT_EQ(step()->mode(), KSPasscodeMode::ConfirmNew) << "the old step is done with";

    warn(3);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->passcodeAlertItem()) << "a check starts over";
    const auto reminder = controller->complianceAlertItem();
    ASSERT_TRUE(reminder);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    // The second check makes a new item instead of keeping the one on screen, so a pointer to an
    // earlier message goes stale after each check.
    EXPECT_NE(controller->complianceAlertItem(), reminder);
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasAlertOfClass<KSPasscodeAlertItem>());

    // Declining the reminder ends it.
    tap(*controller->complianceAlertItem(), text("PASSCODE_REMINDER_CANCEL"));
    EXPECT_FALSE(controller->complianceAlertItem());
    EXPECT_FALSE(controller->passcodeAlertItem());
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasVisibleAlert());
}

// An application leaving for the home screen is when the profiles are asked.
TEST_F(KSPasscodeControllerTests, BackOnTheHomeScreenTheMessageShows) {
    // No check is asked for in this test: the message has to come from the application going to
    // the background.
    warn(1);
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_TRUE(application);
    ASSERT_TRUE(KSTestLaunch(application));
    RunLoop::advance(10);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), application);
    EXPECT_FALSE(controller->complianceAlertItem()) << "not while the application is in front";

    // The single press is what sends the application away; the run loop is then advanced far
    // enough for the home screen to be in front before the message is looked for.
    ASSERT_TRUE(KSShellServices::current().homeScreen().uiController()->handleHomeButtonSinglePressUp());
    RunLoop::advance(10);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), nullptr);
    ASSERT_TRUE(controller->complianceAlertItem());
    EXPECT_EQ(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem(),
              controller->complianceAlertItem());
}

TEST_F(KSPasscodeControllerTests, TheMessageWaitsForTheRestoreCompletedAlertAndNothingShowsWithoutAWarning) {
    // Type 0 means there is nothing to warn about, so the check makes no item at all.
    warn(0);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->complianceAlertItem());

    const auto center = SystemNotificationCenter::sharedInstance();
    // Only the state is set, with no notification posted, so the controller has to read it during
    // the check to know that it must wait.
    center->setState(KSPasscodeController::kRestoreCompletedAlertStateChangedNotification, 1);
    warn(1);
    controller->checkPasscodeCompliance();
    RunLoop::advance(1);
    // While waiting, the message already exists in the controller but is not handed to the alert
    // queue.
    ASSERT_TRUE(controller->complianceAlertItem());
    EXPECT_TRUE(controller->isWaitingForRestoreCompletedAlert());
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasVisibleAlert());

    // The state is cleared before the post, so whoever reads it on hearing the notification finds
    // 0 and lets the message through.
    center->setState(KSPasscodeController::kRestoreCompletedAlertStateChangedNotification, 0);
    center->post(KSPasscodeController::kRestoreCompletedAlertStateChangedNotification);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isWaitingForRestoreCompletedAlert());
    EXPECT_EQ(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem(),
              controller->complianceAlertItem());
    EXPECT_EQ(buttons(*controller->complianceAlertItem()),
              (std::vector<std::string>{text("NON_COMPLIANT_PASSCODE_CONTINUE")}))
        << "a change due now cannot be put off";
}

TEST_F(KSPasscodeControllerTests, ProfilesThatNoLongerAllowAChangeEndTheFlow) {
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    ASSERT_TRUE(controller->passcodeAlertItem());
    // The change arrives while a step is open. The flow has to end by itself, with the alert gone
    // from the screen as well as from the controller.
    profiles->setPasscodeModificationAllowed(false);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->passcodeAlertItem());
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasVisibleAlert());
    // A forced change is held to the same permission, so no step opens.
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->passcodeAlertItem()) << "not offered while changes are not allowed";
    // The profile connection is shared, so it is put back to allowing changes.
    profiles->setPasscodeModificationAllowed(true);
}

TEST_F(KSPasscodeControllerTests, TheEmergencyButtonInACallBringsTheCallBackWithoutLocking) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    if (!telephony->hasCellularTelephony()) {
        GTEST_SKIP() << "the device has no telephony";
    }
    // The call has to be under way before the step is made, so that its first button is the way
    // back to the call.
    telephony->setInCall(true);
    RunLoop::advance(1);
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    const auto item = step();
    ASSERT_TRUE(item);
    EXPECT_EQ(buttons(*item), (std::vector<std::string>{text("PASSCODE_ALERT_CANCEL"), text("PASSCODE_ALERT_NEXT")}));
    // The submit button is last and takes the default style, because another button stands before
    // it.
    EXPECT_EQ(item->alertController()->actions().back()->style(), TKAlertActionStyle::Default);
    // In a call this button only closes the step and leaves the interface unlocked; outside a call
    // the button in its place locks the device.
    tap(*item, text("PASSCODE_ALERT_CANCEL"));
    EXPECT_FALSE(controller->passcodeAlertItem());
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());

    // A call starting during the change ends it.
    telephony->setInCall(false);
    RunLoop::advance(1);
    controller->checkPasscodeCompliance();
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    ASSERT_TRUE(controller->passcodeAlertItem());
    // The order matters: a step opened during a call is allowed to stay, but one already open when
    // a call starts is taken away.
    telephony->setInCall(true);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->passcodeAlertItem());
    telephony->setInCall(false);
}

// A step shown during a call offers the way back to it; once the call ends
// that button is the emergency button again, and the step goes on.
TEST_F(KSPasscodeControllerTests, TheEndOfTheCallTurnsTheFirstButtonBackIntoTheEmergencyButton) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    if (!telephony->hasCellularTelephony()) {
        GTEST_SKIP() << "the device has no telephony";
    }
    telephony->setInCall(true);
    RunLoop::advance(1);
    controller->checkPasscodeCompliance();
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    const auto item = step();
    ASSERT_TRUE(item);
    ASSERT_EQ(buttons(*item), (std::vector<std::string>{text("PASSCODE_ALERT_CANCEL"), text("PASSCODE_ALERT_NEXT")}));

    telephony->setInCall(false);
    RunLoop::advance(1);
    // The very same item is expected, so its buttons are exchanged in place and the step is not
    // replaced.
    ASSERT_EQ(controller->passcodeAlertItem(), item);
    // Title, style and action change together: the first button now has the emergency title and
    // the cancel style, and tapping it locks.
    EXPECT_EQ(buttons(*item), (std::vector<std::string>{text("PASSCODE_ALERT_EMERGENCY"), text("PASSCODE_ALERT_NEXT")}));
    EXPECT_EQ(item->alertController()->actions().front()->style(), TKAlertActionStyle::Cancel);
    tap(*item, text("PASSCODE_ALERT_EMERGENCY"));
    EXPECT_FALSE(controller->passcodeAlertItem());
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked())
        << "outside a call it is the emergency call";
}

TEST_F(KSPasscodeControllerTests, TheEmergencyButtonOutsideACallLocksAndOpensTheDialer) {
    if (!KSShellServices::current().telephony().telephonyManager()->hasCellularTelephony()) {
        GTEST_SKIP() << "the device has no telephony";
    }
    // With a passcode set, the lock revokes authentication; without one the device would stay
    // authenticated and the check for that below would fail.
    authentication->setPasscode("1357");
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    const auto item = step();
    ASSERT_TRUE(item);
    tap(*item, text("PASSCODE_ALERT_EMERGENCY"));
    EXPECT_FALSE(controller->passcodeAlertItem());
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // One tap has three effects to check: the interface locks, the passcode is needed again, and
    // the lock screen is in its emergency call mode.
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(authentication->isAuthenticated()) << "the passcode is asked for again";
    EXPECT_TRUE(manager->lockScreenViewController()->isMakingEmergencyCall());
}

TEST(KSPasscodeAlertItemTests, ASimplePasscodeTakesItsCountOfDigitsAndDeletingIsAlwaysAllowed) {
    struct Case {
        std::int32_t screenType;
        std::int32_t simpleType;
        // The place where the text goes in. The replaced length passed below is 0, so each case
        // inserts at the end of what was typed, and the location equals the number of characters
        // already there.
        std::size_t location;
        std::string replacement;
        bool allowed;
    };
    // Screen type 0 with simple type 0 takes four digits: at 3 the fourth goes in, at 4 a fifth is
    // refused, yet an empty replacement, which is a deletion, passes. Simple type 1 takes six, so
    // 5 is allowed and 6 refused. Screen types 1 and 2 accept text at 12 and 30, well past either
    // count.
    const Case cases[] = {
        {0, 0, 3, "5", true},  {0, 0, 4, "5", false}, {0, 0, 4, "", true},  {0, 1, 5, "7", true},
        {0, 1, 6, "7", false}, {1, -1, 12, "1", true}, {2, -1, 30, "x", true},
    };
    for (const Case& c : cases) {
        const auto item = std::make_shared<KSPasscodeAlertItem>(KSPasscodeMode::EnterNew, c.screenType, c.simpleType);
        const auto field = std::make_shared<TKTextField>();
        // Configuring the field is what makes the item its delegate; the item is held by a shared
        // pointer here, which the comparison below uses.
        item->configureTextField(*field);
        ASSERT_EQ(field->delegate(), item) << "the item judges what is typed into its field";
        EXPECT_EQ(item->textFieldShouldChangeCharactersInRangeReplacementString(*field, c.location, 0, c.replacement),
                  c.allowed)
            << c.screenType << "/" << c.simpleType << " at " << c.location;
    }
}

// Without a cellular radio the step has no emergency button, and its one
// button, the submit button, takes the cancel style; with one the emergency
// button leads in the cancel style and the submit button takes the default one.
class KSPasscodeAlertItemButtonsTests : public testing::TestWithParam<bool> {};

TEST_P(KSPasscodeAlertItemButtonsTests, TheSubmitButtonsStyleFollowsTheEmergencyButton) {
    const bool cellular = GetParam();
    const auto device = SimulatedDevice::sharedInstance();
    // A false result is the passing one here; only then is the profile dereferenced on the next
    // line.
    ASSERT_FALSE(device->loadEmbeddedProfile("phone"));
    // A copy is changed and set back as a whole. This has to happen before the shell boots, so
    // that the shell starts up with the capability already as the parameter wants it.
    DeviceProfile profile = *device->profile();
    profile.capabilities.set("CellularTelephonyCapability", Value(cellular));
    device->setProfile(profile);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto controller = KSShellServices::current().lock().passcodeController();
    controller->forceUserToChangePasscode();
    RunLoop::advance(1);
    const auto item = controller->passcodeAlertItem();
    ASSERT_TRUE(item);
    // A reference into the alert controller, valid because the item is held by the local above.
    const auto& actions = item->alertController()->actions();
    if (cellular) {
        EXPECT_EQ(buttons(*item), (std::vector<std::string>{text("PASSCODE_ALERT_EMERGENCY"), text("PASSCODE_ALERT_NEXT")}));
        // The size is asserted before the styles are read, so that front and back are known to be
        // two different buttons.
        ASSERT_EQ(actions.size(), 2U);
        EXPECT_EQ(actions.front()->style(), TKAlertActionStyle::Cancel);
        EXPECT_EQ(actions.back()->style(), TKAlertActionStyle::Default);
    } else {
        EXPECT_EQ(buttons(*item), (std::vector<std::string>{text("PASSCODE_ALERT_NEXT")}));
        ASSERT_EQ(actions.size(), 1U);
        // With a single button, front is the submit button itself, and the style it takes is the
        // one the emergency button has in the other case.
        EXPECT_EQ(actions.front()->style(), TKAlertActionStyle::Cancel);
    }
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCellular, KSPasscodeAlertItemButtonsTests, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The returned word becomes the end of the test's name, so the two
                             // must differ and may hold only letters, digits and underscores.
                             return info.param ? "Cellular" : "NoCellular";
                         });
