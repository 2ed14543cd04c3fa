#include "base/KSShellServices.h"
#include "lock/KSPasscodeEntryAlertViewController.h"

#include "alerts/KSAlertManager.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSPasscodeEntryAlertView.h"
#include "lock/KSUIPasscodeViewWithLockScreenStyle.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFFoyerPresentationGraphicsQuality.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kPasscode = "135790";

void type(KSUIPasscodeLockView& keypad, const std::string& digits) {
    for (const char digit : digits) {
        keypad.typeDigit(digit);
    }
}

// The booted shell locked with a passcode, and an application's request to
// unlock waiting in the passcode entry alert; `completion` hears its answer.
void askForThePasscodeInTheAlert(const KSLockScreenManager::UnlockCompletion& completion) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    KSUserAuthenticationController::sharedInstance()->setPasscode(kPasscode);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    manager->setPasscodeVisibleAnimated(false, false);
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("open an application");
    request->setSource(KSUnlockSource::Workspace);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    manager->unlockWithRequestCompletion(request, completion);
    RunLoop::advance(1);
}

// An alert with its view, as the alert manager would make it, and a
// subclass that records the outcomes its hooks hear.
class RecordingPasscodeEntryAlert final : public KSPasscodeEntryAlertViewController {
public:
    struct Outcome {
        bool success;
        std::optional<std::string> passcode;
        bool fromTessel;
    };
    std::vector<Outcome> outcomes;

protected:
    void _authenticationSuccessFromTessel(const std::optional<std::string>& passcode, bool fromTessel) override {
        outcomes.push_back({true, passcode, fromTessel});
    }
    void _authenticationFailureFromTessel(const std::optional<std::string>& passcode, bool fromTessel) override {
        outcomes.push_back({false, passcode, fromTessel});
    }
};

class KSPasscodeEntryAlertTests : public ::testing::Test {
public:
    void SetUp() override {
        authentication = KSUserAuthenticationController::sharedInstance();
        authentication->setPasscode(kPasscode);
        authentication->setAuthenticated(false);
        alert = std::make_shared<RecordingPasscodeEntryAlert>();
        alert->setDisplay(alert->alertDisplayViewWithSize({320, 568}));
        keypad = alert->passcodeEntryAlertView()->passcodeLockView();
    }

    int failedAttempts() const { return KSDeviceLockOutController::sharedInstance()->failedAttemptCount(); }

    std::shared_ptr<KSFUserAuthenticationController> authentication;
    std::shared_ptr<RecordingPasscodeEntryAlert> alert;
    std::shared_ptr<KSUIPasscodeLockView> keypad;
};

} // namespace

