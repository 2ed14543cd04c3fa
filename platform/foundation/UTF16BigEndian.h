#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Big-endian UTF-16, the form binary property lists store non-ASCII strings in.
class UTF16BigEndian {
public:
    // The UTF-8 form of `unitCount` code units; empty when a surrogate is unpaired.
    static std::optional<std::string> toUTF8(const std::uint8_t* bytes, std::size_t unitCount);
    // Appends the UTF-16 form of `utf8`, which must be well-formed, and answers
    // the number of code units appended.
    static std::size_t appendFromUTF8(std::string_view utf8, std::string& out);
};
