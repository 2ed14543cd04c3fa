/*
 * Turns touches and button presses requested by number or type into calls on the shared
 * TKEventDispatcher, for the main screen. Two maps hold the state: `_fingers` ties a finger number
 * to its touch, and `_buttons` ties a press type to its press, from down until up. Requests that
 * don't fit that state, or whose coordinates aren't finite, are logged and refused before anything
 * reaches the dispatcher. Taps and swipes are built from the same down, move and up calls, a swipe
 * spreading its moves over timers on the main run loop.
 */
#include "toolkit/TKEventInjector.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKEventDispatcher.h"

#include <cmath>

namespace {

Logger& injectorLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "EventInjector");
    return logger;
}

} // namespace

std::shared_ptr<TKEventInjector> TKEventInjector::sharedInstance() {
    return SharedInstance<TKEventInjector>::get([] { return std::make_shared<TKEventInjector>(); });
}

std::shared_ptr<TKEventInjector> TKEventInjector::sharedInstanceIfExists() {
    return SharedInstance<TKEventInjector>::ifExists();
}

// Answers the finger number that later moves and lifts must name, or nullopt when refused. Without
// a number from the caller, the lowest free one is taken.
std::optional<long> TKEventInjector::touchDown(const Point& point, std::optional<long> finger,
                                               TKTouchType type) {
    KS_ASSERT_MAIN_THREAD();
    if (!finger) {
        finger = _freeFinger();
        if (!finger) {
            injectorLog().error("Refusing a touch at %@: all %ld fingers are down", point.description(),
                                kMaximumFingers);
            return std::nullopt;
        }
    }
    if (*finger < 0 || *finger >= kMaximumFingers) {
        injectorLog().error("Refusing a touch with finger %ld: fingers are 0 to %ld", *finger,
                            kMaximumFingers - 1);
        return std::nullopt;
    }
    if (_fingers.contains(*finger)) {
        injectorLog().error("Refusing a touch with finger %ld: it is already down", *finger);
        return std::nullopt;
    }
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        injectorLog().error("Refusing a touch at %@: not a point on the screen", point.description());
        return std::nullopt;
    }
    // Every refusal comes before this point, so a refused touch leaves `_fingers` as it was. The
    // null screen means the main one.
    _fingers[*finger] = TKEventDispatcher::sharedInstance()->touchDown(point, nullptr, type);
    return finger;
}

// True means the finger is held here and the move was handed on; the dispatcher itself ignores a
// touch that is already up.
bool TKEventInjector::touchMove(long finger, const Point& point) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<TKTouch> touch = touchForFinger(finger);
    if (!touch) {
        injectorLog().error("Refusing to move finger %ld: it is not down", finger);
        return false;
    }
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        injectorLog().error("Refusing to move finger %ld to %@: not a point on the screen", finger,
                            point.description());
        return false;
    }
    TKEventDispatcher::sharedInstance()->touchMove(touch, point);
    return true;
}

bool TKEventInjector::touchUp(long finger) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<TKTouch> touch = touchForFinger(finger);
    if (!touch) {
        injectorLog().error("Refusing to lift finger %ld: it is not down", finger);
        return false;
    }
    // The number is freed before delivery, so application code run by touchUp can already put this
    // finger down again. The local `touch` keeps the object alive meanwhile.
    _fingers.erase(finger);
    TKEventDispatcher::sharedInstance()->touchUp(touch);
    return true;
}

void TKEventInjector::cancelAllTouches() {
    KS_ASSERT_MAIN_THREAD();
    // Walking a local map keeps the loop valid if a cancelled touch's handlers put fingers down or
    // lift them. The clear is needed because a moved-from map has no guaranteed content.
    const auto fingers = std::move(_fingers);
    _fingers.clear();
    for (const auto& [finger, touch] : fingers) {
        TKEventDispatcher::sharedInstance()->touchCancel(touch);
    }
}

// Numbers out of range are never stored, so they answer nullptr like any finger that is up.
std::shared_ptr<TKTouch> TKEventInjector::touchForFinger(long finger) const {
    auto found = _fingers.find(finger);
    return found == _fingers.end() ? nullptr : found->second;
}

bool TKEventInjector::press(TKPressType type, bool down) {
    KS_ASSERT_MAIN_THREAD();
    auto held = _buttons.find(type);
    // Refuses both mismatches: down while the type is held, and up while it isn't.
    if (down == (held != _buttons.end())) {
        injectorLog().error("Refusing a press %s of button %ld: it is already %s", down ? "down" : "up",
                            static_cast<long>(type), down ? "down" : "up");
        return false;
    }
    if (down) {
        _buttons[type] = TKEventDispatcher::sharedInstance()->pressDown(type);
    } else {
        // Copied first, since erasing invalidates `held`.
        const std::shared_ptr<TKPress> press = held->second;
        _buttons.erase(held);
        TKEventDispatcher::sharedInstance()->pressUp(press);
    }
    return true;
}

void TKEventInjector::tap(const Point& point) {
    if (std::optional<long> finger = touchDown(point)) {
        touchUp(*finger);
    }
}

// Returns once the finger is down; the moves follow later. From (0, 0) to (100, 0) in 0.4 s and 4
// steps, x becomes 25, 50, 75 and 100 at 0.1, 0.2, 0.3 and 0.4 s, and the last step also lifts the
// finger.
std::optional<long> TKEventInjector::swipe(const Point& from, const Point& to, TimeInterval duration,
                                           int steps) {
    KS_ASSERT_MAIN_THREAD();
    // Written as a negation so that NaN fails too; a duration of zero passes.
    if (steps < 1 || !(duration >= 0) || !std::isfinite(duration)) {
        injectorLog().error("Refusing a swipe in %d steps over %f s", steps, duration);
        return std::nullopt;
    }
    if (!std::isfinite(to.x) || !std::isfinite(to.y)) {
        injectorLog().error("Refusing a swipe to %@: not a point on the screen", to.description());
        return std::nullopt;
    }
    const std::optional<long> finger = touchDown(from);
    if (!finger) {
        return std::nullopt;
    }
    // Finger numbers are reused, so each timer compares the touch as well, and won't drag a newer
    // touch that got the same number. Weak references keep pending timers from prolonging the life
    // of the touch or the injector.
    const std::weak_ptr<TKTouch> touch = touchForFinger(*finger);
    const auto weakSelf = std::weak_ptr<TKEventInjector>(sharedFromThis<TKEventInjector>());
    for (int step = 1; step <= steps; ++step) {
        const double fraction = static_cast<double>(step) / steps;
        const Point point{from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
        const bool last = step == steps;
        auto timer = RunLoopTimer::withTimeInterval(duration * fraction, false, [=](RunLoopTimer&) {
            std::shared_ptr<TKEventInjector> self = weakSelf.lock();
            std::shared_ptr<TKTouch> expected = touch.lock();
            // The finger went up or was cancelled in the meantime.
            if (!self || !expected || self->touchForFinger(*finger) != expected) {
                return;
            }
            self->touchMove(*finger, point);
            if (last) {
                self->touchUp(*finger);
            }
        });
        RunLoop::main().addTimerForMode(timer, RunLoopMode::Common);
    }
    return finger;
}

// With fingers 0 and 2 down, this answers 1.
std::optional<long> TKEventInjector::_freeFinger() const {
    for (long finger = 0; finger < kMaximumFingers; ++finger) {
        if (!_fingers.contains(finger)) {
            return finger;
        }
    }
    return std::nullopt;
}
