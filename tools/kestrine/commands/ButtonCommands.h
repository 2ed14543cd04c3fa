#pragma once

#include "ControlCommandTable.h"

#include "foundation/Date.h"

#include <memory>
#include <vector>

class ControlInvocation;

// The device's buttons and its ringer switch, through the event server:
// "press BUTTON [--duration SECONDS] [--clicks N]" (a press, or several, held
// that long each), "hold BUTTON" and "release BUTTON" (down and up apart),
// "ringer on|off". The buttons take "--display car" for the car display's
// buttons. A press replies once its last release has been delivered.
class ButtonCommands {
public:
    static constexpr TimeInterval kDefaultHoldDuration = 0.1;
    // From one release to the next press of a multi-click.
    static constexpr TimeInterval kClickInterval = 0.1;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void press(const std::shared_ptr<ControlInvocation>& invocation);
    static void hold(const std::shared_ptr<ControlInvocation>& invocation);
    static void release(const std::shared_ptr<ControlInvocation>& invocation);
    static void ringer(const std::shared_ptr<ControlInvocation>& invocation);
};
