#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The simulated event server's touch screen: fingers go down, move and go up
// at points of a display, and the toolkit gets them through its injector
// (TKEventInjector). Each touch is recorded in the history (RWSHistory) and
// counts as a user event (RWSUserEventTimer). Gestures that take time (swipe,
// pinch) play on the main run loop, in every mode, so a test advances the
// clock to play them; a finger cancelled on the way ends its gesture.
//
// Only the main display has a screen in the toolkit, so a display identifier
// other than empty (the main display) or the main display's own is refused.
// Bad input is refused with a log line. A singleton of the registry; main
// thread only.
class RWSTouchInjector final : public Object {
public:
    static constexpr double kMinimumPinchDistance = 1;

    static std::shared_ptr<RWSTouchInjector> sharedInstance();
    static std::shared_ptr<RWSTouchInjector> sharedInstanceIfExists();

    RWSTouchInjector() = default;

    // A finger goes down; answers it, or nothing when refused.
    std::optional<long> touchDown(const Point& point, const std::string& displayIdentifier = {});
    bool touchMove(long finger, const Point& point);
    bool touchUp(long finger);

    // A finger goes down and up at once.
    bool tap(const Point& point, const std::string& displayIdentifier = {});
    // A finger goes down at `from` now, moves in `steps` equal steps to `to`
    // over `duration` seconds and goes up with the last step.
    bool swipe(const Point& from, const Point& to, TimeInterval duration, int steps,
               const std::string& displayIdentifier = {});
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

    bool _isTouchDisplay(const std::string& displayIdentifier) const;
    bool _isValidGesture(TimeInterval duration, int steps) const;
    bool _play(const std::vector<Path>& paths, TimeInterval duration, int steps);
    // Records a finger's change and feeds the idle timer.
    void _recordTouch(const char* request, Value arguments);
};

void RWSHIDServicesCancelTouchesOnDisplay(const std::string& displayIdentifier);
void RWSHIDServicesCancelAllTouches();
