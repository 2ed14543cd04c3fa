#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// The device's passcode, as its owner sets it in the settings, through the
// simulated key store (the user-authentication controller):
// "passcode set CODE" sets it (4 to 16 digits, what the lock screen's keypad
// types), "passcode clear" removes it. Setting it leaves an unlocked device
// unlocked: the next lock asks for it. The code is a secret: no reply or
// error repeats it.
class PasscodeCommands {
public:
    static constexpr std::size_t kShortestPasscode = 4;
    static constexpr std::size_t kLongestPasscode = 16;

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void passcode(const std::shared_ptr<ControlInvocation>& invocation);
};
