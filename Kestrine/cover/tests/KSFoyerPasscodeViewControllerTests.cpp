/*
 * Tests the passcode content against the real lock manager and authentication controller, with a
 * test root view controller in the cover's place. Digits go into the lock view; submitting them
 * makes the content run one attempt, and the result is read from the manager's lock state, the
 * delegate's log and the lock view's own entry and count. The fixture locks first and presents the
 * content afterwards, so its tests start with an empty entry on screen. The option and dot tests
 * build their objects themselves and do not use the fixture.
 */
#include "KSFoyerTestControllers.h"
#include "testsupport/KSTestAfresh.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerPasscodeViewController.h"

#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "simulator/SimulatedDevice.h"
#include "kestrinefoundation/KSFDeviceBlockTimer.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "graphics/TKColor.h"
#include "toolkit/TKApplicationPerformanceTests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPasscode = "1357";

// Writes the callbacks down as strings in one list, so a test can compare the whole sequence: a
// wrong passcode gives begin, complete NO, and a callback that comes twice or too early changes
// the list.
class RecordingPasscodeDelegate : public KSFoyerPasscodeViewControllerDelegate {
public:
    void passcodeViewControllerDidBeginPasscodeEntry(KSFoyerPasscodeViewController&) override {
        calls.push_back("begin");
    }
    void passcodeViewControllerDidCompletePasscodeEntry(KSFoyerPasscodeViewController&, bool success) override {
        calls.push_back(success ? "complete YES" : "complete NO");
    }
    void passcodeViewControllerDidCancelPasscodeEntry(KSFoyerPasscodeViewController&) override {
        calls.push_back("cancel");
    }
    std::vector<std::string> calls;
};

// The telephony of a device with a cellular radio (it makes emergency calls) or without.
void startTelephony(bool cellular) {
    // The profile is copied, changed and set back, and the telephony manager is asked for last,
    // when the capability is already in place. The simulated device is shared, so the change lasts
    // beyond this call.
    DeviceProfile profile = *SimulatedDevice::sharedInstance()->profile();
    profile.capabilities.set("CellularTelephonyCapability", Value(cellular));
    SimulatedDevice::sharedInstance()->setProfile(profile);
    KSShellServices::current().telephony().telephonyManager();
}

void type(KSUIPasscodeLockView& view, const std::string& digits) {
    for (const char digit : digits) {
        view.typeDigit(digit);
    }
}

// A phone with a passcode, locked, and the passcode entry shown on the cover.
class KSFoyerPasscodeViewControllerTests : public testing::Test {
protected:
    void SetUp() override {
        // A phone: the lock manager starts its telephony.
        startTelephony(true);
        KSWorkspaceNoteSystemBootComplete();
        manager = KSShellServices::current().lock().lockScreenManager();
        manager->_noteStartupTransitionWillBegin();
        manager->noteStartupTransitionDidBegin();
        authentication = KSUserAuthenticationController::sharedInstance();
        authentication->setPasscode(kPasscode);
        // Authenticated first, so that the lock has something to take away; the check after it
        // proves that locking ended the authentication and the passcode is really needed.
        authentication->setAuthenticated(true);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_FALSE(authentication->isAuthenticated());

        // Presenter and delegate are in place before the content is presented, so nothing it sends
        // while appearing is lost.
        content->setPresenter(root);
        content->setDelegate(delegate);
        window = showInWindow(root);
        root->presentContentViewControllerAnimated(content, false);
        RunLoop::runUntilIdle();
        ASSERT_TRUE(content->isViewLoaded());
        lockView = content->passcodeLockView();
    }

    int failedAttempts() const { return KSFLockOutController::sharedInstance()->failedAttemptCount(); }

    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFUserAuthenticationController> authentication;
    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<KSFoyerPasscodeViewController> content = std::make_shared<KSFoyerPasscodeViewController>();
    std::shared_ptr<RecordingPasscodeDelegate> delegate = std::make_shared<RecordingPasscodeDelegate>();
    std::shared_ptr<TKWindow> window;
    std::shared_ptr<KSUIPasscodeLockView> lockView;
};

} // namespace

