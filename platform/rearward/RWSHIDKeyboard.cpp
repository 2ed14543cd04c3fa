/*
 * Holds one table of keys and answers lookups by name, by usage and by typed character. The table
 * is built on first use from the letters, the digits and a fixed list of other keys, and is not
 * changed afterwards. Lookups are linear scans that hand out pointers into it, so callers own
 * nothing and must not free them.
 */
#include "rearward/RWSHIDKeyboard.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Key = RWSHIDKeyboardKey;

// The letters and digits are added below; these are the rest.
constexpr std::array kOtherKeys = {
    Key{"return", 0x28, "\r", "\r"},
    Key{"escape", 0x29, TKKeyInputEscape, TKKeyInputEscape},
    Key{"backspace", 0x2A, "\b", "\b"},
    Key{"tab", 0x2B, "\t", "\t"},
    Key{"space", 0x2C, " ", " "},
    Key{"minus", 0x2D, "-", "_"},
    Key{"equal", 0x2E, "=", "+"},
    Key{"grave", 0x35, "`", "~"},
    Key{"comma", 0x36, ",", "<"},
    Key{"period", 0x37, ".", ">"},
    Key{"slash", 0x38, "/", "?"},
    Key{"right", 0x4F, TKKeyInputRightArrow, TKKeyInputRightArrow},
    Key{"left", 0x50, TKKeyInputLeftArrow, TKKeyInputLeftArrow},
    Key{"control", 0xE0, "", "", TKKeyModifierControl},
    Key{"shift", 0xE1, "", "", TKKeyModifierShift},
    Key{"option", 0xE2, "", "", TKKeyModifierOption},
    Key{"command", 0xE3, "", "", TKKeyModifierCommand},
};

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kShiftedLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The digit keys run 1 to 9, then 0.
constexpr std::string_view kDigits = "1234567890";
// Paired with kDigits by position, so the two must keep the same length and order: index 2 gives
// \"3\" and \"#\".
constexpr std::string_view kShiftedDigits = "!@#$%^&*()";
constexpr std::uint32_t kFirstLetterUsage = 0x04;
constexpr std::uint32_t kFirstDigitUsage = 0x1E;

// The views in the result point into string literals, so they outlive the vector.
std::vector<Key> makeKeys() {
    std::vector<Key> keys;
    for (std::size_t index = 0; index < kLetters.size(); ++index) {
        // Usages run in alphabetical order from the first: \"c\" has index 2 and gets 0x04 + 2 =
        // 0x06.
        keys.push_back({kLetters.substr(index, 1), kFirstLetterUsage + static_cast<std::uint32_t>(index),
                        kLetters.substr(index, 1), kShiftedLetters.substr(index, 1)});
    }
    for (std::size_t index = 0; index < kDigits.size(); ++index) {
        // Zero comes last, not first: \"0\" has index 9 and gets 0x1E + 9 = 0x27.
        keys.push_back({kDigits.substr(index, 1), kFirstDigitUsage + static_cast<std::uint32_t>(index),
                        kDigits.substr(index, 1), kShiftedDigits.substr(index, 1)});
    }
    keys.insert(keys.end(), kOtherKeys.begin(), kOtherKeys.end());
    return keys;
}

const std::vector<Key>& keys() {
    // Built once and left unmodified, which keeps the key pointers returned below valid.
    static const std::vector<Key> all = makeKeys();
    return all;
}

template <typename Predicate> const Key* findKey(Predicate predicate) {
    const auto found = std::find_if(keys().begin(), keys().end(), predicate);
    return found == keys().end() ? nullptr : &*found;
}

} // namespace

const RWSHIDKeyboardKey* RWSHIDKeyboardKeyNamed(std::string_view name) {
    return findKey([name](const Key& key) { return key.name == name; });
}

const RWSHIDKeyboardKey* RWSHIDKeyboardKeyForUsage(std::uint32_t usage) {
    return findKey([usage](const Key& key) { return key.usage == usage; });
}

std::optional<RWSHIDKeyboardStroke> RWSHIDKeyboardStrokeTyping(std::string_view character) {
    // Bytes above 0x7E fail here whether char is signed or not, since they are then negative or
    // too large. The range also keeps out return, tab and backspace, although the table has keys
    // for them.
    if (character.size() != 1 || character[0] < 0x20 || character[0] > 0x7E) {
        return std::nullopt;
    }
    for (const Key& key : keys()) {
        // The unshifted input is tested first, so space, which types the same both ways, yields a
        // stroke without shift. \"A\" fails here and matches the shifted input of the \"a\" key.
        if (key.input == character) {
            return RWSHIDKeyboardStroke{&key, false};
        }
        if (key.shiftedInput == character) {
            return RWSHIDKeyboardStroke{&key, true};
        }
    }
    // Reached by printable characters that no key in the table types, such as \";\".
    return std::nullopt;
}

std::string RWSHIDKeyboardKeyNames() {
    std::string names;
    for (const Key& key : keys()) {
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
}
