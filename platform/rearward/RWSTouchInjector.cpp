#include "rearward/RWSTouchInjector.h"

#include "rearward/RWSHistory.h"
#include "rearward/RWSLogHID.h"
#include "rearward/RWSUserEventTimer.h"

#include "welkin/WKDisplayManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKTouch.h"

#include <cmath>
#include <utility>

struct RWSTouchInjector::Path {
    Point from;
    Point to;
};

namespace {

Point pointAlong(const Point& from, const Point& to, double fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
}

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
    if (!_isTouchDisplay(displayIdentifier)) {
        return std::nullopt;
    }
    const std::optional<long> finger = TKEventInjector::sharedInstance()->touchDown(point);
    if (finger) {
        _recordTouch("touchDown", Value{{"finger", *finger}, {"x", point.x}, {"y", point.y}});
    }
    return finger;
}

bool RWSTouchInjector::touchMove(long finger, const Point& point) {
    KS_ASSERT_MAIN_THREAD();
    if (!TKEventInjector::sharedInstance()->touchMove(finger, point)) {
        return false;
    }
    _recordTouch("touchMove", Value{{"finger", finger}, {"x", point.x}, {"y", point.y}});
    return true;
}

bool RWSTouchInjector::touchUp(long finger) {
    KS_ASSERT_MAIN_THREAD();
    if (!TKEventInjector::sharedInstance()->touchUp(finger)) {
        return false;
    }
    _recordTouch("touchUp", Value{{"finger", finger}});
    return true;
}

bool RWSTouchInjector::tap(const Point& point, const std::string& displayIdentifier) {
    const std::optional<long> finger = touchDown(point, displayIdentifier);
    return finger && touchUp(*finger);
}

bool RWSTouchInjector::swipe(const Point& from, const Point& to, TimeInterval duration, int steps,
                             const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    if (!_isTouchDisplay(displayIdentifier) || !_isValidGesture(duration, steps)) {
        return false;
    }
    if (!isFinitePoint(to)) {
        RWSLogHID().error("Refusing a swipe to %@: not a point on the screen", to.description());
        return false;
    }
    return _play({{from, to}}, duration, steps);
}

bool RWSTouchInjector::pinch(const Point& center, double startDistance, double endDistance,
                             TimeInterval duration, int steps, const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    if (!_isTouchDisplay(displayIdentifier) || !_isValidGesture(duration, steps)) {
        return false;
    }
    if (!(startDistance >= kMinimumPinchDistance && endDistance >= kMinimumPinchDistance) ||
        !std::isfinite(startDistance) || !std::isfinite(endDistance)) {
        RWSLogHID().error("Refusing a pinch from %f to %f points apart: fingers stay at least %f apart",
                          startDistance, endDistance, kMinimumPinchDistance);
        return false;
    }
    const double startHalf = startDistance / 2;
    const double endHalf = endDistance / 2;
    return _play({{{center.x - startHalf, center.y}, {center.x - endHalf, center.y}},
                  {{center.x + startHalf, center.y}, {center.x + endHalf, center.y}}},
                 duration, steps);
}

void RWSTouchInjector::cancelTouchesOnDisplay(const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("cancelTouches", Value{{"display", displayIdentifier}});
    // Every finger is on the main display: the only one with a screen.
    if (_isTouchDisplay(displayIdentifier)) {
        TKEventInjector::sharedInstance()->cancelAllTouches();
    }
}

void RWSTouchInjector::cancelAllTouches() {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("cancelAllTouches");
    TKEventInjector::sharedInstance()->cancelAllTouches();
}

bool RWSTouchInjector::_isTouchDisplay(const std::string& displayIdentifier) const {
    if (displayIdentifier.empty() ||
        displayIdentifier == WKDisplayManager::sharedInstance()->mainDisplay()->identifier()) {
        return true;
    }
    RWSLogHID().error("Refusing touches on display %@: only the main display has a touch screen",
                      displayIdentifier);
    return false;
}

bool RWSTouchInjector::_isValidGesture(TimeInterval duration, int steps) const {
    if (steps < 1 || !std::isfinite(duration) || duration < 0) {
        RWSLogHID().error(
            "Refusing a gesture in %d steps over %f s: it takes at least one step and no negative time",
            steps, duration);
        return false;
    }
    return true;
}

bool RWSTouchInjector::_play(const std::vector<Path>& paths, TimeInterval duration, int steps) {
    const std::shared_ptr<TKEventInjector> injector = TKEventInjector::sharedInstance();
    struct Finger {
        long finger;
        std::weak_ptr<TKTouch> touch;
        Path path;
    };
    std::vector<Finger> fingers;
    for (const Path& path : paths) {
        const std::optional<long> finger = touchDown(path.from);
        if (!finger) {
            for (const Finger& down : fingers) {
                touchUp(down.finger);
            }
            return false;
        }
        fingers.push_back({*finger, injector->touchForFinger(*finger), path});
    }
    const std::weak_ptr<RWSTouchInjector> weakSelf = sharedFromThis<RWSTouchInjector>();
    for (int step = 1; step <= steps; ++step) {
        const double fraction = static_cast<double>(step) / steps;
        const bool last = step == steps;
        DispatchQueue::main()->after(duration * fraction, [weakSelf, fingers, fraction, last] {
            std::shared_ptr<RWSTouchInjector> self = weakSelf.lock();
            if (!self) {
                return;
            }
            // A finger that went up or was cancelled meanwhile has ended its part.
            std::vector<long> active;
            for (const Finger& finger : fingers) {
                const std::shared_ptr<TKTouch> expected = finger.touch.lock();
                if (expected &&
                    TKEventInjector::sharedInstance()->touchForFinger(finger.finger) == expected) {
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

void RWSTouchInjector::_recordTouch(const char* request, Value arguments) {
    RWSHistory::sharedInstance()->record(request, std::move(arguments));
    RWSUserEventTimer::sharedInstance()->noteUserEvent();
}

void RWSHIDServicesCancelTouchesOnDisplay(const std::string& displayIdentifier) {
    RWSTouchInjector::sharedInstance()->cancelTouchesOnDisplay(displayIdentifier);
}

void RWSHIDServicesCancelAllTouches() {
    RWSTouchInjector::sharedInstance()->cancelAllTouches();
}
