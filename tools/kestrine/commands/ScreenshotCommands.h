#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "screenshot FILE [--display main|car]": what a display shows (the main one
// unless given), at its scale, as a PNG file.
class ScreenshotCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void screenshot(const std::shared_ptr<ControlInvocation>& invocation);
};
