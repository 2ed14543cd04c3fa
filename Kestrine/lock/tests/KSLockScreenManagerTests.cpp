/*
 * Checks the lock screen manager from the outside: a test puts the simulated device into a state,
 * asks for a lock, an unlock or a passcode attempt, or lets an event around the device happen,
 * then reads what the other parts of the shell can observe. The answers come back as return
 * values, completion results, log lines, notifications and the state of shared controllers. Those
 * controllers and the log are shared by the whole process, so tables that loop over cases first
 * bring the UI back to a known state. Locking needs a finished system boot and a begun startup
 * transition, which the fixture provides; the plain tests at the top leave these steps out to see
 * the refusals.
 */
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManagerTestApi.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "testsupport/KSTestAfresh.h"

#include "alerts/KSAlertItemsController.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSDefaults.h"
#include "cover/KSFoyerViewController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSyncController.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "devicefinding/DeviceFindingService.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSFLockOutStatusProvider.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "kestrineservices/KSSEventObserver.h"
#include "kestrineservices/KSSLockStateNotifications.h"
#include "foundation/InternalInconsistencyException.h"
#include "rearward/RWSBrightness.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDUIState.h"
#include "base/KSTracePointSink.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWStateCapture.h"
#include "telephony/RadlCallCenter.h"
#include "telephony/RadlTelephonyServer.h"
#include "toolkit/TKKeyboardPreferences.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKSystemServiceDelegate.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Six digits, while the wrong passcodes tried further down are "135791", "000000", "2468" and the
// empty one. A change here has to stay different from all of those.
constexpr const char* kPasscode = "135790";

// Sets the force flag alone and leaves the other options at their defaults. The forced lock is
// what gets a source such as Corvid accepted, and it still fails before startup and while a press
// is ending a call.
KSUILockOptions forcedLock() {
    return {.forceLock = true};
}

// Holds the two controllers that the tests drive and brings the device to the point where locks
// and unlocks are accepted. The UI is unlocked and there is no passcode when a test body starts,
// so a test that needs a credential sets one itself or calls lockWithPasscode().
class KSLockScreenManagerTests : public ::testing::Test {
public:
    // Besides running before each test, this is called by hand in the credential table after the
    // process state was started afresh. It therefore has to fetch both controllers again and not
    // rely on what the members held before.
    void SetUp() override {
        // Without this the workspace refuses to lock with "System boot is not complete", and the
        // attempt is queued and then given up, as ABusyWorkspaceQueuesTheLockOnce shows.
        KSWorkspaceNoteSystemBootComplete();
        manager = KSShellServices::current().lock().lockScreenManager();
        // Until the transition is noted, the manager turns down locks and unlocks as still
        // initializing. The two notes go in this order, the coming transition before the begun
        // one.
        manager->_noteStartupTransitionWillBegin();
        manager->noteStartupTransitionDidBegin();
        authentication = KSUserAuthenticationController::sharedInstance();
        // No passcode yet: nothing stands between the user and the device.
        authentication->setAuthenticated(true);
    }

    // A device with a passcode, locked by its lock button: the user must prove who they are.
    void lockWithPasscode() {
        // The passcode goes in before the lock, and the user is authenticated at that moment. The
        // lock then has something to take away, which the assertion on isAuthenticated() confirms.
        // A fatal assertion in this helper returns from the helper alone, so the calling test
        // carries on after it.
        authentication->setPasscode(kPasscode);
        authentication->setAuthenticated(true);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_FALSE(authentication->isAuthenticated());
        // The first lock of the process puts the passcode up; these tests start from the bare lock screen.
        manager->setPasscodeVisibleAnimated(false, false);
        // Drops the lines that this preparing lock wrote. Otherwise a later check for a lock line
        // could be satisfied by the setup and not by the step under test.
        TestEnvironment::logs().clear();
    }

    // Asks the manager at each call and keeps no copy, so the answer belongs to the manager now in
    // use, also after the credential table has replaced it.
    std::shared_ptr<KSLockScreenViewControllerBase> controller() const { return manager->lockScreenViewController(); }
    // The log gathers lines until it is cleared. A loop that looks for a line per case has to
    // clear it first, or a line from an earlier case would pass for the current one.
    bool logged(std::string_view line) const { return TestEnvironment::logs().containsMessage(line); }

    // Both pointers are replaced whenever SetUp() runs. Code that runs after a fresh start has to
    // read them from the fixture and not from a captured copy.
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFUserAuthenticationController> authentication;
};

} // namespace

// Uses no fixture, since the fixture's setup would open the very gate that is tested here. The
// lock is a forced one, which shows that force does not get past the startup check.
TEST(KSLockScreenManagerStartupTests, NothingLocksOrUnlocksBeforeTheStartupTransition) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // An optional tells a completion that was not called from one that was called with false. As
    // it is compared right after the call, with no turn of the run loop between, it also pins that
    // the refusal is answered at once.
    std::optional<bool> locked;
    manager->lockUIFromSourceWithOptionsCompletion(KSLockSource::LockButton, forcedLock(),
                                                   [&](bool result) { locked = result; });
    EXPECT_EQ(locked, false);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Ignoring lock attempt because we're still initializing ourselves at startup and we're not ready for this "
        "yet."));
    std::string reason;
    // Unlocking is held back by a flag of its own, and the reason string names it. A blocked
    // device gives another text through the same parameter, so the text shows which check refused.
    EXPECT_FALSE(KSLockScreenManagerTestApi::canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(*manager, &reason));
    EXPECT_EQ(reason, "Global 'allow unlocking' flag is set to NO");
}

TEST(KSLockScreenManagerStartupTests, ItsCreationIsTracedAndItsStateIsDumped) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto traced = KSShellServices::current().base().tracePointSink()->emittedCodes();
    // Looks for the presence of the two codes and not for their order or number, so further trace
    // points may be emitted beside them without breaking the test.
    EXPECT_NE(std::ranges::find(traced, 0x2B842FD8u), traced.end());
    EXPECT_NE(std::ranges::find(traced, 0x2B842FDCu), traced.end());
    std::optional<std::string> dump;
    // The capture returns the entries of whatever has registered, so the manager's own is picked
    // by its title. The optional stays empty when there is none, and the assertion after the loop
    // stops the test before it is dereferenced.
    for (const auto& entry : SWStateCapture::sharedInstance()->captureAll()) {
        if (entry.title == "Kestrine - KSLockScreenManager") {
            dump = entry.text;
        }
    }
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("UI Locked = NO"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("tesselCoordinator"), std::string::npos) << *dump;
}

// Runs sources through the same call and compares the state of the UI, the completion's answer and
// the log. The Corvid source is the one whose outcome depends on force: unforced it writes its
// "LockUI" line, then the "unknown lock source" error, and answers false; forced it writes the
// same first line without the error and locks.
TEST_F(KSLockScreenManagerTests, LockSourcesLockByTheirRules) {
    struct Case {
        KSLockSource source;
        bool force;
        bool locks;
        const char* line;
    };
    // The fourth and fifth rows share a source and an expected line, so the force flag alone makes
    // the difference. The number 7 in that line is the same one that the error message names.
    const std::vector<Case> cases = {
        {KSLockSource::LockButton, false, true, "LockUI from source: LOCK BUTTON"},
        {KSLockSource::Cover, false, true, "LockUI from source: COVER ACCESSORY"},
        {KSLockSource::IdleTimer, false, true, "LockUI from source: IDLE TIMER"},
        {KSLockSource::Corvid, false, false, "LockUI from source: UNKNOWN (7)"},
        {KSLockSource::Corvid, true, true, "LockUI from source: UNKNOWN (7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case has to start unlocked, or the request would be a relock. The test API finishes
        // the unlock directly and is expected to return true even in the first round, when nothing
        // has been locked yet. Clearing the log afterwards drops the lines of that unlock.
        ASSERT_TRUE(KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, KSUnlockSource::HomeButton, {}));
        TestEnvironment::logs().clear();
        std::optional<bool> locked;
        manager->lockUIFromSourceWithOptionsCompletion(c.source, c.force ? forcedLock() : KSUILockOptions{},
                                                       [&](bool result) { locked = result; });
        EXPECT_EQ(manager->isUILocked(), c.locks);
        EXPECT_EQ(locked, c.locks);
        EXPECT_TRUE(logged(c.line));
        // Compares two truths and not one: the error has to be there when the case does not lock,
        // and has to be absent when it does.
        EXPECT_EQ(TestEnvironment::logs().containsMessage(
                      LogLevel::Error,
                      "-[KSLockScreenManager lockUIFromSource:withOptions:completion:] unknown lock source 7; "
                      "ignoring."),
                  !c.locks);
    }
    EXPECT_TRUE(manager->hasUIEverBeenLocked());
}

