/*
 * Drives the lock screen's fingerprint coordinator and its pre-arm recognizer with simulated
 * finger, button and settings changes, and checks the state, match mode and unlocks that come out.
 * Events posted on the shared biometric resource reach the coordinator and the behaviour; on a
 * match the behaviour asks its delegate to unlock, and the coordinator passes the intent to the
 * lock manager, holds it for later or refuses it. Time moves when a test advances the run loop, so
 * windows and expiries are crossed at chosen moments. The coordinator tests set up passes, fingers
 * and capability around a state reset, since the reset works the state out from them.
 */
#include "lock/KSCardfoldPrearmRecognizer.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "workspace/KSLockScreenUnlockRequest.h"

#include "base/KSLog.h"
#include "cardfold/CDPassLibrary.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFCredentialSet.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "sillwork/SWSimpleAssertion.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The lock-screen controller as the coordinator sees it: it asks to unlock
// on every match while it has a delegate.
class MatchUnlockingBehavior : public Object, public KSTesselUnlockBehavior {
public:
    // The event is recorded before the delegate is looked up, so a match that comes while no
    // delegate is set still counts in events but asks for nothing.
    void handleBiometricEvent(std::uint64_t event) override {
        events.push_back(event);
        if (event == KSUIBiometricEventMatch) {
            if (const auto delegate = _delegate.lock()) {
                auto request = std::make_shared<KSLockScreenUnlockRequest>();
                request->setIntent(intent);
                delegate->tesselUnlockBehaviorRequestsUnlockWithFeedback(*this, request, nullptr);
            }
        }
    }
    std::shared_ptr<KSTesselUnlockBehaviorDelegate> tesselUnlockBehaviorDelegate() const override {
        return _delegate.lock();
    }
    void setTesselUnlockBehaviorDelegate(
        const std::shared_ptr<KSTesselUnlockBehaviorDelegate>& delegate) override {
        _delegate = delegate;
    }

    // This default has the value 3, which is why tests that leave it alone expect Intents{3}.
    std::int32_t intent = KSLockScreenUnlockRequest::AuthenticateAndDismiss;
    std::vector<std::uint64_t> events;

private:
    // Weak, so the behaviour does not keep its delegate alive; lock() gives null once the delegate
    // is gone or was cleared.
    std::weak_ptr<KSTesselUnlockBehaviorDelegate> _delegate;
};

// Accepts each unlock it is asked for and keeps the intents in order. Tests compare the whole
// vector, so an unlock delivered twice fails just as a missing one does.
class RecordingLockManager : public KSLockScreenTesselCoordinatorDelegate {
public:
    bool tesselCoordinatorRequestsAuthenticationFeedback(
        KSLockScreenTesselCoordinator&, const std::shared_ptr<const KSAuthenticationFeedback>&) override {
        return true;
    }
    bool tesselCoordinatorRequestsUnlockWithIntent(KSLockScreenTesselCoordinator&,
                                                   std::int32_t intent) override {
        unlocks.push_back(intent);
        return true;
    }
    std::vector<std::int32_t> unlocks;
};

using Intents = std::vector<std::int32_t>;

class KSLockScreenTesselCoordinatorTests : public testing::Test {
protected:
    // The capability has to be on before start(): a reset with it off ends in Unavailable. The
    // state reset is left to the test, which can first change the pass library or the resource.
    void SetUp() override {
        resource->setBiometricAuthenticationCapabilityEnabled(true);
        coordinator->setDelegate(manager);
        coordinator->setAutoUnlockBehavior(behavior);
    }
    // Recomputes the state from the current conditions. With everything else allowed, a default
    // pass gives AllowCardfoldPreArm and no default pass gives AllowAutoUnlock.
    void start() { coordinator->resetStateForReason("test"); }
    void match() { resource->noteBiometricEvent(KSUIBiometricEventMatch); }

    // Must stay declared before the coordinator: members are initialised in declaration order, and
    // the coordinator is built from this one. Both use the same object, so events noted here reach
    // the coordinator.
    std::shared_ptr<KSUIBiometricResource> resource = KSUIBiometricResource::sharedInstance();
    std::shared_ptr<KSLockScreenTesselCoordinator> coordinator =
        KSLockScreenTesselCoordinator::withBiometricResource(resource);
    std::shared_ptr<MatchUnlockingBehavior> behavior = std::make_shared<MatchUnlockingBehavior>();
    std::shared_ptr<RecordingLockManager> manager = std::make_shared<RecordingLockManager>();
};

} // namespace

