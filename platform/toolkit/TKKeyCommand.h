#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The modifier keys held with a key of a hardware keyboard, as bits.
using TKKeyModifierFlags = std::uint64_t;
inline constexpr TKKeyModifierFlags TKKeyModifierShift = 1U << 0;
inline constexpr TKKeyModifierFlags TKKeyModifierControl = 1U << 1;
inline constexpr TKKeyModifierFlags TKKeyModifierOption = 1U << 2;
inline constexpr TKKeyModifierFlags TKKeyModifierCommand = 1U << 3;

// The inputs of the keys that type no character.
inline constexpr std::string_view TKKeyInputEscape = "\x1b";
inline constexpr std::string_view TKKeyInputLeftArrow = "\xef\x9c\x82";  // U+F702
inline constexpr std::string_view TKKeyInputRightArrow = "\xef\x9c\x83"; // U+F703

// A key with its modifiers that runs a named action of a responder, and the
// title that lists it among the keyboard shortcuts (none: not listed).
// Key commands compare by input and modifiers.
struct TKKeyCommand {
    std::string input;
    TKKeyModifierFlags modifierFlags = 0;
    std::string action;
    std::optional<std::string> discoverabilityTitle;

    bool operator==(const TKKeyCommand& other) const {
        return input == other.input && modifierFlags == other.modifierFlags;
    }
};

// One key going down or up on a keyboard: what it types with its modifiers
// (`input`, empty for a modifier key alone) and without them, the modifiers
// still held, the event server's keyboard-event source it came from, and
// the render context the event server sends it to: 0 for the key window's,
// another when the key window's events are deferred to one.
struct TKKeyEvent {
    bool down = true;
    std::string input;
    std::string unmodifiedInput;
    TKKeyModifierFlags modifierFlags = 0;
    std::int32_t source = 0;
    std::uint32_t contextId = 0;
};
