/*
 * Drives the passcode alert that stands between a downloaded update and its installation, inside a
 * whole simulated shell. Both fixtures finish a download that needs a key bag, dismiss the install
 * alerts and then choose to install, now or tonight, which leaves the authentication alert as the
 * active workspace alert. The tests act on that alert by typing, through its delegate calls or by
 * taking it down, and read the outcome from the shared update manager, terms manager and lock-out
 * controller. The shell works through its run loop, so an "advance 1" step has to come between an
 * action and the checks on it.
 */
#include "base/KSShellServices.h"
#include "update/KSSoftwareUpdateAuthenticationAlertViewController.h"
#include "update/KSSoftwareUpdateController.h"

#include "testsupport/KSShellTest.h"
#include "update/KSSoftwareUpdateControllerTestApi.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "lock/KSPasscodeEntryAlertView.h"

#include "dispatch/RunLoop.h"
#include "foundation/Calendar.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "softwareupdate/SUDownload.h"
#include "softwareupdate/SUManagerClient.h"
#include "softwareupdate/SUTermsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr const char* kDescriptor = "18.2 (22C150)";
constexpr const char* kPasscode = "1357";

// A device with a passcode, unlocked, whose downloaded update needs a key bag: installing it
// brings up the authentication.
class KSSoftwareUpdateAuthenticationTests : public KSShellTest {
protected:
    // googletest constructs the fixture before it calls SetUp, so the passcode is already in the
    // options when the base SetUp starts.
    KSSoftwareUpdateAuthenticationTests() { options.passcode = kPasscode; }

    void SetUp() override {
        KSShellTest::SetUp();
        manager = SUManager::sharedInstance();
        // Set before the install is chosen, so that the install has to go by way of the passcode
        // and is not requested from the manager at once.
        manager->setInstallationKeybagRequired(true);
        // The first metadata field marks an automatic download; false makes this one the user's
        // own.
        manager->startDownload(std::make_shared<SUDownload>(kDescriptor, SUDownloadMetadata{false, 0}));
        manager->finishDownload();
        shell.perform("advance 1");
        // The install alert's own countdown and buttons are not what is tried here.
        KSSoftwareUpdateControllerTestApi::
            dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
                *KSShellServices::current().update().softwareUpdateController(), "test", true,
                KSSoftwareUpdateRepopStrategy::None);
        shell.perform("advance 1");
        // Chosen only after the dismissal has been worked off, so that the dismissal cannot reach
        // the alert this call brings up.
        KSShellServices::current().update().softwareUpdateController()->installNowFromSource(
            KSSoftwareUpdateInstallSource::User);
        shell.perform("advance 1");
    }

    // Gives null both when no alert is active and when the active one has another type. A null
    // result therefore proves that the authentication is gone, not that the screen is free of
    // alerts.
    static std::shared_ptr<KSSoftwareUpdateAuthenticationAlertViewController> authenticationAlert() {
        return std::dynamic_pointer_cast<KSSoftwareUpdateAuthenticationAlertViewController>(KSWorkspaceActiveAlert());
    }

    std::shared_ptr<SUManager> manager;
};

} // namespace

TEST_F(KSSoftwareUpdateAuthenticationTests, ThePasscodeAndAcceptedTermsMakeTheKeyBagAndInstall) {
    ASSERT_NE(authenticationAlert(), nullptr);
    // The starting point for the checks below: the alert is up and nothing has been requested, so
    // a request found later came from the typed passcode.
    EXPECT_TRUE(manager->requestedInstallations().empty());

    // The terms need no step of their own here, because this test leaves setHoldsAnswers alone.
    shell.typePasscode(kPasscode);
    shell.perform("advance 1");
    EXPECT_TRUE(manager->hasInstallationKeybag());
    // Compared with a list of exactly one entry, so an install requested twice would fail too.
    EXPECT_EQ(manager->requestedInstallations(), std::vector<std::string>{kDescriptor});
    EXPECT_EQ(authenticationAlert(), nullptr);
    // The passcode is never written down. It is looked for as a number of its own: the digits
    // can turn up inside a logged address or another number by chance.
    const std::regex written(std::string("(^|[^0-9A-Za-z])") + kPasscode + "($|[^0-9A-Za-z])");
    // The pattern wants a character that is no letter or digit, or an end of the message, on both
    // sides of the digits: "code 1357." matches, "0x13570" does not.
    for (const auto& message : TestEnvironment::logs().messages()) {
        EXPECT_FALSE(std::regex_search(message, written)) << message;
    }
}

