/*
 * Turns the pointer's presses, drags and releases into touches on the shared RWSTouchInjector. A
 * press keeps each finger's number together with the touch the injector then held for it. Press,
 * moveTo and release first compare the two again, so a number that has since passed to another
 * finger is neither moved nor lifted. A move with no press before it does nothing.
 */
#include "window/PointerFingers.h"

#include "rearward/RWSTouchInjector.h"

#include <algorithm>
#include <optional>

PointerFingers::PointerFingers(std::string displayIdentifier, const Size& displaySize)
    : _displayIdentifier(std::move(displayIdentifier)), _displaySize(displaySize) {}

bool PointerFingers::isDown() const {
    std::shared_ptr<RWSTouchInjector> injector = RWSTouchInjector::sharedInstance();
    return !_fingers.empty() && std::all_of(_fingers.begin(), _fingers.end(), [&](const Finger& finger) {
        return injector->touchForFinger(finger.number) == finger.touch;
    });
}

bool PointerFingers::press(const Point& point, bool pinching) {
    if (_fingersAreDown()) {
        return false;
    }
    std::shared_ptr<RWSTouchInjector> injector = RWSTouchInjector::sharedInstance();
    for (const Point& place : pinching ? std::vector{point, _mirrored(point)} : std::vector{point}) {
        const std::optional<long> number = injector->touchDown(place, _displayIdentifier);
        // When a pinch's second finger is refused, release lifts the first, which is already in
        // the list.
        if (!number) {
            release();
            return false;
        }
        _fingers.push_back({*number, injector->touchForFinger(*number)});
    }
    return true;
}

void PointerFingers::moveTo(const Point& point) {
    if (!_fingersAreDown()) {
        return;
    }
    std::shared_ptr<RWSTouchInjector> injector = RWSTouchInjector::sharedInstance();
    injector->touchMove(_fingers.front().number, point);
    if (_fingers.size() > 1) {
        injector->touchMove(_fingers.back().number, _mirrored(point));
    }
}

void PointerFingers::release() {
    if (_fingersAreDown()) {
        std::shared_ptr<RWSTouchInjector> injector = RWSTouchInjector::sharedInstance();
        for (const Finger& finger : _fingers) {
            injector->touchUp(finger.number);
        }
    }
    _fingers.clear();
}

// Each coordinate is subtracted from the display's size: on a display of 320 by 480, (100, 100)
// gives (220, 380).
Point PointerFingers::_mirrored(const Point& point) const {
    return {_displaySize.width - point.x, _displaySize.height - point.y};
}

bool PointerFingers::_fingersAreDown() {
    if (!isDown()) {
        _fingers.clear();
    }
    return !_fingers.empty();
}
