#pragma once

#include "toolkit/TKKeyCommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The keys of a hardware keyboard (the keyboard usage page): what each is
// called, what it types with shift up and down, and the modifier bit of the
// modifier keys. Keys that type no character type the toolkit's special
// inputs (escape, the arrows); a modifier key alone types nothing.
inline constexpr std::uint32_t kRWSHIDPageKeyboard = 0x07;

struct RWSHIDKeyboardKey {
    std::string_view name;
    std::uint32_t usage = 0;
    std::string_view input;
    std::string_view shiftedInput;
    TKKeyModifierFlags modifier = 0;
};

// The key of that name ("a", "3", "tab", "space", "return", "escape",
// "grave", "left", "command", ...); nullptr for a name no key has.
const RWSHIDKeyboardKey* RWSHIDKeyboardKeyNamed(std::string_view name);
// The key of that keyboard-page usage; nullptr for a usage not known.
const RWSHIDKeyboardKey* RWSHIDKeyboardKeyForUsage(std::uint32_t usage);
// How a character is typed: its key, with the shift held or not.
struct RWSHIDKeyboardStroke {
    const RWSHIDKeyboardKey* key = nullptr;
    bool shifted = false;
};
// The stroke that types `character` (one printable character, space
// included); nothing for text no key types alone (a control character, a
// character the keyboard lacks, more than one character).
std::optional<RWSHIDKeyboardStroke> RWSHIDKeyboardStrokeTyping(std::string_view character);
// "a, b, ..., command, shift, option, control": for error messages.
std::string RWSHIDKeyboardKeyNames();
