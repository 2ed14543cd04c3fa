#pragma once

#include "ControlCommandTable.h"

#include <cstddef>
#include <memory>
#include <vector>

class ControlInvocation;

// The keys of a hardware keyboard attached to the device, through the event
// server: "key KEY [--modifiers M,...]" presses the key with the modifier keys
// held (those not already held go down before it and up after it), "key KEY
// --hold" puts it down and keeps it there (a command key held while tab is
// pressed again and again), "key KEY --release" lets it go. Out of turn a key
// is refused, as a button is. "type TEXT" presses, for each character in
// turn, the key that types it, with the shift held for the characters it
// types shifted. The reply comes once the keys are delivered.
class KeyCommands {
public:
    // The most characters one "type" sends.
    static constexpr std::size_t kLongestTypedText = 1000;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void key(const std::shared_ptr<ControlInvocation>& invocation);
    static void type(const std::shared_ptr<ControlInvocation>& invocation);
};
