#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "attach car [--width POINTS] [--height POINTS]" and "detach car": the car
// display of the display manager; "attach external [--width POINTS] [--height
// POINTS] [--kind screen|media|music|other]", "detach external" and
// "mode-change external": one display of another kind; "knob turn [DETENTS]"
// and "knob press": the connected car's knob.
class DisplayCommands {
public:
    static constexpr double kDefaultCarWidth = 800;
    static constexpr double kDefaultCarHeight = 480;
    static constexpr double kDefaultExternalWidth = 1280;
    static constexpr double kDefaultExternalHeight = 720;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void attach(const std::shared_ptr<ControlInvocation>& invocation);
    static void detach(const std::shared_ptr<ControlInvocation>& invocation);
    static void attachExternal(const std::shared_ptr<ControlInvocation>& invocation);
    static void detachExternal(const std::shared_ptr<ControlInvocation>& invocation);
    static void modeChange(const std::shared_ptr<ControlInvocation>& invocation);
    static void knob(const std::shared_ptr<ControlInvocation>& invocation);
};
