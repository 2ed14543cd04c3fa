#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// The device's sensors, through the event server: "rotate ORIENTATION" (how
// the device is held) and "proximity near|far" (an object in front of the
// sensor or not).
class DeviceCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void rotate(const std::shared_ptr<ControlInvocation>& invocation);
    static void proximity(const std::shared_ptr<ControlInvocation>& invocation);
};
