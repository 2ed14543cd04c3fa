#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "attach car [--width POINTS] [--height POINTS]" and "detach car": the car
// display of the display manager; "knob turn [DETENTS]" and "knob press": the
// connected car's knob.
class DisplayCommands {
public:
    static constexpr double kDefaultCarWidth = 800;
    static constexpr double kDefaultCarHeight = 480;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void attach(const std::shared_ptr<ControlInvocation>& invocation);
    static void detach(const std::shared_ptr<ControlInvocation>& invocation);
    static void knob(const std::shared_ptr<ControlInvocation>& invocation);
};
