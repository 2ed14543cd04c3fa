#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

// Copies the longest whole-character prefix of `text` that fits before the
// terminator into the record's text `field`, zeroing the rest; answers
// whether all of it fitted.
template <std::size_t Size> bool KSCopyIntoStatusBarDataField(std::string_view text, char (&field)[Size]) {
    std::fill(std::begin(field), std::end(field), '\0');
    std::size_t length = std::min(text.size(), Size - 1);
    // Never end inside a character: step back over continuation bytes.
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(field, text.data(), length);
    return length == text.size();
}

// Sets or clears `bit` of the record's `flags`; answers whether it changed.
inline bool KSSetStatusBarDataFlag(std::uint8_t& flags, std::uint8_t bit, bool on) {
    const bool changed = ((flags & bit) != 0) != on;
    flags = on ? static_cast<std::uint8_t>(flags | bit) : static_cast<std::uint8_t>(flags & ~bit);
    return changed;
}