TEST(KSLockScreenManagerBusyTests, ABusyWorkspaceQueuesTheLockOnce) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // Opens the startup gate but leaves system boot unfinished, so the attempt gets as far as the
    // workspace and is refused there. This separates the workspace's refusal from the startup one.
    manager->_noteStartupTransitionWillBegin();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(manager->isWaitingToLockUI()) << "the idle queue ran the attempt at once, and it gave up";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Workspace can't lock: System boot is not complete"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error,
                                                        "Workspace still can't lock after waiting; not locking"));

    // Holding the event queue keeps the second attempt waiting. Without the hold the queue would
    // be idle and would run it at once, and it would give up like the first, because boot is still
    // not complete.
    auto hold = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason("test");
    std::vector<bool> answers;
    manager->lockUIFromSourceWithOptionsCompletion(KSLockSource::LockButton, {},
                                                   [&](bool locked) { answers.push_back(locked); });
    EXPECT_TRUE(manager->isWaitingToLockUI());
    // Boot has to complete before the hold is given up. The other way round, the waiting attempt
    // could run while the workspace still refuses and end as the first one did.
    KSWorkspaceNoteSystemBootComplete();
    hold->relinquish();
    RunLoop::advance(0);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(manager->isWaitingToLockUI());
    // The answers are collected in a vector so that a second call of the completion would show as
    // well: exactly one answer is expected, and it is true.
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "the queued attempt hears the caller's completion";
}

// Follows one lock and one unlock without a passcode and reads three channels: the notification
// inside the process, the state values of system notifications, and whether a system notification
// was posted.
TEST_F(KSLockScreenManagerTests, LockingAndUnlockingTellTheSystemInOrder) {
    std::vector<bool> states;
    NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSDeviceLockStateChangedNotification), nullptr, nullptr, [&](const Notification& notification) {
            states.push_back(notification.userInfo()[kKSNotificationKeyDeviceLockState].boolValue());
        });
    const auto system = SystemNotificationCenter::sharedInstance();
    const int lockComplete = system->registerCheck("com.orvane.kestrine.lockcomplete");
    // The result of this first check is dropped on purpose, so that later checks tell of posts
    // made from here on. The same is done for the unlock event below.
    system->check(lockComplete);
    const int unlockedEvent =
        system->registerCheck(KSSEventObserverGetSystemNotificationFromEvent(KSSEventObserverEventUnlocked));
    system->check(unlockedEvent);

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    // The run loop is turned before the system state is read, with no time passing, so whatever
    // the lock left to the loop is done by then and no real delay is allowed for.
    RunLoop::advance(0);
    EXPECT_EQ(system->getState(kKSSLockStateNotifyKey), 1u);
    EXPECT_EQ(system->getState("com.orvane.kestrine.lockcomplete"), 1u);
    EXPECT_TRUE(system->check(lockComplete));
    EXPECT_TRUE(RWSHIDUIState::sharedInstance()->arePocketTouchesExpected()) << "a locked phone may be in a pocket";
    EXPECT_TRUE(logged("Interface locked: 1"));

    // With no passcode set, the home button unlocks outright. A true result alone does not prove
    // that: with a passcode the same call also returns true but only shows the passcode, so the
    // unlock is confirmed by the states checked below.
    EXPECT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    RunLoop::advance(0);
    EXPECT_FALSE(RWSHIDUIState::sharedInstance()->arePocketTouchesExpected());
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey("com.orvane.passcode.PasscodeType"), 0)
        << "no passcode";
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(system->getState(kKSSLockStateNotifyKey), 0u);
    EXPECT_EQ(system->getState("com.orvane.kestrine.lockcomplete"), 0u);
    // The state falls back to 0 while the name itself is not posted again. A process that waits
    // for posts hears of locks only, and one that wants the present state has to read the value.
    EXPECT_FALSE(system->check(lockComplete)) << "posted on lock only";
    EXPECT_TRUE(system->check(unlockedEvent)) << "other processes hear of the unlock";
    // The number is the unlock source as it is logged. The home button gives 11 here, while the
    // credential table expects 14 for a passcode and 22 for a fingerprint.
    EXPECT_TRUE(logged("_finishUIUnlockFromSource: 11"));
}

// The recorded number is neither the position of the style nor the length of the passcode: four
// digits give 1, six digits -1, free numeric 3 and alphanumeric 2. With no passcode it is 0, as
// the test before this one checks.
TEST_F(KSLockScreenManagerTests, AnUnlockTellsTheAnalyticsTheKindOfPasscode) {
    const struct {
        KSUIPasscodeStyle style;
        std::int64_t recorded;
    } cases[] = {
        {KSUIPasscodeStyleFourDigits, 1},
        {KSUIPasscodeStyleSixDigits, -1},
        {KSUIPasscodeStyleNumeric, 3},
        {KSUIPasscodeStyleAlphanumeric, 2},
    };
    for (const auto& c : cases) {
        // The style is set apart from the passcode, which stays the same six digits in all four
        // rounds. The recorded value therefore follows the stored style and not the passcode
        // typed.
        KSUISetCurrentPasscodeStyleForUser(c.style);
        lockWithPasscode();
        manager->attemptUnlockWithPasscode(kPasscode);
        RunLoop::advance(1);
        ASSERT_FALSE(manager->isUILocked()) << c.style;
        EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey("com.orvane.passcode.PasscodeType"),
                  c.recorded)
            << c.style;
    }
    // The style is not a member of the fixture and is not reset by its setup, so the loop's last
    // value, alphanumeric, is replaced here.
    KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleFourDigits);
}

