#pragma once

#include "cover/KSHomeButtonShowPasscodeRecognizer.h"

#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class SWTimer;

// The states of a show-passcode decision; 3 and 4 are final.
enum class KSFoyerHomeButtonShowPasscodeRecognizerState : std::uint64_t {
    Initial = 0,
    MinimumTimerActive = 1,
    MinimumTimerPassed = 2,
    Success = 3,
    Failed = 4,
};
std::string KSFoyerHomeButtonShowPasscodeRecognizerStateDescription(KSFoyerHomeButtonShowPasscodeRecognizerState state);

// Decides, for one home-button press on a passcode-locked cover, whether the
// passcode page appears: only when the fingerprint sensor is not about to
// unlock. It waits at least 0.15 s; it ends in Success (show the passcode)
// when no finger was on the sensor, when the finger that was on lifts, or on
// a match failure or an event that requires the passcode; in Failed when the
// user is authenticated first. Main thread only.
class KSFoyerHomeButtonShowPasscodeRecognizer final : public Object,
                                                      public KSHomeButtonShowPasscodeRecognizer,
                                                      public SWDescriptionProviding {
public:
    using State = KSFoyerHomeButtonShowPasscodeRecognizerState;
    static constexpr double kMinimumTime = 0.15;

    // Starts the minimum timer; the owner sets the delegate afterwards.
    static std::shared_ptr<KSFoyerHomeButtonShowPasscodeRecognizer> withFingerOn(bool fingerOn);
    ~KSFoyerHomeButtonShowPasscodeRecognizer() override;

    void handleBiometricEvent(KSUIBiometricEvent event);
    void noteAuthenticated(bool authenticated);

    State state() const { return _state; }
    std::shared_ptr<KSHomeButtonShowPasscodeRecognizerDelegate> delegate() const override { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSHomeButtonShowPasscodeRecognizerDelegate>& delegate) override {
        _delegate = delegate;
    }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

    // Use withFingerOn.
    explicit KSFoyerHomeButtonShowPasscodeRecognizer(bool fingerOn);

private:
    bool _isFinal() const { return _state == State::Success || _state == State::Failed; }
    void _reallySetStateForReason(State state, const std::string& reason);
    void _switchedFromStateToState(State from, State to);
    void _minimumTimerFired();
    void _cancelMinimumTimer();

    std::string _simplePublicDescription;
    std::weak_ptr<KSHomeButtonShowPasscodeRecognizerDelegate> _delegate;
    State _state = State::Initial;
    bool _fingerWasOnInitially = false;
    bool _fingerHasLifted = false;
    std::shared_ptr<SWTimer> _minimumTimer;
    std::string _terminalStateReasoning;
};