TEST_F(KSSoftwareUpdateAuthenticationTests, AnEmptyEntryIsAWrongPasscodeAndAFingerIsNoPasscode) {
    const auto alert = authenticationAlert();
    ASSERT_NE(alert, nullptr);
    const auto terms = SUTermsManager::sharedManager();
    // With answers held, a request for the terms stays in pendingDescriptors(). An empty list then
    // shows that the entry never got as far as the terms.
    terms->setHoldsAnswers(true);
    const auto lockOut = KSFLockOutController::sharedInstance();
    const int before = lockOut->failedAttemptCount();
    // A matching finger waits on the sensor: an empty entry must not be taken for it.
    // (The keypad's own OK key ignores an empty entry; its delegate call is the road.)
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    const auto keypad = alert->passcodeEntryAlertView()->passcodeLockView();
    alert->passcodeLockViewPasscodeEntered(*keypad);
    shell.perform("advance 1");
    EXPECT_EQ(lockOut->failedAttemptCount(), before + 1) << "counted like any wrong passcode";
    EXPECT_TRUE(terms->pendingDescriptors().empty());
    EXPECT_FALSE(manager->hasInstallationKeybag());
    // Compared by pointer: the same alert object has to survive, not a new one raised in its
    // place.
    EXPECT_EQ(authenticationAlert(), alert) << "the alert stays up for another try";

    // The matching finger is still presented, yet this delegate call must stop before the terms as
    // well, since it brings no passcode to make a key bag from.
    alert->passcodeLockViewPasscodeEnteredViaTessel(*keypad);
    shell.perform("advance 1");
    EXPECT_TRUE(terms->pendingDescriptors().empty()) << "a finger makes no key bag";
    EXPECT_EQ(authenticationAlert(), alert);

    // After two refused tries the same alert still takes the right passcode. The descriptor now
    // waits at the terms, which shows that they are asked for after the passcode and before the
    // install.
    shell.typePasscode(kPasscode);
    shell.perform("advance 1");
    EXPECT_EQ(terms->pendingDescriptors(), std::vector<std::string>{kDescriptor});
}

TEST_F(KSSoftwareUpdateAuthenticationTests, DeclinedTermsOrACancelInstallNothingAndAnswerOnce) {
    const auto terms = SUTermsManager::sharedManager();
    terms->setHoldsAnswers(true);
    // The decline comes first because it uses the alert that SetUp brought up. That alert is gone
    // by the second round, so the cancel has to start an install of its own.
    for (const bool decline : {true, false}) {
        SCOPED_TRACE(decline);
        if (!decline) {
            KSShellServices::current().update().softwareUpdateController()->installNowFromSource(
                KSSoftwareUpdateInstallSource::User);
            shell.perform("advance 1");
        }
        const auto alert = authenticationAlert();
        ASSERT_NE(alert, nullptr);
        int answers = 0;
        // Starts as true, so that the final check for false can only pass if the completion really
        // reported a refusal.
        bool answer = true;
        // The controller's own completion is kept by value and called from the wrapper, so the
        // controller still hears the answer; replacing it outright would cut the controller off.
        const auto controllerCompletion = alert->completion();
        alert->setCompletion([&, controllerCompletion](bool success, const std::optional<std::string>& passcode) {
            ++answers;
            answer = success;
            controllerCompletion(success, passcode);
        });
        if (decline) {
            shell.typePasscode(kPasscode);
            shell.perform("advance 1");
            ASSERT_EQ(terms->pendingDescriptors(), std::vector<std::string>{kDescriptor});
            terms->answerPendingPresentation(false);
        } else {
            KSWorkspaceDeactivateAlert(alert);
        }
        shell.perform("advance 1");
        // Exactly one answer: the alert going away after the refusal must not report a second
        // time.
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(answer);
        EXPECT_TRUE(manager->requestedInstallations().empty());
        EXPECT_EQ(authenticationAlert(), nullptr);
    }
}