// No road unlocks without a credential.
TEST_F(KSLockScreenManagerTests, AttemptsUnlockOnlyWithACredential) {
    // A row names the action, whether it unlocks, the failed-attempt count afterwards and the log
    // lines that must be present. Further lines are allowed, so an empty list means that no line
    // is checked and not that nothing was logged.
    struct Case {
        const char* name;
        // Takes the fixture as a parameter, because the manager is replaced after the table has
        // been built. An action that had captured the pointer itself would work on the manager of
        // an earlier round.
        std::function<void(KSLockScreenManagerTests&)> attempt;
        bool unlocks;
        int failedAttempts;
        std::vector<std::string> lines;
    };
    // Six wrong passcodes block the device through the ordinary road, leaving the count at 6. The
    // blocked rows still expect 6 after one more try, so an attempt on a blocked device is refused
    // without being counted.
    const auto blockDevice = [](KSLockScreenManagerTests& test) {
        for (int i = 0; i < 6; ++i) {
            test.manager->attemptUnlockWithPasscode("000000");
        }
        // Each of the six tries counts as a failed attempt of its own. Their lines are dropped so
        // that "Unlock attempt succeeded: no" has to come from the attempt that the row makes.
        TestEnvironment::logs().clear();
    };
    const std::vector<Case> cases = {
        {"empty passcode",
         [](auto& t) { t.manager->attemptUnlockWithPasscode(""); },
         false,
         1,
         {"Unlock attempt succeeded: no"}},
        {"wrong passcode",
         [](auto& t) { t.manager->attemptUnlockWithPasscode("135791"); },
         false,
         1,
         {"Unlock attempt succeeded: no"}},
        {"right passcode",
         [](auto& t) { t.manager->attemptUnlockWithPasscode(kPasscode); },
         true,
         0,
         {"Unlock attempt succeeded: yes", "_finishUIUnlockFromSource: 14"}},
        {"fingerprint without a match",
         [](auto& t) {
             // A finger is present but does not match. The row expects a count of 0, so a failed
             // fingerprint does not bring the device nearer to being blocked, unlike a wrong or an
             // empty passcode, which count 1.
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(false);
             t.manager->attemptUnlockWithTessel();
         },
         false,
         0,
         {"Unlock attempt succeeded: no"}},
        {"fingerprint without a finger",
         [](auto& t) { t.manager->attemptUnlockWithTessel(); },
         false,
         0,
         {"Unlock attempt succeeded: no"}},
        {"fingerprint match",
         [](auto& t) {
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
             t.manager->attemptUnlockWithTessel();
         },
         true,
         0,
         {"Unlock attempt succeeded: yes", "_finishUIUnlockFromSource: 22"}},
        {"home button",
         [](auto& t) {
             // True here means that the press was acted on. The UI stays locked and the count
             // stays 0, since showing the passcode is no attempt.
             EXPECT_TRUE(t.manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
         },
         false,
         0,
         {}},
        {"lost mode, empty passcode",
         [](auto& t) {
             // Lost mode is entered on a device that is already locked with a passcode. This row
             // and the next show that it changes neither rule: an empty passcode fails and counts
             // 1, the right one unlocks.
             t.manager->activateLostModeForRemoteLock(false);
             t.manager->attemptUnlockWithPasscode("");
         },
         false,
         1,
         {"Enabling lost mode plugin since we are in lost mode.", "Unlock attempt succeeded: no"}},
        {"lost mode, right passcode",
         [](auto& t) {
             t.manager->activateLostModeForRemoteLock(false);
             t.manager->attemptUnlockWithPasscode(kPasscode);
         },
         true,
         0,
         {"Unlock attempt succeeded: yes"}},
        {"blocked, right passcode",
         [&](auto& t) {
             blockDevice(t);
             t.manager->attemptUnlockWithPasscode(kPasscode);
         },
         false,
         6,
         {"Unlock attempt succeeded: no"}},
        {"blocked, fingerprint match",
         [&](auto& t) {
             blockDevice(t);
             // The same match unlocks in an earlier row, so the block alone makes the difference
             // here.
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
             t.manager->attemptUnlockWithTessel();
         },
         false,
         6,
         {"Unlock attempt succeeded: no"}},
        {"blocked, home button",
         [&](auto& t) {
             blockDevice(t);
             // On a blocked device the press is turned down before the passcode is shown. It
             // returns false, where the unblocked home button row gets true.
             EXPECT_FALSE(t.manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
         },
         false,
         6,
         {"Ignoring unlock attempt because unlock is disabled."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device that has stored nothing yet.
        KSTestStartAfresh();
        FileManager::removeItem(FileManager::libraryDirectory());
        // Has to follow the fresh start and the removal of the library directory, since it fetches
        // the controllers that the round will use. The passcode and the lock are then put in place
        // again, so no row inherits the count or the lock state of the one before.
        SetUp();
        lockWithPasscode();
        c.attempt(*this);
        EXPECT_EQ(manager->isUILocked(), !c.unlocks);
        EXPECT_EQ(authentication->isAuthenticated(), c.unlocks);
        // Asks for the shared lock-out controller inside the loop, after the fresh start, and
        // keeps no reference from one round to the next.
        EXPECT_EQ(KSDeviceLockOutController::sharedInstance()->failedAttemptCount(), c.failedAttempts);
        for (const auto& line : c.lines) {
            EXPECT_TRUE(logged(line)) << line;
        }
    }
}

TEST_F(KSLockScreenManagerTests, TheHomeButtonShowsThePasscodeWhenOneIsNeeded) {
    lockWithPasscode();
    // The first press answers true because it put the passcode up, although the UI is still
    // locked. The second has nothing left to do and answers false, so the result tells whether the
    // press did something and not whether the device is open.
    EXPECT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    EXPECT_TRUE(controller()->isPasscodeLockVisible());
    EXPECT_FALSE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {})) << "already visible";
    manager->attemptUnlockWithPasscode(kPasscode);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(controller()->isPasscodeLockVisible());
}

// The same press on the same locked device shows the passcode and returns true when this option is
// left out. With it the manager bails out, and the log line gives the three values it decided on.
TEST_F(KSLockScreenManagerTests, TurningTheScreenOnFirstDoesNotUnlock) {
    lockWithPasscode();
    EXPECT_FALSE(
        manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {.turnOnScreenFirst = true}));
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_TRUE(logged(
        "Bailing from unlocking because: turnOnScreenFirst = 1; autoUnlock = 0; shouldTurnOnScreen = 0"));
}

TEST_F(KSLockScreenManagerTests, ARelockPutsTheScreenOffAndAsksForAuthenticationAgain) {
    authentication->setPasscode(kPasscode);
    authentication->setAuthenticated(true);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    // Authentication is given back while the UI is still locked, and screen-off mode is taken away
    // next. Both are changes that the second lock must undo; without them the two checks at the
    // end would already hold from the first lock.
    authentication->setAuthenticated(true);
    controller()->setInScreenOffMode(false);
    std::optional<Value> relocked;
    NotificationCenter::defaultCenter()->addObserverForName(
        "KSLockScreenUIRelockedNotification", nullptr, nullptr,
        [&](const Notification& notification) { relocked = notification.userInfo(); });

    // Locking a locked UI posts the relocked notification. The optional shows whether it came, and
    // the assertion guards the reads of its contents: a button press is flagged, the end of a call
    // is not.
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    ASSERT_TRUE(relocked);
    EXPECT_TRUE((*relocked)["ForButtonPress"].boolValue());
    EXPECT_FALSE((*relocked)["AfterCall"].boolValue());
    EXPECT_TRUE(controller()->isInScreenOffMode());
    EXPECT_FALSE(authentication->isAuthenticated());
    EXPECT_TRUE(logged("Revoking authentication: Lock button"));
}

// A press during a call is spent on the call: the completion gets false and the UI stays unlocked.
// The in-call alert manager keeps a flag while the call is ending, and that flag, not the source
// or the force option, blocks the locks tried in the loop.
TEST_F(KSLockScreenManagerTests, TheLockButtonDuringACallEndsTheCallAndTheCallsEndLocks) {
    KSShellServices::current().telephony().telephonyManager()->setInCall(true);
    std::optional<bool> locked;
    manager->lockUIFromSourceWithOptionsCompletion(KSLockSource::LockButton, {},
                                                   [&](bool result) { locked = result; });
    EXPECT_EQ(locked, false);
    EXPECT_FALSE(manager->isUILocked());

    // While the press is ending the call no lock goes ahead, not even a forced one.
    const auto inCallAlerts = KSShellServices::current().telephony().inCallAlertManager();
    ASSERT_TRUE(inCallAlerts->isEndingCallForLockButtonPress());
    for (const KSLockSource source : {KSLockSource::LockButton, KSLockSource::AuthenticationLost}) {
        SCOPED_TRACE(KSLockSourceValue(source));
        // Emptied before each try, so a false left by the previous one cannot pass for an answer
        // from this one.
        locked.reset();
        manager->lockUIFromSourceWithOptionsCompletion(source, forcedLock(), [&](bool result) { locked = result; });
        EXPECT_EQ(locked, false);
        EXPECT_FALSE(manager->isUILocked());
    }

    // The call ends: no press is in flight any more, and the lock after the call goes ahead.
    KSShellServices::current().telephony().telephonyManager()->setInCall(false);
    // Called once the telephony manager no longer reports a call, it clears the flag that held
    // locks off. The test then asks for the after-call lock itself, with the options such a lock
    // carries.
    inCallAlerts->maybeLockUIAfterCallEnded();
    EXPECT_FALSE(inCallAlerts->isEndingCallForLockButtonPress());
    manager->lockUIFromSourceWithOptions(KSLockSource::AfterCall,
                                         {.lockAutomatically = true, .forceLock = true, .afterCall = true});
    EXPECT_TRUE(manager->isUILocked());
}

// The lock button during a video call ends the call through the in-call
// alert and does not lock; closing the cover ends the video call and locks.
TEST_F(KSLockScreenManagerTests, TheLockButtonEndsAVideoCallWithoutLockingButTheCoverEndsItAndLocks) {
    struct Case {
        KSLockSource source;
        bool locks;
        // Read right after the press. The lock button leaves the video call up at that moment, as
        // the alert is to end it, while the cover has already ended it. That is why the row that
        // does not lock expects true here.
        bool stillInVidlink;
    };
    const auto conference = KSShellServices::current().telephony().conferenceManager();
    for (const Case c :
         {Case{KSLockSource::LockButton, false, true}, Case{KSLockSource::Cover, true, false}}) {
        SCOPED_TRACE(KSLockSourceValue(c.source));
        ASSERT_TRUE(KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, KSUnlockSource::HomeButton, {}));
        conference->setInVidlink(true);
        // Asked before the source comes into play, so it is true in both rounds. It is the two
        // sources that act on it differently.
        EXPECT_TRUE(manager->shouldLockUIAfterEndingCall()) << "the lock button's actions ask before they lock";
        std::optional<bool> locked;
        // Keeps the first answer and ignores later ones, so the check below is about what the
        // caller is told first.
        manager->lockUIFromSourceWithOptionsCompletion(c.source, {}, [&](bool result) {
            if (!locked) {
                locked = result;
            }
        });
        EXPECT_EQ(locked, c.locks);
        EXPECT_EQ(manager->isUILocked(), c.locks);
        EXPECT_EQ(conference->inVidlink(), c.stillInVidlink);
        // Takes the call away by hand, because the lock button's round leaves it up. Together with
        // the call below, this lets the next round begin without a call or a press still ending
        // one.
        conference->setInVidlink(false);
        // The call's end: a press that was ending it is no longer in flight.
        KSShellServices::current().telephony().inCallAlertManager()->maybeLockUIAfterCallEnded();
    }
}

