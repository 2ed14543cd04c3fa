#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "expect KIND [--not] TEXT": a check of the device's state for scripts. It
// takes the dump of that kind (for logs, every line the program keeps) and
// fails, with the dump as the reply's body, unless one of its lines contains
// TEXT (with --not, unless none does). A failed line makes a script's status
// 1, so a script stops passing where the road it drives breaks.
class ExpectCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void expect(const std::shared_ptr<ControlInvocation>& invocation);
};
