#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// The device's sensors, through the event server: "rotate ORIENTATION" (how
// the device is held) and "proximity near|far" (an object in front of the
// sensor or not); and the thermal monitor: "thermal PRESSURE [--warning
// show|hide]" (how hot the device runs, and whether it asks for the warning);
// and the accessibility setting "reduce-motion on|off" (fades in place of
// moving and zooming transitions); the switcher's tunable style
// "switcher-style deck|table"; and "rotation-lock on|off", the side
// switch used as rotation lock: the user's rotation lock, with its HUD; and
// "lift raise|put-down", the wake gesture of the motion sensors; and
// "side-switch ringer|rotation-lock", the user's choice of what the side
// switch does; and "volume-limit LEVEL", the media volume's limit of a device
// sold where one applies.
class DeviceCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void rotate(const std::shared_ptr<ControlInvocation>& invocation);
    static void proximity(const std::shared_ptr<ControlInvocation>& invocation);
    static void thermal(const std::shared_ptr<ControlInvocation>& invocation);
    static void reduceMotion(const std::shared_ptr<ControlInvocation>& invocation);
    static void assistant(const std::shared_ptr<ControlInvocation>& invocation);
    static void switcherStyle(const std::shared_ptr<ControlInvocation>& invocation);
    static void rotationLock(const std::shared_ptr<ControlInvocation>& invocation);
    static void lift(const std::shared_ptr<ControlInvocation>& invocation);
    static void sideSwitch(const std::shared_ptr<ControlInvocation>& invocation);
    static void volumeLimit(const std::shared_ptr<ControlInvocation>& invocation);
};
