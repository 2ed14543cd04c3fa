#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// The lock screen's test switch for what slides up from its bottom corner
// when nothing is suggested: "slide-up-target music|assistant|call|none"
// (the music application, the voice assistant's hand-over, a call handed
// over, or nothing). The cover chooses its target again at once.
class LockScreenCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void slideUpTarget(const std::shared_ptr<ControlInvocation>& invocation);
};
