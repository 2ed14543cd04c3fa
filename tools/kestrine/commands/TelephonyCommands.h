#pragma once

#include "ControlCommandTable.h"

#include <cstddef>
#include <memory>
#include <vector>

class ControlInvocation;

// The simulated telephony: "call incoming NUMBER" has a call from NUMBER ring
// on the call centre, and stands in for the device's in-call service, which
// asks the shell for its full-screen alert for the ringing call; "call
// answer" makes the ringing call active; "call end" disconnects the current
// call. The alert itself (platform/simulator's SimulatedInCallViewController)
// answers and ends calls from its buttons, and goes once no call is left.
class TelephonyCommands {
public:
    // The longest number a call may come from, in characters.
    static constexpr std::size_t kLongestNumber = 32;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void call(const std::shared_ptr<ControlInvocation>& invocation);
};
