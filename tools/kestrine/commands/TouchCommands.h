#pragma once

#include "ControlCommandTable.h"

#include "foundation/Date.h"

#include <memory>
#include <vector>

class ControlInvocation;

// Fingers on a display (the main one, or the car display with "--display
// car"), through the event server, in points of its portrait space: "touch X
// Y [--duration SECONDS]" (a tap, or a finger held that long), "swipe X1 Y1
// X2 Y2 [--duration SECONDS]", "pinch X Y FROM TO [--duration SECONDS]" (two
// fingers on a horizontal line through X Y, FROM points apart moving to TO
// apart). Each replies once its fingers are up.
class TouchCommands {
public:
    static constexpr TimeInterval kDefaultSwipeDuration = 0.3;
    static constexpr TimeInterval kDefaultPinchDuration = 0.5;
    // Moving fingers move once a frame.
    static constexpr double kStepsPerSecond = 60;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void touch(const std::shared_ptr<ControlInvocation>& invocation);
    static void swipe(const std::shared_ptr<ControlInvocation>& invocation);
    static void pinch(const std::shared_ptr<ControlInvocation>& invocation);
};