TEST_F(KSPasscodeEntryAlertTests, EntriesAreJudgedAsPasscodesAndOnlyAFingerprintComesWithout) {
    struct Case {
        const char* name;
        std::string typed;
        bool viaTessel;
        bool fingerMatches;
        bool success;
        int failedAttempts;
    };
    const std::vector<Case> cases = {
        {"right passcode", kPasscode, false, false, true, 0},
        {"wrong passcode", "2468", false, false, false, 1},
        // An empty entry is a wrong passcode, never taken for a fingerprint.
        {"empty passcode", "", false, true, false, 1},
        {"matching finger", "", true, true, true, 0},
        // A finger that does not match is no passcode attempt: it counts towards no lock-out.
        {"finger that does not match", "", true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int before = failedAttempts();
        KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(c.fingerMatches);
        type(*keypad, c.typed);
        if (c.viaTessel) {
            alert->passcodeLockViewPasscodeEnteredViaTessel(*keypad);
        } else {
            alert->passcodeLockViewPasscodeEntered(*keypad);
        }
        EXPECT_TRUE(alert->isAttemptingUnlock());
        EXPECT_TRUE(alert->outcomes.empty()) << "the attempt starts 0.2 s after the entry";
        RunLoop::advance(KSPasscodeEntryAlertViewController::kEntryDelay);
        ASSERT_EQ(alert->outcomes.size(), 1u);
        EXPECT_EQ(alert->outcomes[0].success, c.success);
        EXPECT_EQ(alert->outcomes[0].fromTessel, c.viaTessel);
        EXPECT_EQ(alert->outcomes[0].passcode.has_value(), !c.viaTessel);
        EXPECT_EQ(failedAttempts() - before, c.failedAttempts);
        EXPECT_EQ(authentication->isAuthenticated(), c.success);
        EXPECT_FALSE(alert->isAttemptingUnlock());
        EXPECT_TRUE(keypad->passcode().empty()) << "the keypad is reset either way";
    }
}

TEST_F(KSPasscodeEntryAlertTests, TwoQuickEntriesStartOneAttempt) {
    type(*keypad, "2468");
    alert->passcodeLockViewPasscodeEntered(*keypad);
    alert->passcodeLockViewPasscodeEntered(*keypad);
    RunLoop::advance(1);
    EXPECT_EQ(alert->outcomes.size(), 1u);
    EXPECT_EQ(failedAttempts(), 1);
}

TEST_F(KSPasscodeEntryAlertTests, ADelegateThatTakesTheAttemptOverReportsItsOutcome) {
    class Delegate final : public KSPasscodeEntryAlertViewControllerDelegate {
    public:
        std::vector<std::optional<std::string>> asked;
        bool passcodeEntryAlertViewControllerAuthenticatePasscode(KSPasscodeEntryAlertViewController&,
                                                                  const std::optional<std::string>& passcode,
                                                                  const Outcome& outcome) override {
            asked.push_back(passcode);
            outcome(passcode == std::string(kPasscode));
            return true;
        }
    };
    const auto delegate = std::make_shared<Delegate>();
    alert->setDelegate(delegate);
    alert->passcodeLockViewPasscodeEntered(*keypad);
    RunLoop::advance(1);
    type(*keypad, kPasscode);
    alert->passcodeLockViewPasscodeEntered(*keypad);
    RunLoop::advance(1);
    ASSERT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(delegate->asked[0], std::string()) << "an empty entry reaches the delegate as an empty passcode";
    ASSERT_EQ(alert->outcomes.size(), 2u);
    EXPECT_FALSE(alert->outcomes[0].success);
    EXPECT_FALSE(alert->outcomes[0].fromTessel);
    EXPECT_TRUE(alert->outcomes[1].success);
    EXPECT_EQ(failedAttempts(), 0) << "the delegate judged, not the authentication controller";
}

TEST_F(KSPasscodeEntryAlertTests, ShowingAndHidingFadeTheKeypadAndHoldTheStatusBarOnce) {
    for (const long quality : {100L, 10L}) {
        SCOPED_TRACE(quality);
        SetUp();
        KSFSetFoyerPresentationGraphicsQuality(quality);
        const auto view = alert->passcodeEntryAlertView();
        const bool blurBefore = view->passcodeView()->isBlurEnabled();
        std::vector<bool> finished;
        alert->setVisibleAnimatedCompletion(true, true, [&](bool done) { finished.push_back(done); });
        EXPECT_TRUE(view->holdsStatusBarAssertion());
        RunLoop::advance(KSPasscodeEntryAlertView::kVisibilityAnimationDuration);
        EXPECT_EQ(finished, std::vector<bool>{true});
        alert->setVisibleAnimatedCompletion(true, true, nullptr);
        RunLoop::advance(KSPasscodeEntryAlertView::kVisibilityAnimationDuration);
        EXPECT_TRUE(view->holdsStatusBarAssertion()) << "one assertion, however often it is shown";
        EXPECT_TRUE(view->passcodeView()->isBlurEnabled());

        alert->setVisibleAnimatedCompletion(false, true, nullptr);
        EXPECT_TRUE(view->isDismissing());
        EXPECT_FALSE(view->isReadyToBeRemovedFromView());
        EXPECT_FALSE(view->holdsStatusBarAssertion());
        RunLoop::advance(KSPasscodeEntryAlertView::kVisibilityAnimationDuration);
        EXPECT_TRUE(view->isReadyToBeRemovedFromView());
        // At full quality only the keypad fades and the blur follows; below
        // it the whole view fades and the blur is never switched.
        EXPECT_EQ(view->passcodeView()->isBlurEnabled(), quality == 100 ? false : blurBefore);
        EXPECT_EQ(view->passcodeView()->passcodeView()->alpha(), quality == 100 ? 0 : 1);
        EXPECT_EQ(view->passcodeView()->alpha(), quality == 100 ? 1 : 0);
    }
}

TEST(KSPasscodeEntryAlertWithoutViewTests, ShowingWithoutAViewCompletesAtOnce) {
    const auto alert = std::make_shared<KSPasscodeEntryAlertViewController>();
    std::optional<bool> finished;
    alert->setVisibleAnimatedCompletion(true, true, [&](bool done) { finished = done; });
    EXPECT_EQ(finished, true);
    EXPECT_TRUE(alert->wantsToHandleItsOwnAnimation());
    EXPECT_TRUE(alert->animatePasscodePresentation());
    EXPECT_FALSE(alert->showEmergencyCallButton());
}

// The lock manager asks for the passcode in the alert for a request from
// elsewhere (here the workspace's), and the alert's attempts are the manager's.
TEST(KSPasscodeEntryAlertInTheShellTests, ARequestFromTheWorkspaceAsksForThePasscodeInTheAlert) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    authentication->setPasscode(kPasscode);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    manager->setPasscodeVisibleAnimated(false, false);

    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("open an application");
    request->setSource(KSUnlockSource::Workspace);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    std::optional<bool> result;
    EXPECT_TRUE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { result = unlocked; }));
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isPasscodeEntryAlertVisible());
    const auto alert = manager->passcodeEntryController();
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert);
    ASSERT_TRUE(alert->passcodeEntryAlertView());
    const auto keypad = alert->passcodeEntryAlertView()->passcodeLockView();

    // Neither road opens the device here. For the empty entry a matching finger waits on the
    // sensor: the manager must not take the entry for it. The keypad's fingerprint entry is the
    // manager's fingerprint attempt, which the sensor judges.
    struct Entry {
        const char* name;
        bool viaTessel;
        bool fingerMatches;
        int counted;
    };
    const auto lockOut = KSDeviceLockOutController::sharedInstance();
    for (const Entry e : {Entry{"empty passcode, counted as a wrong one", false, true, 1},
                          Entry{"finger that does not match, no passcode attempt", true, false, 0}}) {
        SCOPED_TRACE(e.name);
        const int before = lockOut->failedAttemptCount();
        KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(e.fingerMatches);
        if (e.viaTessel) {
            alert->passcodeLockViewPasscodeEnteredViaTessel(*keypad);
        } else {
            alert->passcodeLockViewPasscodeEntered(*keypad);
        }
        RunLoop::advance(1);
        EXPECT_EQ(lockOut->failedAttemptCount() - before, e.counted);
        EXPECT_FALSE(result);
        EXPECT_FALSE(authentication->isAuthenticated());
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_TRUE(manager->isPasscodeEntryAlertVisible());
    }

    type(*keypad, kPasscode);
    alert->passcodeLockViewPasscodeEntered(*keypad);
    RunLoop::advance(2);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(manager->isPasscodeEntryAlertVisible());
    EXPECT_NE(KSWorkspaceActiveAlert(), alert);
}

