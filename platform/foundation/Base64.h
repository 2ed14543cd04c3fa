#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Base64 (RFC 4648, the standard alphabet with padding).
class Base64 {
public:
    static std::string encode(const std::vector<std::uint8_t>& bytes);
    // White space anywhere is ignored and the padding may be left out; any
    // other character outside the alphabet, or text after the padding, gives
    // nothing.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};