TEST_F(KSLockScreenTesselCoordinatorTests, WithoutEnrolledFingersNothingMatchesWhateverElseHappens) {
    resource->setHasEnrolledFingers(false);
    start();
    CDPassLibrary::setHasDefaultPass(true);
    resource->noteBiometricEvent(KSUIBiometricEventFingerOn);
    // A button press goes straight to the coordinator and is no biometric event. The count of 2 at
    // the end is therefore the finger going on and the match.
    coordinator->noteMenuButtonSinglePress();
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::Disabled);
    EXPECT_FALSE(resource->isFingerDetectionWanted());
    EXPECT_FALSE(resource->isMatchingWanted());
    match();
    EXPECT_TRUE(manager->unlocks.empty());
    // The behaviour still hears every event.
    EXPECT_EQ(behavior->events.size(), 2u);
}

TEST_F(KSLockScreenTesselCoordinatorTests, TheMatchModeFollowsTheStateAndTheAuthentication) {
    start();
    ASSERT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    EXPECT_TRUE(resource->isFingerDetectionWanted());
    EXPECT_EQ(resource->matchMode(), 3u);
    // Authentication lowers the mode from 3 to 0 while the state stays AllowAutoUnlock, so the
    // mode cannot be worked out from the state alone.
    coordinator->setAuthenticated(true);
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    EXPECT_EQ(resource->matchMode(), 0u);
    EXPECT_TRUE(resource->isAuthenticated());

    // Off: no matching, no finger detection.
    const auto off = coordinator->acquireDisableCoordinatorAssertionForReason("Screen off");
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::Disabled);
    EXPECT_FALSE(resource->isMatchingWanted());
    EXPECT_FALSE(resource->isFingerDetectionWanted());
    // Ending the assertion brings the state back within this call; no run loop turn is needed
    // before the next check.
    off->invalidate();
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
}

TEST_F(KSLockScreenTesselCoordinatorTests, APasscodeViewTakesTheMatchingOverOnlyWhileUnlockingIsAllowed) {
    start();
    // The mode passed here, 1, is the one the resource then reports, in place of the 3 used for
    // automatic unlocks.
    auto passcode = coordinator->acquireMatchingAssertionWithModeReason(1, "passcode view");
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::PasscodeUI);
    EXPECT_EQ(resource->matchMode(), 1u);
    // In PasscodeUI the behaviour has lost its delegate, so the match below is heard but turns
    // into no unlock request.
    EXPECT_FALSE(behavior->tesselUnlockBehaviorDelegate());
    match();
    EXPECT_TRUE(manager->unlocks.empty());
    passcode->invalidate();
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    EXPECT_EQ(resource->matchMode(), 3u);

    const auto noUnlock = coordinator->acquireDisableUnlockAssertionForReason("test");
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::Unavailable);
    // The assertion is still handed out, but the ban on unlocking outranks it: the state stays
    // Unavailable instead of becoming PasscodeUI.
    passcode = coordinator->acquireMatchingAssertionWithModeReason(1, "passcode view");
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::Unavailable);
    passcode->invalidate();
    noUnlock->invalidate();
}

TEST_F(KSLockScreenTesselCoordinatorTests, MatchingAllowedAgainRecomputesTheState) {
    // Undoes what SetUp switched on, and does so before start() so that the reset sees it.
    resource->setBiometricAuthenticationCapabilityEnabled(false);
    start();
    ASSERT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::Unavailable);
    // Switching biometrics on says nothing by itself; the sensor's notice does.
    resource->setBiometricAuthenticationCapabilityEnabled(true);
    // The capability is already back on here, yet the state stays Unavailable. It is the change
    // from not allowed to allowed that makes the coordinator look again.
    resource->setMatchingAllowed(false);
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::Unavailable);
    resource->setMatchingAllowed(true);
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
}

