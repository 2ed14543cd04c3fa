#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>
#include <string>
#include <vector>

class TKGestureRecognizer;
class TKResponder;

// The buttons a press comes from. The low numbers are the arrow, select, menu
// and play controls of a remote or a car's knob (7 is the car's back button);
// the hundreds are the device's own buttons.
enum class TKPressType : long {
    UpArrow = 0,
    DownArrow = 1,
    LeftArrow = 2,
    RightArrow = 3,
    Select = 4,
    Menu = 5,
    PlayPause = 6,
    Back = 7,
    HomeButton = 101,
    LockButton = 104,
    HomeButtonTouch = 105,
};

enum class TKPressPhase { Began = 0, Changed = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One press of a physical button, from down to up (or cancel). It goes to the
// responder that was first in the key window when it went down. Made by the
// event dispatcher (TKEventDispatcher); main-thread only.
class TKPress final : public Object {
public:
    explicit TKPress(TKPressType type);

    TKPressType type() const { return _type; }
    TKPressPhase phase() const { return _phase; }
    // Media time of the last change.
    TimeInterval timestamp() const { return _timestamp; }
    // The responder the press is delivered to; nullptr when there was none.
    std::shared_ptr<TKResponder> responder() const { return _responder.lock(); }

    // The recognizers that are given this press.
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestureRecognizers() const;

    // "<TKPress: 0x...; type = 101; phase = began>"
    std::string description() const override;

    // For the event dispatcher.
    void _setPhase(TKPressPhase phase);
    void _setResponder(const std::shared_ptr<TKResponder>& responder) { _responder = responder; }

    // For TKGestureRecognizer, which links itself while it tracks the press.
    void _addGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _removeGestureRecognizer(const TKGestureRecognizer* recognizer);

private:
    TKPressType _type;
    TKPressPhase _phase = TKPressPhase::Began;
    TimeInterval _timestamp;
    std::weak_ptr<TKResponder> _responder;
    // Weak: a recognizer holds the presses it tracks.
    ObserverList<TKGestureRecognizer> _gestureRecognizers;
};

const char* TKPressPhaseName(TKPressPhase phase);
