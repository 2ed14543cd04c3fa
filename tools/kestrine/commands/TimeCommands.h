#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "advance SECONDS": moves the virtual clock forward; refused on the real clock.
class TimeCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void advance(const std::shared_ptr<ControlInvocation>& invocation);
};
