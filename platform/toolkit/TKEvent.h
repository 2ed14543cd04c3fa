#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "toolkit/TKResponder.h"

#include <memory>
#include <string>

class TKGestureRecognizer;
class TKView;
class TKWindow;

enum class TKEventType { Touches = 0, Motion = 1, RemoteControl = 2, Presses = 3 };

// What is going on with one kind of input: for touches, every finger that is
// down; for presses, every button that is held. The application keeps one
// event of each kind (TKEventDispatcher) and updates it as input arrives, so
// an event passed along with one phase also lists the touches or presses that
// did not change. Main-thread only.
class TKEvent final : public Object {
public:
    explicit TKEvent(TKEventType type);

    TKEventType type() const { return _type; }
    // Media time of the last input.
    TimeInterval timestamp() const { return _timestamp; }

    // Empty for a presses event.
    const TKTouchSet& allTouches() const { return _touches; }
    // The touches that went down in `view` or in a view below it.
    TKTouchSet touchesForView(const std::shared_ptr<TKView>& view) const;
    TKTouchSet touchesForWindow(const std::shared_ptr<TKWindow>& window) const;
    // The touches `recognizer` tracks.
    TKTouchSet touchesForGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) const;
    // Empty for a touches event.
    const TKPressSet& allPresses() const { return _presses; }

    // "<TKEvent: 0x...; type = touches; touches = 2; presses = 0>"
    std::string description() const override;

    // For the event dispatcher.
    void _setTimestamp(TimeInterval timestamp) { _timestamp = timestamp; }
    void _addTouch(const std::shared_ptr<TKTouch>& touch);
    void _removeTouch(const std::shared_ptr<TKTouch>& touch);
    void _addPress(const std::shared_ptr<TKPress>& press);
    void _removePress(const std::shared_ptr<TKPress>& press);

private:
    TKEventType _type;
    TimeInterval _timestamp = 0;
    TKTouchSet _touches;
    TKPressSet _presses;
};
