/*
 * Plays fingers on the simulated touch screens by turning requests into touches of the toolkit's
 * event dispatcher. Each finger that is down is kept in _fingers under a number, with its touch
 * and display: touchDown takes a number, touchMove and touchPress use it, and touchUp or a
 * cancellation frees it. Tap, swipe and pinch are built from these same calls; swipe and pinch put
 * their fingers down at once and schedule the moves and the lift on the main queue. A refused
 * finger request is logged and reaches neither the dispatcher nor the history.
 */
#include "rearward/RWSTouchInjector.h"

#include "rearward/RWSHistory.h"
#include "rearward/RWSLogHID.h"
#include "rearward/RWSUserEventTimer.h"

#include "welkin/WKDisplayManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Value.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"

#include <cmath>
#include <utility>

struct RWSTouchInjector::Path {
    Point from;
    Point to;
};

namespace {

// Fraction 0 gives the start and 1 the end: from x = 100 to x = 300, a fraction of 0.25 gives 150.
Point pointAlong(const Point& from, const Point& to, double fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
}

// Refuses infinities and NaN only; a finite point beyond the screen's edges passes.
bool isFinitePoint(const Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

std::shared_ptr<RWSTouchInjector> RWSTouchInjector::sharedInstance() {
    return SharedInstance<RWSTouchInjector>::get([] { return std::make_shared<RWSTouchInjector>(); });
}

std::shared_ptr<RWSTouchInjector> RWSTouchInjector::sharedInstanceIfExists() {
    return SharedInstance<RWSTouchInjector>::ifExists();
}

std::optional<long> RWSTouchInjector::touchDown(const Point& point, const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const std::optional<TouchDisplay> display = _touchDisplay(displayIdentifier);
    // No message here, since _touchDisplay has already logged why.
    if (!display) {
        return std::nullopt;
    }
    if (!isFinitePoint(point)) {
        RWSLogHID().error("Refusing a touch at %@: not a point on the screen", point.description());
        return std::nullopt;
    }
    const std::optional<long> finger = _freeFinger();
    if (!finger) {
        RWSLogHID().error("Refusing a touch at %@: all %ld fingers are down", point.description(),
                          kMaximumFingers);
        return std::nullopt;
    }
    // The display is kept in the form _touchDisplay answers, without an identifier for the main
    // display; cancelTouchesOnDisplay and _recordTouch count on that.
    _fingers[*finger] = {
        TKEventDispatcher::sharedInstance()->touchDown(point, display->screen, TKTouchType::Direct),
        display->identifier};
    _recordTouch("touchDown", *finger, display->identifier, point);
    return finger;
}

bool RWSTouchInjector::touchMove(long finger, const Point& point) {
    KS_ASSERT_MAIN_THREAD();
    auto found = _fingers.find(finger);
    if (found == _fingers.end()) {
        RWSLogHID().error("Refusing to move finger %ld: it is not down", finger);
        return false;
    }
    if (!isFinitePoint(point)) {
        RWSLogHID().error("Refusing to move finger %ld to %@: not a point on the screen", finger,
                          point.description());
        return false;
    }
    // Copied out of the map, so that the touch and the display stay usable even if the entry is
    // erased while the dispatcher handles the move.
    const Finger moved = found->second;
    TKEventDispatcher::sharedInstance()->touchMove(moved.touch, point);
    _recordTouch("touchMove", finger, moved.displayIdentifier, point);
    return true;
}

bool RWSTouchInjector::touchPress(long finger, double force) {
    KS_ASSERT_MAIN_THREAD();
    auto found = _fingers.find(finger);
    if (found == _fingers.end()) {
        RWSLogHID().error("Refusing to press with finger %ld: it is not down", finger);
        return false;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(force >= 0 && force <= 1)) {
        RWSLogHID().error("Refusing to press with finger %ld at force %f: a force runs from 0 to 1", finger, force);
        return false;
    }
    const Finger pressing = found->second;
    TKEventDispatcher::sharedInstance()->touchPress(pressing.touch, force);
    _recordTouch("touchPress", finger, pressing.displayIdentifier, std::nullopt, force);
    return true;
}

bool RWSTouchInjector::touchUp(long finger) {
    KS_ASSERT_MAIN_THREAD();
    auto found = _fingers.find(finger);
    if (found == _fingers.end()) {
        RWSLogHID().error("Refusing to lift finger %ld: it is not down", finger);
        return false;
    }
    const Finger lifted = found->second;
    // The entry goes before the dispatcher hears of the lift, so during the delivery the finger
    // already counts as up and a second lift is refused. The copy above is needed because erasing
    // destroys the entry.
    _fingers.erase(found);
    TKEventDispatcher::sharedInstance()->touchUp(lifted.touch);
    _recordTouch("touchUp", finger, lifted.displayIdentifier, std::nullopt);
    return true;
}

std::shared_ptr<TKTouch> RWSTouchInjector::touchForFinger(long finger) const {
    KS_ASSERT_MAIN_THREAD();
    auto found = _fingers.find(finger);
    return found == _fingers.end() ? nullptr : found->second.touch;
}

// Down and up follow each other within this call. If the touch is refused, no lift is tried and
// the answer is false.
bool RWSTouchInjector::tap(const Point& point, const std::string& displayIdentifier) {
    const std::optional<long> finger = touchDown(point, displayIdentifier);
    return finger && touchUp(*finger);
}

bool RWSTouchInjector::swipe(const Point& from, const Point& to, TimeInterval duration, int steps,
                             const std::string& displayIdentifier, int fingers) {
    KS_ASSERT_MAIN_THREAD();
    // These checks come before any finger goes down, so a swipe refused by them leaves no touch
    // behind. The starting point is not checked here; touchDown refuses it if it is not finite.
    if (!_touchDisplay(displayIdentifier) || !_isValidGesture(duration, steps)) {
        return false;
    }
    if (!isFinitePoint(to)) {
        RWSLogHID().error("Refusing a swipe to %@: not a point on the screen", to.description());
        return false;
    }
    if (fingers < 1 || fingers > kMaximumFingers) {
        RWSLogHID().error("Refusing a swipe with %d fingers: 1 to %ld may touch", fingers, kMaximumFingers);
        return false;
    }
    std::vector<Path> paths;
    for (int finger = 0; finger < fingers; ++finger) {
        // Spreads the fingers side by side around the given point: three fingers lie at -1, 0 and
        // 1 times the spacing, two at -0.5 and 0.5, and a single one at the point itself. Dividing
        // by 2.0 keeps the halves.
        const double offset = (finger - (fingers - 1) / 2.0) * kFingerSpacing;
        paths.push_back({{from.x + offset, from.y}, {to.x + offset, to.y}});
    }
    return _play(paths, duration, steps, displayIdentifier);
}

bool RWSTouchInjector::pinch(const Point& center, double startDistance, double endDistance,
                             TimeInterval duration, int steps, const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    if (!_touchDisplay(displayIdentifier) || !_isValidGesture(duration, steps)) {
        return false;
    }
    // An infinite distance would pass the comparison with the minimum, so finiteness is tested
    // separately.
    if (!(startDistance >= kMinimumPinchDistance && endDistance >= kMinimumPinchDistance) ||
        !std::isfinite(startDistance) || !std::isfinite(endDistance)) {
        RWSLogHID().error("Refusing a pinch from %f to %f points apart: fingers stay at least %f apart",
                          startDistance, endDistance, kMinimumPinchDistance);
        return false;
    }
    // Each finger stays half the distance from the center, on a horizontal line. Around x = 200, a
    // pinch from 100 to 40 starts at 150 and 250 and ends at 180 and 220.
    const double startHalf = startDistance / 2;
    const double endHalf = endDistance / 2;
    return _play({{{center.x - startHalf, center.y}, {center.x - endHalf, center.y}},
                  {{center.x + startHalf, center.y}, {center.x + endHalf, center.y}}},
                 duration, steps, displayIdentifier);
}

void RWSTouchInjector::cancelTouchesOnDisplay(const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("cancelTouches", Value{{"display", displayIdentifier}});
    // The main display's fingers keep no identifier.
    const std::string& mainIdentifier = WKDisplayManager::sharedInstance()->mainDisplay()->identifier();
    const std::string kept = displayIdentifier == mainIdentifier ? std::string() : displayIdentifier;
    std::vector<std::shared_ptr<TKTouch>> cancelled;
    // The entries are erased first and the touches cancelled only afterwards, so the map is not
    // being walked while the dispatcher works, and the fingers already count as up by then.
    std::erase_if(_fingers, [&](const auto& entry) {
        if (entry.second.displayIdentifier != kept) {
            return false;
        }
        cancelled.push_back(entry.second.touch);
        return true;
    });
    for (const std::shared_ptr<TKTouch>& touch : cancelled) {
        TKEventDispatcher::sharedInstance()->touchCancel(touch);
    }
}

void RWSTouchInjector::cancelAllTouches() {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("cancelAllTouches");
    // Empties the map before the first cancellation. The loop walks its own copy, which nothing
    // done during a cancellation can change.
    const std::map<long, Finger> cancelled = std::exchange(_fingers, {});
    for (const auto& [finger, down] : cancelled) {
        TKEventDispatcher::sharedInstance()->touchCancel(down.touch);
    }
}

// Finds the screen for an identifier, with the main display as the default. The car display is
// looked up on each call, so new touches on it are refused once it is disconnected.
std::optional<RWSTouchInjector::TouchDisplay>
RWSTouchInjector::_touchDisplay(const std::string& displayIdentifier) const {
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    if (displayIdentifier.empty() || displayIdentifier == displays->mainDisplay()->identifier()) {
        return TouchDisplay{{}, TKScreen::mainScreen()};
    }
    const std::shared_ptr<WKSDisplay> car = displays->carDisplay();
    if (car && car->identifier() == displayIdentifier) {
        return TouchDisplay{displayIdentifier, displays->screenForDisplay(car)};
    }
    RWSLogHID().error("Refusing touches on display %@: only the main display and a connected car display "
                      "have touch screens",
                      displayIdentifier);
    return std::nullopt;
}

// Answers the lowest free number: with fingers 0 and 2 down the next one is 1. Numbers are
// therefore reused, and a number alone does not identify a touch over time.
std::optional<long> RWSTouchInjector::_freeFinger() const {
    for (long finger = 0; finger < kMaximumFingers; ++finger) {
        if (!_fingers.contains(finger)) {
            return finger;
        }
    }
    return std::nullopt;
}

bool RWSTouchInjector::_isValidGesture(TimeInterval duration, int steps) const {
    // A duration of 0 is allowed; the steps are then all queued without delay.
    if (steps < 1 || !std::isfinite(duration) || duration < 0) {
        RWSLogHID().error(
            "Refusing a gesture in %d steps over %f s: it takes at least one step and no negative time",
            steps, duration);
        return false;
    }
    return true;
}

// Puts every finger down now and schedules the rest, so true means that the gesture has begun, not
// that it has finished.
bool RWSTouchInjector::_play(const std::vector<Path>& paths, TimeInterval duration, int steps,
                             const std::string& displayIdentifier) {
    struct PlayedFinger {
        long finger;
        // Held weakly, so that steps still waiting do not keep alive a touch that has ended.
        std::weak_ptr<TKTouch> touch;
        Path path;
    };
    std::vector<PlayedFinger> fingers;
    for (const Path& path : paths) {
        const std::optional<long> finger = touchDown(path.from, displayIdentifier);
        if (!finger) {
            // If a later finger is refused, for instance when a pinch finds only one number free,
            // those already down are lifted again so that none is left on the screen.
            for (const PlayedFinger& down : fingers) {
                touchUp(down.finger);
            }
            return false;
        }
        fingers.push_back({*finger, touchForFinger(*finger), path});
    }
    const std::weak_ptr<RWSTouchInjector> weakSelf = sharedFromThis<RWSTouchInjector>();
    for (int step = 1; step <= steps; ++step) {
        // Every step is timed from the start of the gesture and not from the step before: four
        // steps over 2 s run at 0.5, 1, 1.5 and 2 s, with fractions 0.25, 0.5, 0.75 and 1. The
        // last fraction is exactly 1, which brings each finger to the end of its path.
        const double fraction = static_cast<double>(step) / steps;
        const bool last = step == steps;
        // Each block has its own copy of the fingers and only a weak hold on the injector, so the
        // remaining steps do nothing once it is gone.
        DispatchQueue::main()->after(duration * fraction, [weakSelf, fingers, fraction, last] {
            std::shared_ptr<RWSTouchInjector> self = weakSelf.lock();
            if (!self) {
                return;
            }
            // A finger that went up or was cancelled meanwhile has ended its part.
            std::vector<long> active;
            for (const PlayedFinger& finger : fingers) {
                const std::shared_ptr<TKTouch> expected = finger.touch.lock();
                // The touch is compared as well as the number, because the number may have passed
                // to a new touch in the meantime, which this gesture must not move or lift.
                if (expected && self->touchForFinger(finger.finger) == expected) {
                    active.push_back(finger.finger);
                    self->touchMove(finger.finger, pointAlong(finger.path.from, finger.path.to, fraction));
                }
            }
            // Every finger has made its last move before any goes up.
            if (last) {
                for (long finger : active) {
                    self->touchUp(finger);
                }
            }
        });
    }
    return true;
}

void RWSTouchInjector::_recordTouch(const char* request, long finger, const std::string& displayIdentifier,
                                    const std::optional<Point>& point, const std::optional<double>& force) {
    // Only what the request has is recorded: a lift has no point, a press has a force but no
    // point, and an entry without a display belongs to the main display.
    Value arguments{{"finger", finger}};
    if (point) {
        arguments.set("x", point->x);
        arguments.set("y", point->y);
    }
    if (force) {
        arguments.set("force", *force);
    }
    if (!displayIdentifier.empty()) {
        arguments.set("display", displayIdentifier);
    }
    RWSHistory::sharedInstance()->record(request, std::move(arguments));
    // Down, move, press and lift all come through here and so count as user events; the
    // cancellations record themselves and do not.
    RWSUserEventTimer::sharedInstance()->noteUserEvent();
}

// A plain function over the shared injector, which is made here if there is none yet.
void RWSHIDServicesCancelTouchesOnDisplay(const std::string& displayIdentifier) {
    RWSTouchInjector::sharedInstance()->cancelTouchesOnDisplay(displayIdentifier);
}

void RWSHIDServicesCancelAllTouches() {
    RWSTouchInjector::sharedInstance()->cancelAllTouches();
}