TEST_F(KSLockScreenTesselCoordinatorTests, UnlockRequestsByIntentAndState) {
    struct Case {
        const char* name;
        std::int32_t intent;
        bool defaultCard;
        // What the lock manager has received right after the match, before any time passes.
        Intents unlocks;
        // The whole list two seconds later, not just the additions: {3} then {3} means one unlock
        // and no second one, while {} then {3} means it was held and replayed.
        Intents afterPreArmWindow;
    };
    for (const Case& request :
         {Case{"authenticate and dismiss", 3, false, {3}, {3}}, Case{"authenticate only", 2, false, {2}, {2}},
          Case{"dismiss only is refused", 1, false, {}, {}},
          Case{"a card may still come up: held, then replayed", 3, true, {}, {3}}}) {
        SCOPED_TRACE(request.name);
        CDPassLibrary::setHasDefaultPass(request.defaultCard);
        // These three hide the fixture's members of the same names, so each row starts with an
        // empty unlock list and its own intent.
        const auto coordinator = KSLockScreenTesselCoordinator::withBiometricResource(resource);
        const auto manager = std::make_shared<RecordingLockManager>();
        const auto behavior = std::make_shared<MatchUnlockingBehavior>();
        behavior->intent = request.intent;
        coordinator->setDelegate(manager);
        coordinator->setAutoUnlockBehavior(behavior);
        coordinator->resetStateForReason("test");
        resource->noteBiometricEvent(KSUIBiometricEventFingerOn);
        match();
        EXPECT_EQ(manager->unlocks, request.unlocks);
        // Long enough for the pre-arm window to end in the card row. In the other rows it shows
        // that nothing is delivered late or twice.
        RunLoop::advance(2);
        EXPECT_EQ(manager->unlocks, request.afterPreArmWindow);
        // The resource is shared by the rows, so the finger is lifted before the next row puts it
        // down again.
        resource->noteBiometricEvent(KSUIBiometricEventFingerOff);
    }
}

TEST_F(KSLockScreenTesselCoordinatorTests, ARestingFingerUnlocksOnceThePreArmWindowHasPassed) {
    CDPassLibrary::setHasDefaultPass(true);
    start();
    ASSERT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowCardfoldPreArm);
    EXPECT_EQ(resource->matchMode(), 1u);
    resource->noteBiometricEvent(KSUIBiometricEventFingerOn);
    ASSERT_TRUE(coordinator->_cardfoldPrearmRecognizer());
    match();
    // The match has already made the behaviour ask for an unlock; while the recognizer is open the
    // coordinator holds that request instead of passing it on.
    EXPECT_TRUE(manager->unlocks.empty());
    EXPECT_TRUE(coordinator->hasPendingUnlockRequest());
    // The extra 0.01 carries the clock just past the window. With the finger still down, the
    // timeout moves the state to AllowAutoUnlock, and that releases the held request.
    RunLoop::advance(KSCardfoldPrearmRecognizer::kMinimumTimeout + 0.01);
    EXPECT_EQ(manager->unlocks, (Intents{3}));
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    EXPECT_FALSE(coordinator->hasPendingUnlockRequest());
}

TEST_F(KSLockScreenTesselCoordinatorTests, ADoublePressBringsTheCardUpAndTheHeldUnlockExpires) {
    CDPassLibrary::setHasDefaultPass(true);
    start();
    resource->noteBiometricEvent(KSUIBiometricEventFingerOn);
    match();
    coordinator->noteMenuButtonDoublePress();
    // The coordinator counts the card as presented as soon as the double press is noted, and the
    // recognizer has finished; the pass library is asked about it after the run loop has moved on.
    EXPECT_TRUE(coordinator->isPresentingCardfoldInterface());
    EXPECT_FALSE(coordinator->_cardfoldPrearmRecognizer());
    RunLoop::advance(0.1);
    EXPECT_TRUE(CDPassLibrary::isPresentingContactlessInterface());
    // While the card is up nothing replays the held unlock, so it runs out its lifetime and is
    // dropped without reaching the lock manager.
    RunLoop::advance(KSLockScreenTesselCoordinator::kPendingUnlockRequestLifetime);
    EXPECT_FALSE(coordinator->hasPendingUnlockRequest());
    EXPECT_TRUE(manager->unlocks.empty());

    // The user puts the card away: the coordinator goes back to waiting for a double press.
    CDPassLibrary::simulateDismissFromSource(1);
    RunLoop::advance(0.1);
    EXPECT_FALSE(coordinator->isPresentingCardfoldInterface());
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowCardfoldPreArm);
}