namespace {

// The same device choosing to install tonight, in a window from 23:00 to 04:00.
class KSSoftwareUpdateTonightAuthenticationTests : public KSShellTest {
protected:
    KSSoftwareUpdateTonightAuthenticationTests() { options.passcode = kPasscode; }

    void SetUp() override {
        KSShellTest::SetUp();
        const auto manager = SUManager::sharedInstance();
        manager->setInstallationKeybagRequired(true);
        manager->startDownload(std::make_shared<SUDownload>(kDescriptor, SUDownloadMetadata{false, 0}));
        manager->finishDownload();
        shell.perform("advance 1");
        const auto controller = KSShellServices::current().update().softwareUpdateController();
        KSSoftwareUpdateControllerTestApi::
            dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
                *controller, "test", true, KSSoftwareUpdateRepopStrategy::None);
        shell.perform("advance 1");
        // Both ends count from today's midnight: 23 hours give 23:00 today, 28 hours give 04:00
        // tomorrow.
        const Date midnight = Calendar::currentCalendar().startOfDayForDate(Date::now());
        operation = std::make_shared<SUAutoInstallOperation>(
            SUAutoInstallForecast{midnight.dateByAddingTimeInterval(23 * 3600),
                                  midnight.dateByAddingTimeInterval(28 * 3600)},
            true);
        // Choosing the night needs the key bag too, so the passcode is asked for at the time of
        // the choice and not when the window opens.
        controller->installTonightWithOperation(operation);
        shell.perform("advance 1");
    }

    std::shared_ptr<SUAutoInstallOperation> operation;
};

} // namespace

TEST_F(KSSoftwareUpdateTonightAuthenticationTests, ThePasscodeEntryNamesTheNightWindowAndTheKeyBagSchedulesIt) {
    const auto alert = std::dynamic_pointer_cast<KSSoftwareUpdateAuthenticationAlertViewController>(KSWorkspaceActiveAlert());
    ASSERT_NE(alert, nullptr);
    const auto view = alert->passcodeEntryAlertView();
    ASSERT_NE(view, nullptr);
    const auto lockView = view->passcodeLockView();
    EXPECT_EQ(lockView->statusTitle(), "Enter Passcode");
    // Looks for one word of the sentence only, so the check does not depend on how the two times
    // are formatted.
    EXPECT_NE(lockView->statusSubtitle().find("between"), std::string::npos);

    shell.typePasscode(kPasscode);
    shell.perform("advance 1");
    EXPECT_TRUE(SUManager::sharedInstance()->hasInstallationKeybag());
    // The very operation given in SetUp must be the tracked one, compared by pointer.
    EXPECT_EQ(KSShellServices::current().update().softwareUpdateController()->tryTonightAutoInstallOperation(),
              operation);
    EXPECT_TRUE(SUManager::sharedInstance()->requestedInstallations().empty()) << "nothing installs now";
}

TEST_F(KSSoftwareUpdateTonightAuthenticationTests, DismissingTheTonightAlertsTakesTheAuthenticationAlertDownAndOnlyThen) {
    const auto controller = KSShellServices::current().update().softwareUpdateController();
    const auto alert = std::dynamic_pointer_cast<KSSoftwareUpdateAuthenticationAlertViewController>(KSWorkspaceActiveAlert());
    ASSERT_NE(alert, nullptr);
    // The two dismissals in this test differ only in the flag that includes install tonight: false
    // here, true below.
    KSSoftwareUpdateControllerTestApi::
        dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
            *controller, "test", false, KSSoftwareUpdateRepopStrategy::None);
    shell.perform("advance 1");
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert) << "install-now alerts alone leave tonight's passcode up";

    KSSoftwareUpdateControllerTestApi::
        dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
            *controller, "test", true, KSSoftwareUpdateRepopStrategy::None);
    shell.perform("advance 1");
    // Asks only that this alert is no longer the active one; what may take its place is left open.
    EXPECT_NE(KSWorkspaceActiveAlert(), alert);
    EXPECT_FALSE(SUManager::sharedInstance()->hasInstallationKeybag()) << "nothing was authenticated";
}
