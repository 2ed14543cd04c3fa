#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// The simulated device's power source: "battery PERCENT [--charging]
// [--plugged|--unplugged]" sets the battery's charge and whether it charges
// (only on external power), plugging a charger in or out on the way;
// "power plugged|unplugged" plugs a charger in (it charges the battery unless
// that is full) or pulls it out. Each replies with the state it leaves.
class PowerCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void battery(const std::shared_ptr<ControlInvocation>& invocation);
    static void power(const std::shared_ptr<ControlInvocation>& invocation);
};