TEST_F(KSFoyerPasscodeViewControllerTests, TheRightPasscodeMakesOneAttemptThatUnlocks) {
    type(*lockView, kPasscode);
    lockView->enter();
    // No run loop turn is needed: the attempt is judged within enter().
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_TRUE(authentication->isAuthenticated());
    // The digits alone do not begin an attempt. A typed and deleted digit in the test of the
    // actions below logs no begin, so begin here comes from enter().
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "complete YES"}));
    EXPECT_EQ(lockView->passcode(), "") << "the entry is cleared after the answer";
    EXPECT_EQ(lockView->failedAttemptCount(), 0u);
    ASSERT_TRUE(content->sustainAuthenticationAssertion());
    EXPECT_EQ(content->sustainAuthenticationAssertion()->identifier(), "FoyerSustainUnlock");
    EXPECT_FALSE(content->isAttemptingUnlock());
}

TEST_F(KSFoyerPasscodeViewControllerTests, AWrongPasscodeCountsOnceShakesAndStaysLocked) {
    const int before = failedAttempts();
    type(*lockView, "2468");
    lockView->enter();
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(authentication->isAuthenticated());
    EXPECT_EQ(failedAttempts(), before + 1) << "one attempt, judged once";
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "complete NO"}));
    EXPECT_EQ(lockView->failedAttemptCount(), 1u);
    // Clearing matters on failure too: without it the right passcode typed next would be added to
    // the old digits and read 24681357.
    EXPECT_EQ(lockView->passcode(), "");
    EXPECT_FALSE(content->sustainAuthenticationAssertion());

    // The next entry is a new attempt.
    type(*lockView, kPasscode);
    lockView->enter();
    EXPECT_FALSE(manager->isUILocked());
}

// Each wrong passcode says so over the dots; the last one before the first
// block warns how long the next would lock the device for, and the right
// passcode takes the text away.
TEST_F(KSFoyerPasscodeViewControllerTests, AWrongPasscodeSaysSoAndTheLastOneBeforeABlockWarnsOfIt) {
    EXPECT_EQ(lockView->statusTitle(), "");
    const int freeAttempts = KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock;
    // attempt is the number the coming try will have, so the loop ends with the last free one.
    // With no failures so far and a limit of, say, 5, it makes tries 1 to 5 and expects the
    // warning at 5 alone.
    for (int attempt = failedAttempts() + 1; attempt <= freeAttempts; ++attempt) {
        SCOPED_TRACE(attempt);
        type(*lockView, "2468");
        lockView->enter();
        EXPECT_EQ(lockView->statusTitle(), KSFoyerPasscodeViewController::kWrongPasscodeText);
        EXPECT_EQ(lockView->statusSubtitle(),
                  attempt == freeAttempts ? "One more locks this device for 1 minute." : "");
    }
    // The free attempts are spent but no block has begun, which is why the right passcode is still
    // taken at once.
    EXPECT_TRUE(manager->isUILocked());
    type(*lockView, kPasscode);
    lockView->enter();
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_EQ(lockView->statusTitle(), "");
    EXPECT_EQ(lockView->statusSubtitle(), "");
}

TEST_F(KSFoyerPasscodeViewControllerTests, AFingerprintReportIsJudgedByTheSensorAfterAFifthOfASecond) {
    // No finger matched on the sensor: the report alone unlocks nothing.
    lockView->noteBiometricMatch();
    // One full delay is enough for the attempt to be judged, and without a matching finger it is
    // answered with NO.
    RunLoop::advance(KSFoyerPasscodeViewController::kTesselAttemptDelay);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "complete NO"}));

    delegate->calls.clear();
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    lockView->noteBiometricMatch();
    // Half the delay: the attempt has begun but is not yet judged, so the log holds begin without
    // an answer.
    RunLoop::advance(KSFoyerPasscodeViewController::kTesselAttemptDelay / 2);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin"}));
    // An entry while the attempt waits is dropped.
    type(*lockView, kPasscode);
    lockView->enter();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin"}));
    // Together with the half above this is one and a half delays after the report, 0.3 seconds for
    // a delay of 0.2, so the attempt is due. The single begin shows that the typed passcode did
    // not start an attempt of its own.
    RunLoop::advance(KSFoyerPasscodeViewController::kTesselAttemptDelay);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "complete YES"}));
}