// Auto-brightness is off behind a locked screen, and on again after an
// unlock, except one that the cover's opening made.
TEST_F(KSLockScreenManagerTests, AutoBrightnessIsOffWhileLockedAndOnAfterAnUnlockNotByTheCover) {
    const auto brightness = RWSBrightness::sharedInstance();
    // The cover comes second. The home button's round ends with auto-brightness on, so the second
    // lock has to switch it off again before the cover's unlock is seen to leave it off.
    for (const KSUnlockSource unlockSource : {KSUnlockSource::HomeButton, KSUnlockSource::Cover}) {
        SCOPED_TRACE(KSUnlockSourceValue(unlockSource));
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        ASSERT_TRUE(manager->isUILocked());
        EXPECT_FALSE(brightness->isAutoBrightnessEnabled());
        ASSERT_TRUE(KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, unlockSource, {}));
        EXPECT_EQ(brightness->isAutoBrightnessEnabled(), unlockSource != KSUnlockSource::Cover);
    }
}

// A hold is stored and released under its reason, so an empty reason is refused by an exception in
// the four setters called here. The calls pass true, the direction that would add a hold.
TEST_F(KSLockScreenManagerTests, EveryDisableByReasonTableWantsAReason) {
    EXPECT_THROW(manager->setCardfoldPreArmDisabledForReason(true, ""), InternalInconsistencyException);
    EXPECT_THROW(KSLockScreenManagerTestApi::setTesselCoordinatorDisabledForReason(*manager, true, ""), InternalInconsistencyException);
    EXPECT_THROW(manager->setBiometricAutoUnlockingDisabledForReason(true, ""), InternalInconsistencyException);
    EXPECT_THROW(manager->setTesselUnlockingDisabledForReason(true, ""), InternalInconsistencyException);
}

TEST_F(KSLockScreenManagerTests, RemoteLockLocksFeaturesUntilTheUserUnlocks) {
    authentication->setPasscode(kPasscode);
    authentication->setAuthenticated(true);
    std::vector<bool> featureLocks;
    NotificationCenter::defaultCenter()->addObserverForName(
        "KSFeaturesShouldBeLockedForRemoteLockNotification", nullptr, nullptr,
        [&](const Notification& notification) {
            featureLocks.push_back(notification.userInfo()["KSNotificationKeyState"].boolValue());
        });
    const auto defaults = KSShellServices::current().base().localDefaults()->lockScreenDefaults();

    // A remote lock does more than lock: it stores the limit on features, takes authentication
    // away and leaves the screen out of screen-off mode. The lock source appears in the log as
    // number 19.
    manager->remoteLock(true);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_TRUE(defaults->limitFeaturesForRemoteLock());
    EXPECT_FALSE(authentication->isAuthenticated());
    EXPECT_FALSE(controller()->isInScreenOffMode());
    EXPECT_TRUE(logged("LockUI from source: UNKNOWN (19)"));

    // The user's own unlock lifts the limit. The notification is expected exactly twice, true at
    // the remote lock and false here, so a repeated or missing announcement fails the comparison
    // below.
    manager->attemptUnlockWithPasscode(kPasscode);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(defaults->limitFeaturesForRemoteLock());
    EXPECT_EQ(featureLocks, (std::vector<bool>{true, false}));
}

TEST_F(KSLockScreenManagerTests, LostModeHoldsAlertsAndLeavesOnlyOnce) {
    manager->activateLostModeForRemoteLock(false);
    EXPECT_TRUE(manager->isInLostMode());
    EXPECT_TRUE(manager->isUILocked());
    // Looks for lost mode's own reason among those that hold alerts back. Other reasons may be
    // present without disturbing the test, and a fresh look is taken at each call.
    const auto pendsForLostMode = [] {
        return KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons().count(
                   "KSLockScreenManagerPendAlertsForLostMode") == 1;
    };
    EXPECT_TRUE(pendsForLostMode());
    EXPECT_TRUE(KSShellServices::current().banners().bulletinWindowController()->isBusy());

    manager->exitLostModeIfNecessaryFromRemoteRequest(true);
    EXPECT_FALSE(manager->isInLostMode());
    EXPECT_FALSE(pendsForLostMode());
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->isBusy());
    // Cleared so that the line checked below has to come from the calls that follow. A second exit
    // finds lost mode already left, and the plugin then refuses to be enabled because lost mode is
    // off.
    TestEnvironment::logs().clear();
    manager->exitLostModeIfNecessaryFromRemoteRequest(true);
    manager->enableLostModePlugin();
    EXPECT_TRUE(logged("We wanted to enable the lost mode plugin but we don't think we're in lost mode."));
}

TEST_F(KSLockScreenManagerTests, AKeyNeverUnlocksWhileTheLockScreenIsNotOnScreen) {
    lockWithPasscode();
    RWSHIDKeyboardEventFields fields;
    // Makes a key press from a keyboard, the kind of event one would expect to wake the passcode.
    // It is not handled here, and a null event is answered with false in the same way.
    fields.down = true;
    fields.source = kRWSHIDEventSourceKeyboard;
    EXPECT_FALSE(manager->handleKeyHIDEvent(RWSHIDEvent::keyboardEvent(fields)));
    EXPECT_FALSE(manager->handleKeyHIDEvent(nullptr));
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(controller()->isPasscodeLockVisible());
}

// A number that names no unlock source is refused with a log line; every known one comes back as itself.
TEST_F(KSLockScreenManagerTests, UnlockSourceNumbersThatNameNoSourceAreRefused) {
    // 18 lies between numbers that are in use, 14 and 22 in the credential table, so a simple
    // range check would not be enough to refuse it. The other two are a larger number and a
    // negative one.
    for (const int value : {18, 24, -1}) {
        SCOPED_TRACE(value);
        TestEnvironment::logs().clear();
        EXPECT_EQ(KSUnlockSourceFromValue(value), std::nullopt);
        EXPECT_TRUE(logged("Refusing unknown unlock source " + std::to_string(value)));
    }
    for (const KSUnlockSource source : {KSUnlockSource::None, KSUnlockSource::DaemonRequestWithPasscode,
                                        KSUnlockSource::DeviceUnlockRequest}) {
        EXPECT_EQ(KSUnlockSourceFromValue(KSUnlockSourceValue(source)), source);
    }
}