// A finger that unlocks while the passcode entry alert waits takes the alert
// down with the lock screen.
TEST(KSPasscodeEntryAlertInTheShellTests, AFingerprintUnlockTakesThePasscodeAlertDown) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    std::optional<bool> result;
    askForThePasscodeInTheAlert([&](bool unlocked) { result = unlocked; });
    const auto alert = manager->passcodeEntryController();
    ASSERT_NE(alert, nullptr);

    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    std::optional<bool> attempt;
    manager->attemptUnlockWithTesselCompletion([&](bool success) { attempt = success; });
    RunLoop::advance(2);
    EXPECT_EQ(attempt, true);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(manager->isPasscodeEntryAlertVisible());
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(alert));
}

// A relock while the passcode entry alert is up only takes the alert away:
// no relock is announced and the lock screen stays lit.
TEST(KSPasscodeEntryAlertInTheShellTests, ARelockWhileThePasscodeAlertIsUpOnlyTakesItAway) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    askForThePasscodeInTheAlert(nullptr);
    ASSERT_TRUE(manager->isPasscodeEntryAlertVisible());
    manager->lockScreenViewController()->setInScreenOffMode(false);
    int relocks = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSLockScreenUIRelockedNotification", nullptr, nullptr, [&](const Notification&) { ++relocks; });

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    NotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_FALSE(manager->isPasscodeEntryAlertVisible());
    EXPECT_EQ(relocks, 0);
    EXPECT_FALSE(manager->lockScreenViewController()->isInScreenOffMode());
    EXPECT_TRUE(manager->isUILocked());
}
