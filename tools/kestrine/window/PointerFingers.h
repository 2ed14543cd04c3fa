#pragma once

#include "graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class TKTouch;

// The desktop's pointer as fingers on one display, through the event server's
// touch screen (RWSTouchInjector), the way the control channel's touch and
// swipe put them there: a press puts a finger down, a drag moves it and a
// release lifts it, so a click is a tap, a drag a swipe and a press held a
// long press. A press that pinches puts a second finger down where the first
// is mirrored about the display's centre, and it mirrors every move, so the
// two close in or spread apart. Points are the display's, portrait. Main
// thread only.
class PointerFingers {
public:
    // `displayIdentifier` as the event server names the display's input
    // (empty for the main display); `displaySize` in points.
    PointerFingers(std::string displayIdentifier, const Size& displaySize);

    // Whether the pointer's fingers are down (none the device has cancelled).
    bool isDown() const;

    // Refused while the pointer's fingers are down, or when the event server
    // takes no finger there (it logs why).
    bool press(const Point& point, bool pinching);
    void moveTo(const Point& point);
    void release();

private:
    struct Finger {
        long number;
        // What the event server made of it: a number is taken again once its
        // finger is up, so a finger the device cancelled is known by its touch.
        std::shared_ptr<TKTouch> touch;
    };

    Point _mirrored(const Point& point) const;
    // Forgets the fingers when the device cancelled one of them.
    bool _fingersAreDown();

    std::string _displayIdentifier;
    Size _displaySize;
    // The first finger, then the mirrored one.
    std::vector<Finger> _fingers;
};
