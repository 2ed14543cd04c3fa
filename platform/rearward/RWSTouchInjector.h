#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKScreen;
class TKTouch;

// The simulated event server's touch screens: fingers go down, move and go up
// at points of a display, in its portrait space, and the toolkit gets them
// (TKEventDispatcher) on that display's screen. The displays with a touch
// screen are the main display (an empty identifier, or its own) and a
// connected car display (WKDisplayManager); any other identifier is refused.
//
// Fingers are numbered across the displays: a finger going down takes the
// lowest number not down. Each touch is recorded in the history (RWSHistory;
// a car display's with its identifier) and counts as a user event
// (RWSUserEventTimer). Gestures that take time (swipe, pinch) play on the
// main run loop, in every mode, so a test advances the clock to play them; a
// finger cancelled on the way ends its gesture.
//
// Bad input is refused with a log line. A singleton of the registry; main
// thread only.
class RWSTouchInjector final : public Object {
public:
    static constexpr double kMinimumPinchDistance = 1;
    // Fingers are numbered from 0 up to (not including) this.
    static constexpr long kMaximumFingers = 10;
    static constexpr double kFingerSpacing = 100;

    static std::shared_ptr<RWSTouchInjector> sharedInstance();
    static std::shared_ptr<RWSTouchInjector> sharedInstanceIfExists();

    RWSTouchInjector() = default;

    // A finger goes down; answers it, or nothing when refused.
    std::optional<long> touchDown(const Point& point, const std::string& displayIdentifier = {});
    bool touchMove(long finger, const Point& point);
    bool touchUp(long finger);
    // A finger that is down presses with `force`, from 0 (resting) to 1 (as
    // hard as the screen reads); anything outside that is refused.
    bool touchPress(long finger, double force);
    // The toolkit's touch of a finger that is down; nullptr otherwise.
    std::shared_ptr<TKTouch> touchForFinger(long finger) const;

    // A finger goes down and up at once.
    bool tap(const Point& point, const std::string& displayIdentifier = {});
    // A finger goes down at `from` now, moves in `steps` equal steps to `to`
    // over `duration` seconds and goes up with the last step. With more than
    // one finger they go down in a horizontal row kFingerSpacing apart,
    // centred on `from`, and all move alike; more than kMaximumFingers are refused.
    bool swipe(const Point& from, const Point& to, TimeInterval duration, int steps,
               const std::string& displayIdentifier = {}, int fingers = 1);
    // Two fingers go down on a horizontal line through `center`,
    // `startDistance` apart, and move in `steps` equal steps until they are
    // `endDistance` apart, over `duration` seconds; both go up with the last
    // step. Distances below kMinimumPinchDistance are refused.
    bool pinch(const Point& center, double startDistance, double endDistance, TimeInterval duration,
               int steps, const std::string& displayIdentifier = {});

    // The display's fingers are cancelled (the device lost them).
    void cancelTouchesOnDisplay(const std::string& displayIdentifier);
    void cancelAllTouches();

private:
    struct Path;
    struct Finger {
        std::shared_ptr<TKTouch> touch;
        // Empty for the main display.
        std::string displayIdentifier;
    };

    // A display fingers go down on: the identifier they keep, and its screen.
    struct TouchDisplay {
        std::string identifier;
        std::shared_ptr<TKScreen> screen;
    };

    // Nothing (logged) for a display without a touch screen.
    std::optional<TouchDisplay> _touchDisplay(const std::string& displayIdentifier) const;
    std::optional<long> _freeFinger() const;
    bool _isValidGesture(TimeInterval duration, int steps) const;
    bool _play(const std::vector<Path>& paths, TimeInterval duration, int steps,
               const std::string& displayIdentifier);
    // Records a finger's change and feeds the idle timer.
    void _recordTouch(const char* request, long finger, const std::string& displayIdentifier,
                      const std::optional<Point>& point, const std::optional<double>& force = std::nullopt);

    std::map<long, Finger> _fingers;
};

void RWSHIDServicesCancelTouchesOnDisplay(const std::string& displayIdentifier);
void RWSHIDServicesCancelAllTouches();