TEST_F(KSLockScreenTesselCoordinatorTests, ASinglePressWithoutAFingerEndsThePreArmAtOnce) {
    CDPassLibrary::setHasDefaultPass(true);
    start();
    coordinator->noteMenuButtonSinglePress();
    EXPECT_FALSE(coordinator->_cardfoldPrearmRecognizer());
    // The single press leaves the state alone, unlike a timeout under a resting finger, which
    // moves it to AllowAutoUnlock.
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowCardfoldPreArm);
    // Disabling pre-arm (a call, setup, a blocked device) brings plain fingerprint unlocks back.
    const auto call = coordinator->acquireDisableCardfoldPreArmAssertionForReason("Phone call");
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    // With pre-arm disabled the finger opens no recognizer, so there is no window to wait for and
    // the match unlocks at once, although a default pass is still set.
    resource->noteBiometricEvent(KSUIBiometricEventFingerOn);
    EXPECT_FALSE(coordinator->_cardfoldPrearmRecognizer());
    match();
    EXPECT_EQ(manager->unlocks, (Intents{3}));
    call->invalidate();
}

TEST(KSCardfoldPrearmRecognizerTests, TheWindowFollowsTheClickSpeedAndEndsOnce) {
    struct Listener : KSCardfoldPrearmRecognizerDelegate {
        void cardfoldPrearmRecognizerDidRecognize(KSCardfoldPrearmRecognizer&) override {
            outcomes.push_back("recognized");
        }
        void
        cardfoldPrearmRecognizerDidFailToRecognizeForReason(KSCardfoldPrearmRecognizer&,
                                                            KSCardfoldPrearmFailureReason reason) override {
            outcomes.push_back(*KSCardfoldPrearmFailureReasonDescription(static_cast<std::uint64_t>(reason)));
        }
        std::vector<std::string> outcomes;
    };
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    accessibility->setHomeClickSpeed(0.1F);
    const auto listener = std::make_shared<Listener>();
    // This recognizer and the one measured below are destroyed without having started, so they add
    // nothing to the outcomes.
    EXPECT_NEAR(KSCardfoldPrearmRecognizer(listener).timeout(), 0.35, 1e-6);
    accessibility->setHomeClickSpeed(0.3F);
    accessibility->setTripleClickOptions({1});
    EXPECT_NEAR(KSCardfoldPrearmRecognizer(listener).timeout(), 0.6, 1e-6);

    auto late = std::make_shared<KSCardfoldPrearmRecognizer>(listener);
    late->startRecognizing();
    // 0.7 is beyond the 0.6 window measured above, so the recognizer has already failed with
    // Timeout and the double press that follows reports nothing.
    RunLoop::advance(0.7);
    late->menuButtonDoublePress();
    auto single = std::make_shared<KSCardfoldPrearmRecognizer>(listener);
    single->startRecognizing();
    single->menuButtonSinglePress();
    // Runs past the window the press has already closed: a timer still alive would add a Timeout
    // after SinglePress.
    RunLoop::advance(1);
    auto quiet = std::make_shared<KSCardfoldPrearmRecognizer>(listener);
    quiet->startRecognizing();
    // Invalidating ends recognition without telling the listener, so three started recognizers
    // leave two outcomes.
    quiet->invalidate();
    RunLoop::advance(1);
    EXPECT_EQ(listener->outcomes, (std::vector<std::string>{"Timeout", "SinglePress"}));
}