TEST_F(KSLockScreenManagerTests, UnlockRequestsAnswerAtOnceWhenNothingIsToBeDone) {
    struct Case {
        const char* name;
        KSUnlockSource source;
        // The intents are 0 for nothing, 1 for dismissing only, 2 for authenticating only, and 3,
        // which the last row shows to include dismissing. They are plain numbers here and named
        // constants in the tests further down.
        int intent;
        bool authenticated;
        // Both the state the row starts from and the one it must end in, since none of these
        // requests may move the lock.
        bool locked;
        bool succeeds;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no source", KSUnlockSource::None, 3, false, true, true,
         "[Unlock Request] Request had no source, or didn't want to actually unlock. Succeeding."},
        {"no intent", KSUnlockSource::Notification, 0, false, true, true,
         "[Unlock Request] Request had no source, or didn't want to actually unlock. Succeeding."},
        {"authenticate only, authenticated", KSUnlockSource::Notification, 2, true, true, true,
         "[Unlock Request] AuthenticateOnly specified, and we are authenticated. Succeeding."},
        {"dismiss only, not authenticated", KSUnlockSource::Notification, 1, false, true, false,
         "[Unlock Request] DismissOnly specified, but we are not authenticated. Failing."},
        {"dismiss, already unlocked", KSUnlockSource::Notification, 3, true, false, true,
         "[Unlock Request] Dismiss specified, and we are already UI-unlocked. Succeeding."},
    };
    authentication->setPasscode(kPasscode);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.locked) {
            // Forced because a row may find the UI locked by the row before it. The other branch
            // authenticates before it finishes the unlock.
            manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, forcedLock());
        } else {
            authentication->setAuthenticated(true);
            KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, KSUnlockSource::HomeButton, {});
        }
        // Set after the lock, because locking with a passcode takes authentication away and would
        // undo a value set earlier. In the unlocked row the value is true, which matters as losing
        // authentication would lock the UI again.
        authentication->setAuthenticated(c.authenticated);
        TestEnvironment::logs().clear();
        auto request = std::make_shared<KSLockScreenUnlockRequest>();
        request->setSource(c.source);
        request->setIntent(c.intent);
        std::optional<bool> result;
        // The return value tells whether the request is waiting for something, not whether it
        // succeeded. It is false in all five rows, and the completion, already called by then,
        // carries the real answer: true in four rows and false for dismiss only.
        EXPECT_FALSE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { result = unlocked; }));
        EXPECT_EQ(result, c.succeeds);
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(manager->isUILocked(), c.locked);
    }
}

TEST_F(KSLockScreenManagerTests, AnAuthenticateOnlyRequestWaitsForThePasscodeAndLeavesTheLockScreen) {
    lockWithPasscode();
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("test");
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateOnly);
    // Other processes hear when the passcode they asked for is done with, and whether it was given.
    const auto center = SystemNotificationCenter::sharedInstance();
    const int done = center->registerCheck(std::string(kKSUserDoneWithRequestedPasscodeUINotification));
    center->check(done);
    std::optional<bool> result;
    // True means that the request is now pending and the passcode is up. No action context is set
    // on the controller, since a request that only authenticates has nothing to run once the lock
    // screen has gone.
    EXPECT_TRUE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { result = unlocked; }));
    EXPECT_TRUE(controller()->isPasscodeLockVisible());
    EXPECT_EQ(controller()->_customLockScreenActionContext(), nullptr);
    EXPECT_FALSE(center->check(done));

    manager->attemptUnlockWithPasscode(kPasscode);
    RunLoop::advance(0);
    EXPECT_EQ(result, true);
    EXPECT_TRUE(center->check(done));
    // The posted notification carries its outcome as a state: 1 when the passcode was given, as
    // here, and 0 when the request failed, as ANewRequestFailsThePendingOne shows.
    EXPECT_EQ(center->getState(done), 1u) << "authenticated";
    EXPECT_TRUE(manager->isUILocked()) << "authenticate only";
    EXPECT_TRUE(authentication->isAuthenticated());
    EXPECT_FALSE(controller()->isPasscodeLockVisible());
    // The pending request is dropped once it has been answered, although the UI is still locked.
    EXPECT_EQ(manager->pendingUnlockRequest(), nullptr);
}

TEST_F(KSLockScreenManagerTests, ADismissRequestRunsItsActionWhenTheLockScreenGoes) {
    lockWithPasscode();
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("open Notes");
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    std::optional<bool> result;
    EXPECT_TRUE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { result = unlocked; }));
    // A request that dismisses leaves an action on the lock screen controller, named after the
    // request. The assertion stops the test before the identifier is read through a null pointer.
    ASSERT_NE(controller()->_customLockScreenActionContext(), nullptr);
    EXPECT_EQ(controller()->_customLockScreenActionContext()->identifier(), "open Notes");

    manager->attemptUnlockWithPasscode("000000");
    RunLoop::advance(0);
    // This tests whether the optional holds a value at all, not whether the value is false. An
    // answer of false would therefore fail here, which is what proves that the request is still
    // waiting.
    EXPECT_FALSE(result) << "a wrong passcode leaves the request pending";

    manager->attemptUnlockWithPasscode(kPasscode);
    RunLoop::advance(0);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_TRUE(logged("[Unlock Request] Performing action!"));
}

// Two requests in a row both end in false: the pending one because a newer one arrived, and the
// newer one because the passcode it would show is already up. The same request object serves for
// both, so the two completions alone tell them apart.
TEST_F(KSLockScreenManagerTests, ANewRequestFailsThePendingOne) {
    lockWithPasscode();
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    std::optional<bool> first;
    std::optional<bool> second;
    EXPECT_TRUE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { first = unlocked; }));
    const auto center = SystemNotificationCenter::sharedInstance();
    const int done = center->registerCheck(std::string(kKSUserDoneWithRequestedPasscodeUINotification));
    // Taken after the first request and before the second, so the post found later was made when
    // the first request failed.
    center->check(done);
    EXPECT_FALSE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { second = unlocked; }))
        << "the passcode is already up";
    RunLoop::advance(0);
    EXPECT_EQ(first, false);
    EXPECT_EQ(second, false);
    EXPECT_TRUE(center->check(done)) << "the first request is done with";
    EXPECT_EQ(center->getState(done), 0u) << "not authenticated";
    EXPECT_EQ(controller()->_customLockScreenActionContext(), nullptr) << "a failed request takes its action back";
    EXPECT_TRUE(logged("[Unlock Request] Attempted unlock failed :("));
}

TEST_F(KSLockScreenManagerTests, ABlockedDeviceRefusesADismissRequest) {
    lockWithPasscode();
    // Blocks the device directly instead of using up passcode attempts. The refusal is then
    // immediate: no wait is reported and the completion gets false.
    KSDeviceLockOutController::sharedInstance()->setBlocked(true);
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    std::optional<bool> result;
    EXPECT_FALSE(manager->unlockWithRequestCompletion(request, [&](bool unlocked) { result = unlocked; }));
    EXPECT_EQ(result, false);
    EXPECT_TRUE(logged("[Unlock Request] Request to dismiss failed with reason: \"Device is blocked\". Failing."));
}

TEST(KSLockScreenUnlockRequestTests, RequestsCompareByValue) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("test");
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(2);
    const auto copy = request->copy();
    EXPECT_TRUE(copy->isEqual(*request));
    EXPECT_EQ(copy->hash(), request->hash());
    // Changing the copy leaves the original at intent 2, so the two share no state. In the
    // description that same 2 appears under the name AuthenticateOnly.
    copy->setIntent(1);
    EXPECT_FALSE(copy->isEqual(*request));
    EXPECT_EQ(request->intent(), 2);
    EXPECT_NE(request->description().find("source = DeviceUnlockRequest; intent = AuthenticateOnly"),
              std::string::npos)
        << request->description();

    // The requesting processes count by their process ids, not by the handles.
    const auto processWithPID = [](std::uint32_t pid) {
        // The words of the token other than the process id stay zero, so two handles built here
        // differ in that id at most.
        SWAuditToken::Words words{};
        words[SWAuditToken::kProcessIDWord] = pid;
        return std::make_shared<WKSProcessHandle>(SWAuditToken::tokenFromAuditToken(words));
    };
    request->setProcess(processWithPID(321));
    const auto sameProcess = request->copy();
    sameProcess->setProcess(processWithPID(321));
    // Makes sure that the two requests hold different handle objects. Without it the equality
    // below could come from comparing pointers, and the rule that the process id decides would go
    // untested.
    ASSERT_NE(sameProcess->process(), request->process());
    EXPECT_TRUE(sameProcess->isEqual(*request));
    EXPECT_EQ(sameProcess->hash(), request->hash());
    sameProcess->setProcess(processWithPID(322));
    EXPECT_FALSE(sameProcess->isEqual(*request));
    // A request without a process is not equal to one that has a process, so the comparison has to
    // cope with null on one side.
    sameProcess->setProcess(nullptr);
    EXPECT_FALSE(sameProcess->isEqual(*request));
}

