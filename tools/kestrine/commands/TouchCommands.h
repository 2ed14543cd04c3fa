#pragma once

#include "ControlCommandTable.h"

#include "foundation/Date.h"

#include <memory>
#include <vector>

class ControlInvocation;

// Fingers on a display (the main one, or the car display with "--display
// car"), through the event server, in points of its portrait space: "touch X
// Y [--duration SECONDS] [--force F]" (a tap, or a finger held that long,
// pressing as hard as F from 0 to 1 once its force has risen), "swipe X1 Y1
// X2 Y2 [--duration SECONDS]", "pinch X Y FROM TO [--duration SECONDS]" (two
// fingers on a horizontal line through X Y, FROM points apart moving to TO
// apart), "drag X1 Y1 X2 Y2 [--hold SECONDS] [--duration SECONDS] [--rest
// SECONDS]" (a finger held still at the first point, moved to the second and
// held there before it lifts: a home-screen icon picked up and dropped).
// Each replies once its fingers are up.
class TouchCommands {
public:
    static constexpr TimeInterval kDefaultSwipeDuration = 0.3;
    static constexpr TimeInterval kDefaultPinchDuration = 0.5;
    // A dragging finger rests this long before it moves, long enough to pick
    // an icon up, and moves for this long unless given.
    static constexpr TimeInterval kDefaultDragHold = 1.0;
    static constexpr TimeInterval kDefaultDragDuration = 0.5;
    // A finger that presses is held this long unless given, and its force
    // rises to the one asked for over the first steps.
    static constexpr TimeInterval kDefaultPressDuration = 0.5;
    static constexpr TimeInterval kForceRiseDuration = 0.1;
    // Moving fingers move once a frame.
    static constexpr double kStepsPerSecond = 60;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void touch(const std::shared_ptr<ControlInvocation>& invocation);
    static void swipe(const std::shared_ptr<ControlInvocation>& invocation);
    static void pinch(const std::shared_ptr<ControlInvocation>& invocation);
    static void drag(const std::shared_ptr<ControlInvocation>& invocation);
};
