#pragma once

#include "lock/KSTesselUnlockTrigger.h"

#include "foundation/Date.h"

#include <memory>

class SWTimer;

// With lift to wake off: pressing the home button and keeping the finger on
// the sensor for the slow-press duration opens the device (a match that came
// early first only authenticates, then the trigger fires); lifting the
// finger sooner only authenticates. A match after the timer ran out, with the
// finger kept since the press, opens at once.
class KSHomeButtonPressSpeedTesselUnlockTrigger final : public KSTesselUnlockTrigger {
public:
    // The slow-press duration from the lock-screen fingerprint settings, read once.
    KSHomeButtonPressSpeedTesselUnlockTrigger();
    ~KSHomeButtonPressSpeedTesselUnlockTrigger() override;

    TimeInterval slowPressDuration() const { return _slowPressDuration; }
    void setSlowPressDuration(TimeInterval duration) { _slowPressDuration = duration; }
    bool isPrimed() const { return _primed; }
    bool _isTimerRunning() const { return _slowPressTimer != nullptr; }

    bool bioUnlock() override;
    void screenOff() override;
    void menuButtonDown() override;
    void fingerOff() override;

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    void _timerFired();
    void _cancelTimer();

    std::shared_ptr<SWTimer> _slowPressTimer;
    bool _bioUnlockOccurredWhileTimerWasRunning = false;
    bool _primed = false;
    TimeInterval _slowPressDuration = 0;
};