TEST_F(KSLockScreenManagerTests, WithTheScreenOffARequestToAuthenticateLightsItWithThePasscodeUp) {
    lockWithPasscode();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // Puts the screen out after the lock, and the assertion below makes sure of it. The request
    // then has to light the screen first and show the passcode on the way.
    backlight->setBacklightFactor(0, KSBacklightChangeSourceBoot);
    ASSERT_FALSE(backlight->screenIsOn());
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("open Notes");
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    std::optional<bool> result;
    manager->unlockWithRequestCompletion(request, [&](bool unlocked) { result = unlocked; });
    // Searches for the beginning of the line, because more text follows the colon and the test
    // does not pin it.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("[Unlock Request] Turning screen on for unlock request: ").empty());
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(controller()->isPasscodeLockVisible());
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(result) << "still waiting for the passcode";
}

// Does not use lockWithPasscode(), which hides the passcode again after that first lock. The full
// round of lock, unlock and second lock shows that having a passcode is not enough: the second
// lock leaves it hidden.
TEST_F(KSLockScreenManagerTests, OnlyTheFirstLockWithAPasscodePutsThePasscodeUp) {
    authentication->setPasscode(kPasscode);
    authentication->setAuthenticated(true);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_TRUE(controller()->isPasscodeLockVisible());

    manager->attemptUnlockWithPasscode(kPasscode);
    ASSERT_FALSE(manager->isUILocked());
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(controller()->isPasscodeLockVisible());
}

TEST_F(KSLockScreenManagerTests, TheLockButtonDeclinesARingingCallButTheIdleTimerDoesNot) {
    struct Case {
        KSLockSource source;
        bool stillRinging;
    };
    // The idle timer comes last because its lock leaves the call ringing. In both rounds the UI
    // locks, unlike a press during an active call; what differs is whether the call is
    // disconnected and that fact logged.
    for (const Case c : {Case{KSLockSource::LockButton, false}, Case{KSLockSource::IdleTimer, true}}) {
        SCOPED_TRACE(KSLockSourceValue(c.source));
        ASSERT_TRUE(KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, KSUnlockSource::HomeButton, {}));
        KSShellServices::current().telephony().telephonyManager()->setIncomingCallExists(true);
        manager->lockUIFromSourceWithOptions(c.source, {});
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_EQ(KSShellServices::current().telephony().telephonyManager()->incomingCallExists(), c.stillRinging);
        EXPECT_EQ(logged("Disconnecting call"), !c.stillRinging);
        TestEnvironment::logs().clear();
    }
}

TEST_F(KSLockScreenManagerTests, EveryLockThroughTheLockPathIsAnnouncedBeforeAndAfter) {
    // One vector serves the three observers, so it records the order across the names as well as
    // how often each was heard. The change of state has to fall between the two lock-screen
    // notifications.
    std::vector<std::string> heard;
    for (const char* name : {"KSLockScreenUIWillLockNotification", "KSLockScreenUIDidLockNotification",
                             "KSDeviceLockStateChangedNotification"}) {
        NotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&heard](const Notification& notification) { heard.push_back(notification.name()); });
    }
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"KSLockScreenUIWillLockNotification",
                                               "KSDeviceLockStateChangedNotification",
                                               "KSLockScreenUIDidLockNotification"}));
    // The lock manager made the telephony manager when it started, so the lock path asks it about a ringing call.
    EXPECT_TRUE(logged("[[KSTelephonyManager sharedTelephonyManager] incomingCallExists] 0 autoLock 0 animate 0"));
}

TEST_F(KSLockScreenManagerTests, TheModemKeepsItsFastDormancySuspendedOnlyWhileUnlocked) {
    const auto server = RadlTelephonyServer::sharedInstance();
    // The loop is run until idle before each count is read, so that requests to the telephony
    // server have arrived. The first count belongs to the unlocked state that the fixture leaves
    // behind.
    RunLoop::runUntilIdle();
    EXPECT_EQ(server->dormancySuspendAssertions, 1);

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::runUntilIdle();
    ASSERT_TRUE(manager->isUILocked());
    // The assertion is given up at the lock and taken again at the unlock. Comparing with exactly
    // 1 afterwards shows that the rounds do not pile assertions up.
    EXPECT_EQ(server->dormancySuspendAssertions, 0);

    ASSERT_TRUE(KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, KSUnlockSource::HomeButton, {}));
    RunLoop::runUntilIdle();
    EXPECT_EQ(server->dormancySuspendAssertions, 1);
}

// What the device around it does to the lock state.
TEST_F(KSLockScreenManagerTests, LosingAuthenticationBeingBlockedOrARestoreLocksAnUnlockedDevice) {
    struct Case {
        const char* name;
        std::function<void()> event;
        const char* lockLine;
        // Null for the two rows that have nothing more to check. The restore row uses it to see
        // that the screen was off and was asked to come on again.
        const char* alsoLogged;
    };
    const std::vector<Case> cases = {
        {"authentication lost", [this] { authentication->setAuthenticated(false); },
         "LockUI from source: UNKNOWN (15)", nullptr},
        {"device blocked", [] { KSDeviceLockOutController::sharedInstance()->setThermallyBlocked(true); },
         "LockUI from source: UNKNOWN (17)", nullptr},
        // The screen goes dark and comes back on over the lock screen, which stays.
        {"restore begins", [] { KSShellServices::current().update().syncController()->setRestoring(true); },
         "LockUI from source: UNKNOWN (6)",
         "unlockUIFromSource: screenWasOff:1 turnOnScreenFirst:1 "
         "startFadeInAnimation:0 shouldTurnOnScreen:1"},
    };
    authentication->setPasscode(kPasscode);
    // The screen starts fully on, so the "screenWasOff:1" in the restore row has to come from the
    // event itself.
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the condition that the previous row left behind, then authenticates and finishes
        // the unlock. The order matters: a block, a restore or lost authentication still in force
        // would not be the change the row wants to make. The log is cleared last so that the lock
        // found afterwards belongs to the event.
        KSDeviceLockOutController::sharedInstance()->setThermallyBlocked(false);
        KSShellServices::current().update().syncController()->setRestoring(false);
        authentication->setAuthenticated(true);
        ASSERT_TRUE(KSLockScreenManagerTestApi::finishUIUnlockFromSourceWithOptions(*manager, KSUnlockSource::HomeButton, {}));
        TestEnvironment::logs().clear();

        c.event();
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_TRUE(logged(c.lockLine));
        if (c.alsoLogged) {
            EXPECT_TRUE(logged(c.alsoLogged));
        }

        // Once locked, the same event locks nothing more.
        TestEnvironment::logs().clear();
        // Repeats the same setter with the same value while the UI is locked. Looking for the
        // common start of the line catches a lock from whatever source.
        c.event();
        EXPECT_TRUE(TestEnvironment::logs().recordsContaining("LockUI from source").empty());
    }
}