TEST(KSCardfoldPrearmRecognizerTests, EveryLineGoesToThePreArmLogAndThePassLibrarysOwn) {
    struct Listener : KSCardfoldPrearmRecognizerDelegate {
        void cardfoldPrearmRecognizerDidRecognize(KSCardfoldPrearmRecognizer&) override {}
        void cardfoldPrearmRecognizerDidFailToRecognizeForReason(KSCardfoldPrearmRecognizer&,
                                                                 KSCardfoldPrearmFailureReason) override {}
    };
    // Capture begins before the recognizer starts, or the first of the three expected lines would
    // be lost.
    const auto capture = LogCapture::begin();
    const auto listener = std::make_shared<Listener>();
    auto recognizer = std::make_shared<KSCardfoldPrearmRecognizer>(listener);
    recognizer->startRecognizing();
    recognizer->menuButtonDoublePress();
    const auto messagesIn = [&](std::string_view subsystem, std::string_view category) {
        std::vector<std::string> messages;
        for (const auto& record : capture->recordsInCategory(subsystem, category)) {
            messages.push_back(record.message);
        }
        return messages;
    };
    const auto preArm = messagesIn(KSLoggingSubsystem, "LockScreenTesselCardfoldPreArm");
    EXPECT_EQ(preArm.size(), 3u) << "begin, double press, recognized";
    // Comparing the vectors checks text, order and number of lines at once, so the two logs have
    // to carry the same messages.
    EXPECT_EQ(messagesIn("com.orvane.cardfold", "Legacy"), preArm);
    LogCapture::end();
}

TEST_F(KSLockScreenTesselCoordinatorTests, TheResourceGetsAnEmptyUnlockCredentialSet) {
    const auto credentials = resource->unlockCredentialSet();
    ASSERT_TRUE(credentials);
    EXPECT_TRUE(credentials->isEmpty());
    // Empty does not mean no data: the serialized set must still parse as a property list whose
    // root is a dictionary with no entries.
    const auto read = PropertyList::read(credentials->serializedCredentialSet());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.value.isDictionary());
    EXPECT_EQ(read.value.count(), 0u);
}

TEST_F(KSLockScreenTesselCoordinatorTests, ALaterHeldUnlockReplacesTheFirstAndOutlivesItsExpiry) {
    CDPassLibrary::setHasDefaultPass(true);
    start();
    ASSERT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowCardfoldPreArm);
    // Asks through the delegate directly, with no finger or match event, so no recognizer opens
    // whose timeout could release the request. The delegate is used unchecked, which relies on the
    // state asserted just above.
    const auto request = [this](std::int32_t intent) {
        auto unlock = std::make_shared<KSLockScreenUnlockRequest>();
        unlock->setIntent(intent);
        return behavior->tesselUnlockBehaviorDelegate()->tesselUnlockBehaviorRequestsUnlockWithFeedback(
            *behavior, unlock, nullptr);
    };
    // True means the request was accepted, not that the device unlocked: this one is held and
    // never reaches the lock manager.
    EXPECT_TRUE(request(KSLockScreenUnlockRequest::AuthenticateOnly));
    RunLoop::advance(0.6);
    EXPECT_TRUE(request(KSLockScreenUnlockRequest::AuthenticateAndDismiss));
    // The clock is now at 1.1 s. The first request, made at 0, would have expired at 1.0; the
    // second, made at 0.6, lasts until 1.6 and must still be there.
    RunLoop::advance(0.5);
    EXPECT_TRUE(coordinator->hasPendingUnlockRequest()) << "the first one's expiry leaves the second alone";

    // Plain fingerprint unlocks again: only the later request reaches the lock manager.
    const auto call = coordinator->acquireDisableCardfoldPreArmAssertionForReason("Phone call");
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    // Exactly {3}: had the first request been kept as well, its intent 2 would be in the list.
    EXPECT_EQ(manager->unlocks, (Intents{3}));
    EXPECT_FALSE(coordinator->hasPendingUnlockRequest());
    // Returns the coordinator to pre-arm, so that the next request is held again instead of
    // unlocking at once.
    call->invalidate();

    // Held with nothing to replay it, a request is dropped after a second.
    EXPECT_TRUE(request(KSLockScreenUnlockRequest::AuthenticateAndDismiss));
    RunLoop::advance(KSLockScreenTesselCoordinator::kPendingUnlockRequestLifetime + 0.01);
    EXPECT_FALSE(coordinator->hasPendingUnlockRequest());
    EXPECT_EQ(manager->unlocks, (Intents{3}));
}