TEST_F(KSFoyerPasscodeViewControllerTests, TypingCancellingAndTheEmergencyButtonBecomeActions) {
    lockView->typeDigit('1');
    EXPECT_TRUE(authentication->isPasscodeEntryInProgress());
    lockView->deleteLastDigit();
    EXPECT_FALSE(authentication->isPasscodeEntryInProgress()) << "an emptied entry is cancelled";
    lockView->pressEmergencyCallButton();
    // The entry is already empty and cancelled here: the button still sends its Dismiss action,
    // but the delegate has a single cancel in the end.
    lockView->pressCancelButton();
    std::vector<KSFoyerActionType> types;
    for (const auto& received : root->actions) {
        types.push_back(received.action->type());
    }
    using Type = KSFoyerActionType;
    EXPECT_EQ(types, (std::vector<Type>{Type::ResetIdleTimer, Type::SignificantUserInteraction,
                                        Type::SignificantUserInteraction, Type::EmergencyDialer,
                                        Type::SignificantUserInteraction, Type::Dismiss}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"cancel"}));
}

TEST_F(KSFoyerPasscodeViewControllerTests, WhileShownItHoldsAutoUnlockOffAndItsAssertions) {
    EXPECT_TRUE(manager->isBiometricAutoUnlockingDisabled());
    ASSERT_TRUE(content->sustainGracePeriodAssertion());
    // This assertion is there from the appearance on, before anything is typed, unlike the
    // sustaining one, which needs a success.
    EXPECT_EQ(content->sustainGracePeriodAssertion()->identifier(), "FoyerAttemptUnlock");
    EXPECT_EQ(content->sustainGracePeriodAssertion()->type(), KSFAuthenticationAssertion::UnlockAttempt);
    EXPECT_TRUE(lockView->isFirstResponder());

    // Two successes in one appearance make one sustaining assertion.
    type(*lockView, kPasscode);
    lockView->enter();
    const auto sustain = content->sustainAuthenticationAssertion();
    ASSERT_TRUE(sustain);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    authentication->setAuthenticated(false);
    type(*lockView, kPasscode);
    lockView->enter();
    // Compares the pointers: it has to be the same object, not a second one with the same
    // identifier.
    EXPECT_EQ(content->sustainAuthenticationAssertion(), sustain);

    root->dismissContentViewControllerAnimated(content, false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isBiometricAutoUnlockingDisabled());
    // The test still holds a reference, so the assertion is seen to be invalidated on dismissal
    // and not merely released.
    EXPECT_FALSE(sustain->isValid());
    EXPECT_FALSE(content->sustainGracePeriodAssertion());
    EXPECT_FALSE(lockView->isFirstResponder());
}

TEST_F(KSFoyerPasscodeViewControllerTests, ItsRecordsKeepTheCentresAwayAndTheScreenReachesTheEntry) {
    const auto behavior = content->behavior();
    ASSERT_TRUE(behavior);
    EXPECT_EQ(behavior->idleTimerDuration(), KSFoyerIdleTimerDuration::PasscodeEntry);
    EXPECT_EQ(behavior->idleTimerMode(), KSFoyerIdleTimerMode::Manual);
    EXPECT_EQ(behavior->idleWarnMode(), KSFoyerIdleWarnMode::Disabled);
    EXPECT_EQ(behavior->restrictedCapabilities(), KSFoyerCapabilityControlCenter | KSFoyerCapabilityNotificationCenter);
    const auto appearance = content->appearance();
    std::shared_ptr<KSFoyerComponent> statusBar;
    for (const auto& component : appearance->components()) {
        if (component->type() == KSFoyerComponentType::StatusBar) {
            statusBar = component;
        }
    }
    ASSERT_TRUE(statusBar);
    EXPECT_FALSE(statusBar->isHidden());
    EXPECT_EQ(statusBar->priority(), 1);
    // This lies between the ranks that the plug-in tests expect for the lost mode plug-in, 560
    // with a restricted tapmark and 540 without.
    EXPECT_EQ(content->presentationPriority(), 550);
    EXPECT_EQ(content->presentationTransition(), 1);
    EXPECT_EQ(content->backgroundView()->backgroundStyle(), KSFoyerBackgroundStyle::BlurOnly);

    // False means that the content does not consume the event, yet the lock view has to have heard
    // of it.
    EXPECT_FALSE(content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOff)));
    EXPECT_FALSE(lockView->isScreenOn());
    EXPECT_FALSE(content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOn)));
    EXPECT_TRUE(lockView->isScreenOn());
}