TEST_F(KSLockScreenManagerTests, TheBacklightIsFollowedAndAFinishedFadeTakesThePasscodeDown) {
    lockWithPasscode();
    // Posts the notification by hand and leaves the backlight itself alone, so what the manager
    // does follows from the posted factor.
    const auto postLevel = [](double factor) {
        Value::Dictionary userInfo;
        userInfo[std::string(KSBacklightNewFactorKey)] = factor;
        NotificationCenter::defaultCenter()->post(std::string(KSBacklightLevelChangedNotification), nullptr,
                                                  Value(std::move(userInfo)));
    };
    EXPECT_FALSE(manager->isScreenOn());
    // A factor of 0.5 counts as on and is passed to the controller unchanged. It also takes the
    // fingerprint coordinator out of its disabled state, and 0.0 puts it back.
    postLevel(0.5);
    EXPECT_TRUE(manager->isScreenOn());
    EXPECT_DOUBLE_EQ(controller()->backlightLevel(), 0.5);
    EXPECT_NE(manager->tesselCoordinator()->_state(), KSLockScreenTesselCoordinator::Disabled);
    // The sensor rests while the screen is off.
    postLevel(0.0);
    EXPECT_FALSE(manager->isScreenOn());
    EXPECT_DOUBLE_EQ(controller()->backlightLevel(), 0.0);
    EXPECT_EQ(manager->tesselCoordinator()->_state(), KSLockScreenTesselCoordinator::Disabled);
    EXPECT_FALSE(KSUIBiometricResource::sharedInstance()->isScreenOn());

    // The passcode is put up while the level is still 0, so there is something for the finished
    // fade to take down. The fade's notification carries no contents: its name is enough. The UI
    // stays locked.
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    ASSERT_TRUE(controller()->isPasscodeLockVisible());
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightFadeFinishedNotification));
    EXPECT_FALSE(controller()->isPasscodeLockVisible());
    EXPECT_TRUE(manager->isUILocked());
}

namespace {

// Takes the place of the service's delegate, so a relaunch is noted and not carried out. The two
// other calls answer their completion at once, so a caller is not left waiting.
class RelaunchRecorder final : public WKSystemServiceDelegate {
public:
    void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<WKSystemService>&,
                                                       const std::optional<std::string>&,
                                                       const CanActivateResult& result) override {
        result(0);
    }
    void systemServiceHandleOpenApplicationRequestWithCompletion(const std::shared_ptr<WKSystemService>&,
                                                                 const std::shared_ptr<const WKSOpenApplicationRequest>&,
                                                                 const OpenApplicationCompletion& completion) override {
        completion(nullptr);
    }
    void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<WKSystemService>&, bool relaunch) override {
        relaunches.push_back(relaunch);
    }
    // One entry is added per request, so comparing with a whole vector checks both the flag and
    // the number of relaunches.
    std::vector<bool> relaunches;
};

} // namespace

// The lock-screen controller is chosen once per process: choosing the other one relaunches the shell.
TEST_F(KSLockScreenManagerTests, ChoosingTheOtherLockScreenRelaunchesTheShell) {
    const auto recorder = std::make_shared<RelaunchRecorder>();
    WKSystemService::sharedInstance()->setDelegate(recorder);
    // The toggle arrives as a system notification, so the run loop has to deliver it before the
    // recorder is read. Exactly one relaunch is expected.
    SystemNotificationCenter::sharedInstance()->post("com.orvane.kestrine.toggleLockScreen");
    RunLoop::runUntilIdle();
    EXPECT_EQ(recorder->relaunches, std::vector<bool>{true});
}

// Lost mode shows the older lock screen when the defaults ask so: the cover
// is switched off for the next launch and the shell relaunches into it.
TEST_F(KSLockScreenManagerTests, LostModeRelaunchesIntoTheOlderLockScreenWhenTheDefaultsSaySo) {
    // The workspace, made on the lock's first use, would become the service's delegate.
    KSShellServices::current().workspace().mainWorkspace();
    const auto recorder = std::make_shared<RelaunchRecorder>();
    WKSystemService::sharedInstance()->setDelegate(recorder);
    const auto lockScreenDefaults = KSShellServices::current().base().localDefaults()->lockScreenDefaults();
    // The second case has to switch this setting off, so it must be on at the start for the change
    // to mean anything.
    ASSERT_TRUE(lockScreenDefaults->useFoyer());
    struct Case {
        const char* name;
        bool disableFoyer;
        std::vector<bool> relaunches;
    };
    // The recorder is not emptied between the cases, so the second list is a running total. It
    // works because the first case adds nothing, and swapping the two would break the
    // expectations.
    const Case cases[] = {
        {"the cover kept", false, {}},
        {"the cover off in lost mode", true, {true}},
    };
    for (const Case& c : cases) {
        // Written before lost mode is entered, since the relaunch is expected as soon as that call
        // returns.
        UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(c.disableFoyer, "lostModeDisableFoyer");
        manager->activateLostModeForRemoteLock(false);
        ASSERT_TRUE(manager->isInLostMode()) << c.name;
        EXPECT_EQ(recorder->relaunches, c.relaunches) << c.name;
        EXPECT_EQ(lockScreenDefaults->useFoyer(), !c.disableFoyer) << c.name;
        EXPECT_TRUE(manager->isUILocked()) << c.name << ": the lock screen still comes up until the relaunch";
        // Leaves lost mode so that the next round really enters it again.
        manager->exitLostModeIfNecessaryFromRemoteRequest(true);
    }
}

TEST_F(KSLockScreenManagerTests, TheCoverAsksTheManagerToHoldFingerprintUnlockOffAndAttemptsTellTheirAnswer) {
    const auto cover = manager->foyerViewController();
    ASSERT_TRUE(cover) << "the cover is the lock screen";
    const auto delegate = cover->delegate();
    ASSERT_TRUE(delegate);
    lockWithPasscode();

    // Two reasons are given and one is taken back. The hold stays until the second is released as
    // well, which shows that the release of one reason does not clear the others.
    delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*cover, true, "first");
    delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*cover, true, "second");
    delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*cover, false, "first");
    EXPECT_TRUE(manager->isBiometricAutoUnlockingDisabled()) << "one reason still holds it off";
    // A matching finger is there, so the refusal below can only come from the hold and not from a
    // failed match.
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    EXPECT_FALSE(manager->tesselCoordinatorRequestsUnlockWithIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss));
    EXPECT_TRUE(manager->isUILocked());
    delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*cover, false, "second");
    EXPECT_FALSE(manager->isBiometricAutoUnlockingDisabled());

    std::vector<bool> answers;
    manager->attemptUnlockWithPasscodeCompletion("2468", [&](bool success) { answers.push_back(success); });
    // The right passcode unlocks here, after a wrong one was answered with false. The same
    // passcode then gets false the third time, because an unlocked UI leaves nothing to unlock.
    // The answers come in the order of the calls, one for each.
    manager->attemptUnlockWithPasscodeCompletion(kPasscode, [&](bool success) { answers.push_back(success); });
    EXPECT_FALSE(manager->isUILocked());
    manager->attemptUnlockWithPasscodeCompletion(kPasscode, [&](bool success) { answers.push_back(success); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false})) << "nothing to unlock the third time";
}

// Fingerprint auto-unlock is allowed only while a lock screen is the
// front-most display; a change without a display object disallows it.
TEST_F(KSLockScreenManagerTests, FingerprintAutoUnlockFollowsWhetherALockScreenIsInFront) {
    const auto center = NotificationCenter::defaultCenter();
    const auto post = [&center](const Value& userInfo) {
        center->post("KSFrontmostDisplayChangedNotification", nullptr, userInfo);
    };
    ASSERT_FALSE(manager->isBiometricAutoUnlockingDisabled());
    // An empty value carries no display at all. It switches auto-unlock off, so having nothing
    // known in front counts as no lock screen.
    post(Value());
    EXPECT_TRUE(manager->isBiometricAutoUnlockingDisabled());
    post(Value{{"KSFrontmostDisplayKey", Value(std::static_pointer_cast<Object>(controller()))}});
    EXPECT_FALSE(manager->isBiometricAutoUnlockingDisabled());
    // The authentication controller is used simply as an object that is not a lock screen. That
    // shows the display itself is looked at and not just the presence of the key.
    post(Value{{"KSFrontmostDisplayKey", Value(std::static_pointer_cast<Object>(authentication))}});
    EXPECT_TRUE(manager->isBiometricAutoUnlockingDisabled()) << "another display in front";
}

