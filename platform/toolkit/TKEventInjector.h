#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTouch.h"

#include <map>
#include <memory>
#include <optional>

// Makes touches and presses as the device would, for tests and the control
// channel: fingers go down, move and go up on the main screen, buttons go down
// and up, and the events go through TKEventDispatcher. A finger is named by
// its index while it is down. Gestures that take time (swipe) move on the
// main run loop's clock, in every mode, so a test advances the clock to play
// them. Bad input (an unknown finger, a finger already down, a button already
// up) is refused with a log line. A singleton of the registry; main-thread only.
class TKEventInjector : public Object {
public:
    static std::shared_ptr<TKEventInjector> sharedInstance();
    static std::shared_ptr<TKEventInjector> sharedInstanceIfExists();

    // Fingers are numbered from 0 up to (not including) this.
    static constexpr long kMaximumFingers = 10;

    // A finger goes down at `point` (main screen coordinates): `finger` when
    // given, else the lowest one that is not down. Answers the finger, or
    // nothing when it was refused.
    std::optional<long> touchDown(const Point& point, std::optional<long> finger = std::nullopt,
                                  TKTouchType type = TKTouchType::Direct);
    // Each answers whether the finger was down.
    bool touchMove(long finger, const Point& point);
    bool touchUp(long finger);
    // Cancels every finger down (the device lost them, as when the screen goes off).
    void cancelAllTouches();
    // The touch of a finger that is down; nullptr otherwise.
    std::shared_ptr<TKTouch> touchForFinger(long finger) const;

    // A button goes down or up; answers whether that was a change.
    bool press(TKPressType type, bool down);

    // A finger goes down and up at `point`, at once.
    void tap(const Point& point);
    // A finger goes down at `from` now, moves in `steps` equal steps to `to`
    // over `duration` seconds of the clock, and goes up at `to` with the last
    // step. Answers the finger, or nothing when refused (no finger free,
    // fewer than one step, a negative duration). A finger cancelled on the
    // way stops the swipe.
    std::optional<long> swipe(const Point& from, const Point& to, TimeInterval duration, int steps);

private:
    std::optional<long> _freeFinger() const;

    std::map<long, std::shared_ptr<TKTouch>> _fingers;
    std::map<TKPressType, std::shared_ptr<TKPress>> _buttons;
};