// The emergency-call button shows where the device can make emergency
// calls, unless the first option hides it.
TEST(KSFoyerPasscodeOptionsTests, TheEmergencyCallButtonShowsWhereEmergencyCallsCanBeMade) {
    struct Case {
        bool cellular;
        std::uint64_t options;
        bool shown;
    };
    // A radio without the option shows the button; the hiding option wins over the radio; without
    // a radio the button is missing even with no option set.
    for (const auto& c : {Case{true, 0, true}, Case{true, KSFoyerPasscodeOptionHideEmergencyCallButton, false},
                          Case{false, 0, false}}) {
        KSTestStartAfresh();
        RunLoop::runUntilIdle();
        startTelephony(c.cellular);
        const auto content = std::make_shared<KSFoyerPasscodeViewController>(c.options);
        // Nothing presents the content here, so asking for its view is what loads it before the
        // lock view is read.
        content->view();
        EXPECT_EQ(content->passcodeLockView()->showsEmergencyCallButton(), c.shown)
            << "cellular " << c.cellular << ", options " << c.options;
    }
    // The last case has no cellular radio; starting afresh keeps that from being carried into the
    // next test.
    KSTestStartAfresh();
}

// The performance test of the entry times its animated departure and arrival.
TEST_F(KSFoyerPasscodeViewControllerTests, AnimatedDeparturesAndArrivalsAreTimedForThePerformanceTest) {
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    tests->startedTest("FoyerPasscode");
    root->dismissContentViewControllerAnimated(content, true);
    // Two seconds let the animation end, so the Finished report of one span comes before the
    // Started report of the next.
    RunLoop::advance(2);
    root->presentContentViewControllerAnimated(content, true);
    RunLoop::advance(2);
    tests->finishedTest("FoyerPasscode");
    using Kind = TKApplicationPerformanceTests::ReportKind;
    std::vector<std::pair<Kind, std::string>> spans;
    for (const auto& report : tests->reports()) {
        // Reports with an empty subTest do not belong to a span and would disturb the comparison.
        if (!report.subTest.empty()) spans.emplace_back(report.kind, report.subTest);
    }
    EXPECT_EQ(spans, (std::vector<std::pair<Kind, std::string>>{{Kind::StartedSubTest, "FoyerPasscodeDismissed"},
                                                                {Kind::FinishedSubTest, "FoyerPasscodeDismissed"},
                                                                {Kind::StartedSubTest, "FoyerPasscodePresented"},
                                                                {Kind::FinishedSubTest, "FoyerPasscodePresented"}}));
}

// Four and six digits show their empty places; a longer number or letters show
// only what was typed, so the row never gives away how long the code is.
TEST(KSFoyerPasscodeDotsTests, TheDotsShowTheStylesPlacesOrOnlyWhatWasTyped) {
    struct Case {
        KSUIPasscodeStyle style;
        std::string typed;
        std::size_t dots;
    };
    const std::vector<Case> cases = {
        {KSUIPasscodeStyleFourDigits, "", 4},     {KSUIPasscodeStyleFourDigits, "12", 4},
        {KSUIPasscodeStyleSixDigits, "123", 6},   {KSUIPasscodeStyleNumeric, "", 0},
        {KSUIPasscodeStyleNumeric, "12345", 5},   {KSUIPasscodeStyleNumeric, "1234567", 7},
        {KSUIPasscodeStyleAlphanumeric, "12", 2},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(testing::Message() << "style " << check.style << ", " << check.typed.size() << " typed");
        const auto view = KSUIPasscodeLockView::withFrame(Rect{{0, 0}, {375, 667}}, check.style);
        type(*view, check.typed);
        view->layoutIfNeeded();
        ASSERT_EQ(view->dots().size(), check.dots);
        for (std::size_t index = 0; index < view->dots().size(); ++index) {
            const auto fill = view->dots()[index]->backgroundColor();
            // Places up to the typed count are filled and the rest clear, no colour counting as
            // clear: four digits with 12 typed fill dots 0 and 1 and leave 2 and 3 empty.
            EXPECT_EQ(index < check.typed.size(), fill && fill->alpha() > 0) << "dot " << index;
        }
        if (!view->dots().empty()) {
            // The right edge of the last dot is the row's full width, so no gap trails behind it.
            // An empty numeric row has no last dot and is skipped.
            const Rect last = view->dots().back()->frame();
            EXPECT_DOUBLE_EQ(last.origin.x + last.size.width, view->dots().front()->superview()->bounds().size.width);
        }
    }
    // Deleting takes a dot away again.
    const auto numeric = KSUIPasscodeLockView::withFrame(Rect{{0, 0}, {375, 667}}, KSUIPasscodeStyleNumeric);
    type(*numeric, "12345");
    numeric->deleteLastDigit();
    EXPECT_EQ(numeric->dots().size(), 4u);
}