TEST_F(KSLockScreenManagerTests, FingerprintUnlockingStaysOffWhileAnyReasonHoldsIt) {
    // Switched on before the check that unlocking starts out enabled, so that from there on the
    // reasons are what turns it off.
    KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(true);
    const auto& coordinator = manager->tesselCoordinator();
    ASSERT_FALSE(coordinator->isUnlockingDisabled());
    manager->setTesselUnlockingDisabledForReason(true, "payment");
    // Gives the same reason a second time. The held reasons go from payment to payment and setup,
    // then to setup, then to none, so the single release of payment is enough. A counter would
    // still hold one after these calls.
    manager->setTesselUnlockingDisabledForReason(true, "payment");
    manager->setTesselUnlockingDisabledForReason(true, "setup");
    EXPECT_TRUE(coordinator->isUnlockingDisabled());
    manager->setTesselUnlockingDisabledForReason(false, "payment");
    EXPECT_TRUE(coordinator->isUnlockingDisabled()) << "another reason still holds it";
    manager->setTesselUnlockingDisabledForReason(false, "setup");
    EXPECT_FALSE(coordinator->isUnlockingDisabled()) << "a reason is held once, however often it is given";
    // Releasing a reason that is no longer held changes nothing, so the state does not fall below
    // empty.
    manager->setTesselUnlockingDisabledForReason(false, "setup");
    EXPECT_FALSE(coordinator->isUnlockingDisabled());
}

// Every lock request resets the keyboard's preference 19; a lock that puts
// the lock screen up also lets every process hibernate.
TEST_F(KSLockScreenManagerTests, ALockLetsEveryProcessHibernateAndEveryRequestResetsTheKeyboardPreference) {
    const auto keyboard = TKKeyboardPreferences::sharedInstance();
    keyboard->setValueForPreferenceKey(Value(true), 19);
    // A second key is set beside the one under test, to show that the lock resets one preference
    // and does not clear them all.
    keyboard->setValueForPreferenceKey(Value(true), 18);
    const auto processes = WKProcessManager::sharedInstance();
    // Taken as a baseline, since requests may have been made before the test body began. The
    // checks compare with this number and not with a fixed count.
    const std::size_t before = processes->hibernationRequestCount();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    ASSERT_TRUE(manager->isUILocked());
    ASSERT_EQ(processes->hibernationRequestCount(), before + 1);
    EXPECT_EQ(processes->lastHibernationRequestPID(), -1) << "every process";
    EXPECT_TRUE(keyboard->valueForPreferenceKey(19).isNull());
    EXPECT_TRUE(keyboard->valueForPreferenceKey(18).boolValue()) << "only key 19 is reset";

    // A relock puts nothing up: no hibernation, but the key is reset again.
    keyboard->setValueForPreferenceKey(Value(true), 19);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_EQ(processes->hibernationRequestCount(), before + 1);
    EXPECT_TRUE(keyboard->valueForPreferenceKey(19).isNull());
}

// A second call beside a ringing one changes the call count without a new
// active-call state: the count alone holds the payment card's double press off.
TEST_F(KSLockScreenManagerTests, ACallCountChangeHoldsThePaymentCardOffDuringACall) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    const auto& coordinator = manager->tesselCoordinator();
    const auto calls = RadlCallCenter::sharedInstance();
    calls->receiveCall("555-0100");
    ASSERT_FALSE(telephony->inCall()) << "a ringing call alone is no call yet";
    EXPECT_FALSE(coordinator->isCardfoldPreArmDisabled());
    // Counts announcements for the second call alone: the observer is added after the first call
    // rings and removed right after the second is placed. Zero announcements, with a call in
    // progress, prove that the hold came from the changed number of calls.
    int announcements = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSActiveCallStateChangedNotification), nullptr, nullptr, [&](const Notification&) { ++announcements; });
    calls->placeCall("555-0199");
    NotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_TRUE(telephony->inCall());
    ASSERT_EQ(announcements, 0);
    EXPECT_TRUE(coordinator->isCardfoldPreArmDisabled());
}

// The lock button reactivates the in-call alert only for a call whose audio
// is on this device; for a call heard elsewhere it locks.
TEST_F(KSLockScreenManagerTests, TheLockButtonLocksDuringACallHeardOnAnotherDevice) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    telephony->setInCall(true);
    const auto calls = RadlCallCenter::sharedInstance();
    // The loop below moves the audio of the calls it finds. With no calls it would change nothing,
    // and the later checks would not be about a call heard elsewhere.
    ASSERT_FALSE(calls->currentCalls().empty());
    EXPECT_TRUE(KSLockScreenManagerTestApi::shouldLockAfterEndingTelephonyCall(*manager));
    for (const auto& call : calls->currentCalls()) {
        call->endpointOnCurrentDevice = false;
    }
    // The answer turns from true to false once the audio is elsewhere. The press then has no call
    // to end first: it locks at once and leaves no call-ending press in flight.
    EXPECT_FALSE(KSLockScreenManagerTestApi::shouldLockAfterEndingTelephonyCall(*manager));
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(KSShellServices::current().telephony().inCallAlertManager()->isEndingCallForLockButtonPress());
}

// The device-finding service's lost state is followed: entering it ends the
// calls and locks; leaving it, or the owner proving who they are, ends it.
TEST_F(KSLockScreenManagerTests, TheLostStateOfTheDeviceFindingServiceIsFollowed) {
    const auto service = DeviceFindingService::sharedInstance();
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    telephony->setInCall(true);
    // The change reaches the manager through the run loop, so the loop is run until idle after
    // each change and before the manager is asked.
    service->setLostModeActive(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("Lost mode is active after receiving lost mode change notification"));
    EXPECT_TRUE(manager->isInLostMode());
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(telephony->inCall()) << "a lost device ends its calls";

    service->setLostModeActive(false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("Lost mode is not active after receiving lost mode change notification"));
    EXPECT_FALSE(manager->isInLostMode());

    // Proving who one is on the device also tells the service that the device is found.
    service->setLostModeActive(true);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(manager->isInLostMode());
    // Goes to false first, so that the true that follows is a change whatever state lost mode left
    // behind. That change ends lost mode in the manager and also in the service, which is checked
    // last.
    authentication->setAuthenticated(false);
    authentication->setAuthenticated(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isInLostMode());
    EXPECT_FALSE(service->isLostModeActive());
}

namespace {

// Reports a device that is blocked and locked out, but not for heat. Its answers are fixed, so
// what the manager decides can be traced to this provider and not to failed attempts.
class BlockedDevice final : public KSFLockOutStatusProvider {
public:
    bool isBlocked() const override { return true; }
    bool isThermallyBlocked() const override { return false; }
    bool isLockedOut() const override { return true; }
};

} // namespace

TEST_F(KSLockScreenManagerTests, TheLockOutControllerGivenLaterDecidesWhetherAnUnlockMayBeTried) {
    // Kept so that it can be put back. The same question is asked again afterwards and then allows
    // the unlock, which shows that the manager asks the provider it has now and does not remember
    // an earlier answer.
    const auto original = manager->_lockOutController();
    manager->_setLockOutController(std::make_shared<BlockedDevice>());
    std::string reason;
    EXPECT_FALSE(KSLockScreenManagerTestApi::canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(*manager, &reason));
    EXPECT_EQ(reason, "Device is blocked");
    EXPECT_TRUE(KSLockScreenManagerTestApi::isUnlockDisabled(*manager));
    manager->_setLockOutController(original);
    EXPECT_TRUE(KSLockScreenManagerTestApi::canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(*manager, &reason));
    EXPECT_FALSE(KSLockScreenManagerTestApi::isUnlockDisabled(*manager));
}

// The key bag locking on its own locks an unlocked UI at once, without
// screen-off mode; while locked it changes nothing.
TEST_F(KSLockScreenManagerTests, TheKeyBagLockingLocksAnUnlockedUI) {
    ASSERT_FALSE(manager->isUILocked());
    authentication->setExtendedKeybagLocked(true);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(controller()->isInScreenOffMode());

    // Opens the key bag again while the UI stays locked, so that the next call is a real change.
    // Without this step, nothing would happen for the last check to observe.
    authentication->setExtendedKeybagLocked(false);
    // Counts the lock lines so far, including the one from the first lock, and compares with that
    // number instead of clearing the log.
    const int relocks = static_cast<int>(TestEnvironment::logs().recordsContaining("LockUI from source").size());
    authentication->setExtendedKeybagLocked(true);
    EXPECT_EQ(static_cast<int>(TestEnvironment::logs().recordsContaining("LockUI from source").size()), relocks)
        << "no lock is asked for while locked";
}
