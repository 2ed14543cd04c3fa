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
// error repeats it. The key store keeps it in the home folder, so a later
// run asks for the same code.
class PasscodeCommands {
public:
    static constexpr std::size_t kShortestPasscode = 4;
    static constexpr std::size_t kLongestPasscode = 16;

    static std::vector<ControlCommandTable::Entry> entries();
    // The lock screen's keypad shows as many places as the key store's
    // passcode has (four or six), or a free-length field: set when the
    // program starts, and after each change.
    static void showKeypadForKeptPasscode();

private:
    static void passcode(const std::shared_ptr<ControlInvocation>& invocation);
};