TEST_F(KSLockScreenTesselCoordinatorTests, TheDescriptionListsTheLiveAssertionsByKind) {
    start();
    const auto call = coordinator->acquireDisableCardfoldPreArmAssertionForReason("Phone call");
    const auto passcode = coordinator->acquireMatchingAssertionWithModeReason(1, "passcode view");
    const std::string described = coordinator->description();
    // Both assertions are live, and the passcode view's decides the state; the pre-arm one merely
    // appears in the list.
    EXPECT_NE(described.find("matchingState = PasscodeUI"), std::string::npos) << described;
    EXPECT_NE(described.find("disableCardfoldPrearmAssertions"), std::string::npos) << described;
    EXPECT_NE(described.find("Phone call"), std::string::npos) << described;
    EXPECT_NE(described.find("passcodeMatchAssertions"), std::string::npos) << described;
    EXPECT_EQ(described.find("disableUnlockAssertions"), std::string::npos) << "empty kinds are left out";
    call->invalidate();
    passcode->invalidate();
    // The description is asked for anew, because the string kept above was made while the
    // assertion was still live.
    EXPECT_EQ(coordinator->description().find("disableCardfoldPrearmAssertions"), std::string::npos);
}

TEST_F(KSLockScreenTesselCoordinatorTests, APreArmTimeoutWithTheFingerLiftedAndNoMatchUnlocksNothing) {
    CDPassLibrary::setHasDefaultPass(true);
    start();
    resource->noteBiometricEvent(KSUIBiometricEventFingerOn);
    ASSERT_TRUE(coordinator->_cardfoldPrearmRecognizer());
    // The finger is lifted while the recognizer is still open, which is what sets this apart from
    // the resting finger: the timeout then does not switch to AllowAutoUnlock.
    resource->noteBiometricEvent(KSUIBiometricEventFingerOff);
    auto unlock = std::make_shared<KSLockScreenUnlockRequest>();
    unlock->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    behavior->tesselUnlockBehaviorDelegate()->tesselUnlockBehaviorRequestsUnlockWithFeedback(*behavior, unlock,
                                                                                            nullptr);
    RunLoop::advance(KSCardfoldPrearmRecognizer::kMinimumTimeout + 0.01);
    EXPECT_FALSE(coordinator->_cardfoldPrearmRecognizer());
    EXPECT_EQ(coordinator->_state(), KSLockScreenTesselCoordinator::AllowCardfoldPreArm);
    // The window ends before the request's lifetime does. The request is therefore still held
    // here, neither replayed by the timeout nor expired yet.
    EXPECT_TRUE(coordinator->hasPendingUnlockRequest());
    RunLoop::advance(KSLockScreenTesselCoordinator::kPendingUnlockRequestLifetime);
    EXPECT_FALSE(coordinator->hasPendingUnlockRequest());
    EXPECT_TRUE(manager->unlocks.empty());
}

TEST(KSCardfoldPrearmRecognizerTests, ARecognizerReleasedWhileOpenStillReportsATimeout) {
    struct Listener : KSCardfoldPrearmRecognizerDelegate {
        void cardfoldPrearmRecognizerDidRecognize(KSCardfoldPrearmRecognizer&) override {}
        void cardfoldPrearmRecognizerDidFailToRecognizeForReason(KSCardfoldPrearmRecognizer&,
                                                                 KSCardfoldPrearmFailureReason reason) override {
            reasons.push_back(reason);
        }
        std::vector<KSCardfoldPrearmFailureReason> reasons;
    };
    const auto listener = std::make_shared<Listener>();
    auto open = std::make_shared<KSCardfoldPrearmRecognizer>(listener);
    open->startRecognizing();
    // Emptied after the start, so the messages found below can only come from the release.
    TestEnvironment::logs().clear();
    // Drops the only reference. The destructor itself reports the failure, so the listener has its
    // Timeout before the run loop moves.
    open.reset();
    EXPECT_EQ(listener->reasons, std::vector<KSCardfoldPrearmFailureReason>{KSCardfoldPrearmFailureReason::Timeout});
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Deallocated while active"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Failed for Timeout")) << "it fails as a timeout would";
    // One that never started, or was ended, goes quietly.
    auto ended = std::make_shared<KSCardfoldPrearmRecognizer>(listener);
    ended->startRecognizing();
    ended->invalidate();
    ended.reset();
    std::make_shared<KSCardfoldPrearmRecognizer>(listener).reset();
    // Gives a leftover timer the time to fire; the count staying at 1 shows that neither the ended
    // recognizer nor the one that never started reported anything.
    RunLoop::advance(1);
    EXPECT_EQ(listener->reasons.size(), 1u);
}
