#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class TKGestureRecognizer;
class TKView;
class TKWindow;

enum class TKTouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// Direct: a finger on the screen; indirect: a touch that does not land where
// it points (a trackpad); stylus: a pen on the screen.
enum class TKTouchType { Direct = 0, Indirect = 1, Stylus = 2 };

// A touch that goes down within this time of the previous one going up, and
// this close to where that one went down, continues its taps (tapCount).
constexpr TimeInterval TKTouchMultipleTapInterval = 0.35;
constexpr double TKTouchMultipleTapDistance = 45;

// One finger (or pen) on a screen, from the moment it goes down until it goes
// up or is cancelled. The window and the view it went down in are fixed at
// touch-down; the location follows the finger. Made and moved by the event
// dispatcher (TKEventDispatcher); main-thread only.
class TKTouch final : public Object {
public:
    // Goes down at `screenLocation` (in the coordinates of the screen).
    TKTouch(const Point& screenLocation, TKTouchType type, unsigned long tapCount);

    TKTouchPhase phase() const { return _phase; }
    // Media time of the last change.
    TimeInterval timestamp() const { return _timestamp; }
    TKTouchType type() const { return _type; }
    // The number of quick taps this touch completes, itself included (1 for a lone touch).
    unsigned long tapCount() const { return _tapCount; }
    // What hit testing gave at touch-down; nullptr when no window took the
    // touch, or once the view or window has gone (the touch holds them
    // weakly, so a view may keep its touches without keeping itself).
    std::shared_ptr<TKWindow> window() const { return _window.lock(); }
    std::shared_ptr<TKView> view() const { return _view.lock(); }

    // Where the touch is, and was before its last move, in `view`'s bounds
    // space (nullptr: the touch's window).
    Point locationInView(const std::shared_ptr<TKView>& view) const;
    Point previousLocationInView(const std::shared_ptr<TKView>& view) const;

    // The recognizers that are given this touch, deepest view's first.
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestureRecognizers() const;

    // "<TKTouch: 0x...; phase = moved; tap count = 1; location = {10, 20}; view = <TKView: ...>>"
    std::string description() const override;

    // Between the screen's coordinates and `view`'s bounds space, for a view
    // in `window` or in any other window of the screen (nullptr view: the
    // window's own space; nullptr window too: the screen's).
    static Point _convertScreenPointToView(const Point& point, const std::shared_ptr<TKWindow>& window,
                                           const std::shared_ptr<TKView>& view);
    static Point _convertPointInViewToScreen(const Point& point, const std::shared_ptr<TKWindow>& window,
                                             const std::shared_ptr<TKView>& view);

    // For the event dispatcher.
    Point _screenLocation() const { return _location; }
    void _setWindowAndView(const std::shared_ptr<TKWindow>& window, const std::shared_ptr<TKView>& view);
    void _moveTo(const Point& screenLocation);
    void _setPhase(TKTouchPhase phase);

    // For TKGestureRecognizer, which links itself while it tracks the touch.
    void _addGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _removeGestureRecognizer(const TKGestureRecognizer* recognizer);

private:
    TKTouchPhase _phase = TKTouchPhase::Began;
    TimeInterval _timestamp;
    TKTouchType _type;
    unsigned long _tapCount;
    Point _location;
    Point _previousLocation;
    std::weak_ptr<TKWindow> _window;
    std::weak_ptr<TKView> _view;
    // Weak: a recognizer holds the touches it tracks.
    ObserverList<TKGestureRecognizer> _gestureRecognizers;
};

const char* TKTouchPhaseName(TKTouchPhase phase);
