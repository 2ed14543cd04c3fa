/*
 * Plays home button presses against the recognizer as sequences of sensor events, authentications
 * and waits, then checks the state it ends in and what its delegate was told. Each row of the
 * table gets its own recognizer and delegate, so no state passes from one press to the next.
 * Waiting goes through RunLoop::advance, which lets the minimum timer run out. A second test
 * checks that the reason for the final state reaches the log and the description.
 */
#include "cover/KSFoyerHomeButtonShowPasscodeRecognizer.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using State = KSFoyerHomeButtonShowPasscodeRecognizerState;

// Both callbacks write into one list, so a single comparison checks which outcome came and that it
// came once.
class RecordingDelegate : public KSHomeButtonShowPasscodeRecognizerDelegate {
public:
    void homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown(KSHomeButtonShowPasscodeRecognizer&) override {
        outcomes.emplace_back("passcode");
    }
    void homeButtonShowPasscodeRecognizerDidFailToRecognize(KSHomeButtonShowPasscodeRecognizer&) override {
        outcomes.emplace_back("failed");
    }
    std::vector<std::string> outcomes;
};

// One step of a press: an event, an authentication, or time passing.
struct Step {
    // The kind decides how value is read: as the number of a biometric event, as a flag where
    // anything but 0 means authenticated, or as seconds to wait.
    enum Kind { Event, Authenticated, Wait } kind;
    double value;
};

// An empty list of outcomes means that the press is still undecided after the last step.
struct Case {
    const char* name;
    bool fingerOn;
    std::vector<Step> steps;
    State finalState;
    std::vector<std::string> outcomes;
};

void advance(double seconds) { RunLoop::advance(seconds); }

} // namespace

TEST(KSFoyerHomeButtonShowPasscodeRecognizerTests, EachPressEndsAsTheSensorAndTheTimerDecide) {
    // The first two rows place the end of the minimum timer: 0.14 seconds leave it running and
    // 0.15 end it. A finger lifted earlier decides nothing by itself; at 0.1 the state is still
    // MinimumTimerActive, and the passcode is asked for once the timer is over. A finger that
    // stays on moves the state to MinimumTimerPassed with no outcome, until it lifts or an
    // authentication ends the press as failed. A failed match or a required passcode does not wait
    // for the timer.
    const std::vector<Case> cases = {
        {"no finger, nothing happens", false, {{Step::Wait, 0.14}}, State::MinimumTimerActive, {}},
        {"no finger, the timer runs out", false, {{Step::Wait, 0.15}}, State::Success, {"passcode"}},
        {"finger lifted during the timer asks at its end",
         true,
         {{Step::Event, KSUIBiometricEventFingerOff}, {Step::Wait, 0.1}},
         State::MinimumTimerActive,
         {}},
        {"finger lifted during the timer, timer over",
         true,
         {{Step::Event, KSUIBiometricEventFingerOff}, {Step::Wait, 0.2}},
         State::Success,
         {"passcode"}},
        {"finger still on when the timer runs out", true, {{Step::Wait, 0.2}}, State::MinimumTimerPassed, {}},
        {"finger lifts after the timer",
         true,
         {{Step::Wait, 0.2}, {Step::Event, KSUIBiometricEventFingerOff}},
         State::Success,
         {"passcode"}},
        {"authenticated after the timer",
         true,
         {{Step::Wait, 0.2}, {Step::Authenticated, 1}, {Step::Event, KSUIBiometricEventFingerOff}},
         State::Failed,
         {"failed"}},
        {"authenticated during the timer, which never fires",
         false,
         {{Step::Authenticated, 0}, {Step::Authenticated, 1}, {Step::Wait, 1}},
         State::Failed,
         {"failed"}},
        {"a match failure at once", true, {{Step::Event, KSUIBiometricEventMatchFailed}}, State::Success, {"passcode"}},
        {"passcode required", true, {{Step::Event, KSUIBiometricEventPasscodeRequiredRemotely}}, State::Success,
         {"passcode"}},
        {"finger off without a finger on changes nothing",
         false,
         {{Step::Event, KSUIBiometricEventFingerOff}, {Step::Event, KSUIBiometricEventFingerDetectStart},
          {Step::Event, KSUIBiometricEventMatch}},
         State::MinimumTimerActive,
         {}},
        {"nothing changes after a final state",
         false,
         {{Step::Wait, 0.2}, {Step::Authenticated, 1}, {Step::Event, KSUIBiometricEventMatchFailed}},
         State::Success,
         {"passcode"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto recognizer = KSFoyerHomeButtonShowPasscodeRecognizer::withFingerOn(testCase.fingerOn);
        const auto delegate = std::make_shared<RecordingDelegate>();
        // Set before the first step, because some events decide the press at once and their
        // outcome would be missed.
        recognizer->setDelegate(delegate);
        EXPECT_EQ(recognizer->state(), State::MinimumTimerActive);
        for (const Step& step : testCase.steps) {
            switch (step.kind) {
            case Step::Event: recognizer->handleBiometricEvent(static_cast<KSUIBiometricEvent>(step.value)); break;
            case Step::Authenticated: recognizer->noteAuthenticated(step.value != 0); break;
            case Step::Wait: advance(step.value); break;
            }
        }
        // Checked before the extra second below, which can still move an undecided press along.
        EXPECT_EQ(recognizer->state(), testCase.finalState);
        EXPECT_EQ(delegate->outcomes, testCase.outcomes);
        // Whatever the end, the timer gives no second outcome later.
        advance(1);
        // At most one, not the row's own list: the press that waited 0.14 seconds is undecided
        // above and gets its passcode during this extra second.
        EXPECT_LE(delegate->outcomes.size(), 1u);
    }
}

// The repeated match failure decides the press without any time passing and with no delegate set.
TEST(KSFoyerHomeButtonShowPasscodeRecognizerTests, TheFinalReasonIsLoggedAndDescribed) {
    const auto recognizer = KSFoyerHomeButtonShowPasscodeRecognizer::withFingerOn(false);
    recognizer->handleBiometricEvent(KSUIBiometricEventMatchFailedRepeatedly);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("for reason: MatchFailure: MatchFailedRepeatedly").empty());
    const std::string description = recognizer->description();
    EXPECT_NE(description.find("state = Success"), std::string::npos) << description;
    EXPECT_NE(description.find("finalStateReason = MatchFailure: MatchFailedRepeatedly"), std::string::npos)
        << description;
    // No time was advanced, so the timer cannot have run out; reaching the final state is what
    // ended it.
    EXPECT_NE(description.find("minimumTimerActive = NO"), std::string::npos) << description;
}
