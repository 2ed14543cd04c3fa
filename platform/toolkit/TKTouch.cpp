/*
 * Keeps a touch's position in screen coordinates and converts it only when asked, so one stored
 * point serves whichever view wants it. _moveTo() and _setPhase() change the state and stamp it
 * with the media time. locationInView() and previousLocationInView() send their stored points
 * through the same conversion, which goes by way of the touch's window while there is one. Window
 * and view stay empty until _setWindowAndView() is called.
 */
#include "toolkit/TKTouch.h"

#include "foundation/Clock.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>

// Both locations start equal, so a touch that has not moved yet shows no displacement.
TKTouch::TKTouch(const Point& screenLocation, TKTouchType type, unsigned long tapCount)
    : _timestamp(Clock::current().mediaTime()), _type(type), _tapCount(tapCount), _location(screenLocation),
      _previousLocation(screenLocation) {}

Point TKTouch::locationInView(const std::shared_ptr<TKView>& view) const {
    return _convertScreenPointToView(_location, window(), view);
}

Point TKTouch::previousLocationInView(const std::shared_ptr<TKView>& view) const {
    return _convertScreenPointToView(_previousLocation, window(), view);
}

std::vector<std::shared_ptr<TKGestureRecognizer>> TKTouch::gestureRecognizers() const {
    std::vector<std::shared_ptr<TKGestureRecognizer>> recognizers;
    // The list holds recognizers weakly; the result holds them strongly, so it stays usable if one
    // leaves the touch meanwhile.
    _gestureRecognizers.enumerate([&](TKGestureRecognizer& recognizer) {
        recognizers.push_back(recognizer.sharedFromThis<TKGestureRecognizer>());
    });
    return recognizers;
}

std::string TKTouch::description() const {
    const std::shared_ptr<TKView> view = this->view();
    return fmt::format("<TKTouch: {}; phase = {}; tap count = {}; location = {}; view = {}>",
                       static_cast<const void*>(this), TKTouchPhaseName(_phase), _tapCount,
                       _location.description(), view ? view->description() : "(null)");
}

Point TKTouch::_convertScreenPointToView(const Point& point, const std::shared_ptr<TKWindow>& window,
                                         const std::shared_ptr<TKView>& view) {
    if (!window) {
        // Without a window, nullptr takes its place as the space the point comes from.
        return view ? view->convertPointFromView(point, nullptr) : point;
    }
    const Point inWindow = window->convertPointFromScreen(point);
    return view ? view->convertPointFromView(inWindow, window) : inWindow;
}

// Runs the steps of _convertScreenPointToView() backwards: view to window, then window to screen.
Point TKTouch::_convertPointInViewToScreen(const Point& point, const std::shared_ptr<TKWindow>& window,
                                           const std::shared_ptr<TKView>& view) {
    if (!window) {
        return view ? view->convertPointToView(point, nullptr) : point;
    }
    const Point inWindow = view ? view->convertPointToView(point, window) : point;
    return window->convertPointToScreen(inWindow);
}

void TKTouch::_setWindowAndView(const std::shared_ptr<TKWindow>& window,
                                const std::shared_ptr<TKView>& view) {
    _window = window;
    _view = view;
}

void TKTouch::_moveTo(const Point& screenLocation) {
    // Has to come before _location is overwritten: a move from {10, 20} to {13, 24} leaves {10,
    // 20} here.
    _previousLocation = _location;
    _location = screenLocation;
    _timestamp = Clock::current().mediaTime();
}

void TKTouch::_setPhase(TKTouchPhase phase) {
    // Leaves both locations alone, so a touch that ends still reports the displacement of its last
    // move.
    _phase = phase;
    _timestamp = Clock::current().mediaTime();
}

void TKTouch::_addGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    _gestureRecognizers.add(recognizer);
}

void TKTouch::_removeGestureRecognizer(const TKGestureRecognizer* recognizer) {
    _gestureRecognizers.remove(recognizer);
}

const char* TKTouchPhaseName(TKTouchPhase phase) {
    switch (phase) {
    case TKTouchPhase::Began:
        return "began";
    case TKTouchPhase::Moved:
        return "moved";
    case TKTouchPhase::Stationary:
        return "stationary";
    case TKTouchPhase::Ended:
        return "ended";
    case TKTouchPhase::Cancelled:
        return "cancelled";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}
