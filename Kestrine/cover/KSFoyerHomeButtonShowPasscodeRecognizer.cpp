/*
 * Runs a small state machine that turns a timer, biometric events and an authentication notice
 * into one call to the delegate. withFingerOn enters MinimumTimerActive; from there each input
 * goes through _reallySetStateForReason, which stores the state and lets _switchedFromStateToState
 * start or cancel the timer or tell the delegate. Two flags, whether a finger was on at the start
 * and whether it has lifted since, decide what the timer's end means. Success and Failed can't be
 * left, so the delegate hears at most one verdict.
 */
#include "cover/KSFoyerHomeButtonShowPasscodeRecognizer.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWTimer.h"

namespace {

const char* yesNo(bool value) { return value ? "YES" : "NO"; }

Logger& log() { return KSLogLockScreenTesselHomeButtonPasscodeRecognizer(); }

} // namespace

std::string KSFoyerHomeButtonShowPasscodeRecognizerStateDescription(KSFoyerHomeButtonShowPasscodeRecognizerState state) {
    switch (state) {
    case KSFoyerHomeButtonShowPasscodeRecognizerState::Initial: return "Initial";
    case KSFoyerHomeButtonShowPasscodeRecognizerState::MinimumTimerActive: return "MinimumTimerActive";
    case KSFoyerHomeButtonShowPasscodeRecognizerState::MinimumTimerPassed: return "MinimumTimerPassed";
    case KSFoyerHomeButtonShowPasscodeRecognizerState::Success: return "Success";
    case KSFoyerHomeButtonShowPasscodeRecognizerState::Failed: return "Failed";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

// Set-up is split from the constructor because starting the timer calls sharedFromThis, which
// needs a shared_ptr that already owns the object. The description is built before the first state
// change, as the timer's name and the log lines use it.
std::shared_ptr<KSFoyerHomeButtonShowPasscodeRecognizer> KSFoyerHomeButtonShowPasscodeRecognizer::withFingerOn(bool fingerOn) {
    auto recognizer = std::make_shared<KSFoyerHomeButtonShowPasscodeRecognizer>(fingerOn);
    recognizer->_simplePublicDescription = SWDescriptionBuilder(recognizer.get()).build();
    log().info("Initialized %{public}@ with finger on: %{public}@", recognizer->_simplePublicDescription, yesNo(fingerOn));
    recognizer->_reallySetStateForReason(State::MinimumTimerActive, "InitializedFromHomeButtonPress");
    return recognizer;
}

KSFoyerHomeButtonShowPasscodeRecognizer::KSFoyerHomeButtonShowPasscodeRecognizer(bool fingerOn)
    : _fingerWasOnInitially(fingerOn) {}

KSFoyerHomeButtonShowPasscodeRecognizer::~KSFoyerHomeButtonShowPasscodeRecognizer() {
    _cancelMinimumTimer();
    log().info("[%{public}@] dealloc", _simplePublicDescription);
}

void KSFoyerHomeButtonShowPasscodeRecognizer::handleBiometricEvent(KSUIBiometricEvent event) {
    const std::string name = KSUIBiometricEventDescription(event);
    log().debug("Received biometric event: %{public}@", name);
    // Once a verdict is reached, later events are logged above and then dropped.
    if (_isFinal()) {
        return;
    }
    // This and the match failure below don't wait for the timer: a failure 0.05 s after the press
    // gives Success at once, and leaving MinimumTimerActive cancels the timer.
    if (KSUIBiometricEventRequiresPasscode(event)) {
        _reallySetStateForReason(State::Success, "BiometricEventRequiresPasscode: " + name);
    } else if (KSUIBiometricEventIsMatchFailure(event)) {
        _reallySetStateForReason(State::Success, "MatchFailure: " + name);
    } else if (event == KSUIBiometricEventFingerOff) {
        log().debug("[%{public}@] fingerOff", _simplePublicDescription);
        // A lift counts only for a finger that was on at the start; otherwise the timer alone
        // leads to Success.
        if (_fingerWasOnInitially) {
            _fingerHasLifted = true;
            log().info("[%{public}@] initial finger down has lifted", _simplePublicDescription);
            // During the minimum time the lift is only remembered, and _minimumTimerFired acts on
            // it. Lifting at 0.05 s gives Success at 0.15 s; lifting at 0.40 s finds
            // MinimumTimerPassed and gives Success immediately.
            if (_state == State::MinimumTimerPassed) {
                _reallySetStateForReason(State::Success, "Finger Off After Minimum Timer Has Passed");
            }
        }
    } else if (event == KSUIBiometricEventFingerOn) {
        // A finger coming back changes nothing, and _fingerHasLifted stays true once set.
        log().debug("[%{public}@] fingerOn", _simplePublicDescription);
    }
}

void KSFoyerHomeButtonShowPasscodeRecognizer::noteAuthenticated(bool authenticated) {
    if (_isFinal()) {
        return;
    }
    log().debug("[%{public}@] authenticated: %{public}@", _simplePublicDescription, yesNo(authenticated));
    // A false value is logged but decides nothing; the recognizer keeps waiting.
    if (authenticated) {
        _reallySetStateForReason(State::Failed, "Authenticated");
    }
}

void KSFoyerHomeButtonShowPasscodeRecognizer::_reallySetStateForReason(State state, const std::string& reason) {
    // Guards both repeats and final states. Without it, a match failure after Failed could call
    // the delegate a second time.
    if (state == _state || _isFinal()) {
        return;
    }
    const State previous = _state;
    // Stored before the side effects run, so a delegate that asks for state() in its callback sees
    // the new one.
    _state = state;
    log().info("[%{public}@] changed to state: %{public}@ for reason: %{public}@", _simplePublicDescription,
               KSFoyerHomeButtonShowPasscodeRecognizerStateDescription(state), reason);
    _switchedFromStateToState(previous, state);
    if (_isFinal()) {
        // Filled in only for the two final states, after the delegate callback has returned.
        _terminalStateReasoning = reason;
    }
}

void KSFoyerHomeButtonShowPasscodeRecognizer::_switchedFromStateToState(State from, State to) {
    // Covers every way out of the timed state, so an early verdict leaves no timer running.
    // MinimumTimerPassed needs no branch below: it simply waits for the next event.
    if (from == State::MinimumTimerActive) {
        _cancelMinimumTimer();
    }
    if (to == State::Failed) {
        if (const auto delegate = _delegate.lock()) {
            delegate->homeButtonShowPasscodeRecognizerDidFailToRecognize(*this);
        }
    } else if (to == State::Success) {
        if (const auto delegate = _delegate.lock()) {
            delegate->homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown(*this);
        }
    } else if (to == State::MinimumTimerActive) {
        _minimumTimer = std::make_shared<SWTimer>(_simplePublicDescription + " minimum timer");
        // The recognizer owns the timer and the timer holds this handler, so a strong reference
        // here would keep both alive in a cycle.
        std::weak_ptr<KSFoyerHomeButtonShowPasscodeRecognizer> weakSelf =
            sharedFromThis<KSFoyerHomeButtonShowPasscodeRecognizer>();
        _minimumTimer->scheduleWithFireIntervalQueueHandler(kMinimumTime, DispatchQueue::main(), [weakSelf](SWTimer&) {
            if (const auto recognizer = weakSelf.lock()) {
                recognizer->_minimumTimerFired();
            }
        });
    }
}

// Three outcomes: no finger at the start gives Success; a finger that has already lifted gives
// Success; a finger still resting gives MinimumTimerPassed, because a match may yet come.
void KSFoyerHomeButtonShowPasscodeRecognizer::_minimumTimerFired() {
    _cancelMinimumTimer();
    // Only a recognizer still waiting on the timer may be moved on by it.
    if (_state != State::MinimumTimerActive) {
        return;
    }
    if (!_fingerWasOnInitially) {
        _reallySetStateForReason(State::Success,
                                 "MinimumTimerExpired - finger was not on at the time the home button press recognized");
    } else if (_fingerHasLifted) {
        _reallySetStateForReason(State::Success, "MinimumTimerExpired - was on initially and lifted during the minimum timer.");
    } else {
        _reallySetStateForReason(State::MinimumTimerPassed,
                                 "MinimumTimeToShowPasscodePassed - finger on initially but hasn't yet lifted");
    }
}

// Can be called repeatedly; the null pointer means that no timer is pending, which
// succinctDescriptionBuilder also reports.
void KSFoyerHomeButtonShowPasscodeRecognizer::_cancelMinimumTimer() {
    if (_minimumTimer) {
        _minimumTimer->cancel();
        _minimumTimer.reset();
    }
}

SWDescriptionBuilder KSFoyerHomeButtonShowPasscodeRecognizer::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSFoyerHomeButtonShowPasscodeRecognizerStateDescription(_state), "state");
    builder.appendBoolWithName(_minimumTimer != nullptr, "minimumTimerActive");
    builder.appendBoolWithName(_fingerWasOnInitially, "initialFingerOn?");
    builder.appendBoolWithName(_fingerHasLifted, "initialFingerOnHasLifted?");
    // The reason exists only for a finished recognizer, so it is left out until then.
    if (_isFinal()) {
        builder.appendStringWithName(_terminalStateReasoning, "finalStateReason");
    }
    return builder;
}
