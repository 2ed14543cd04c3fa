/*
 * Creates, parses and prints 16-byte identifiers. Parsing and printing take the hyphen places from
 * the same table, so the printed form reads back to the same bytes.
 */
#include "foundation/UUID.h"

#include <algorithm>
#include <random>

namespace {

// Where the hyphens go in the written form.
constexpr std::array<std::size_t, 4> kHyphenPositions = {8, 13, 18, 23};
// 32 hexadecimal digits and 4 hyphens.
constexpr std::size_t kStringLength = 36;

bool isHyphenPosition(std::size_t position) {
    return std::ranges::find(kHyphenPositions, position) != kHyphenPositions.end();
}

std::optional<std::uint8_t> hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<std::uint8_t>(digit - '0');
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<std::uint8_t>(digit - 'A' + 10);
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<std::uint8_t>(digit - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace

UUID::UUID() {
    // The operating system's random source: identifiers must not be guessable from one another.
    thread_local std::random_device source;
    // The distribution is over int because the standard does not allow it over 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : _bytes) {
        b = static_cast<std::uint8_t>(byte(source));
    }
    // Only the marked bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
    // The other 122 bits stay random.
    _bytes[6] = static_cast<std::uint8_t>((_bytes[6] & 0x0F) | 0x40); // version 4
    _bytes[8] = static_cast<std::uint8_t>((_bytes[8] & 0x3F) | 0x80); // variant 1
}

std::optional<UUID> UUID::withUUIDString(std::string_view string) {
    if (string.size() != kStringLength) {
        return std::nullopt;
    }
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t position = 0; position < string.size(); ++position) {
        if (isHyphenPosition(position)) {
            if (string[position] != '-') {
                return std::nullopt;
            }
            continue;
        }
        // A hyphen in any other place is refused here, as it is not a digit.
        const std::optional<std::uint8_t> value = hexDigitValue(string[position]);
        if (!value) {
            return std::nullopt;
        }
        // The counter skips hyphens, so an even count means the high half of a byte. "E6" first
        // stores 0xE0 and then adds 6; this relies on the bytes starting at zero.
        bytes[nibble / 2] =
            static_cast<std::uint8_t>(bytes[nibble / 2] | (*value << (nibble % 2 == 0 ? 4 : 0)));
        ++nibble;
    }
    return UUID(bytes);
}

std::string UUID::UUIDString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string string;
    string.reserve(kStringLength);
    for (std::size_t i = 0; i < _bytes.size(); ++i) {
        // The current length is the position of the next character. The hyphens fall between whole
        // bytes, before bytes 4, 6, 8 and 10.
        if (isHyphenPosition(string.size())) {
            string.push_back('-');
        }
        string.push_back(kDigits[_bytes[i] >> 4]);
        string.push_back(kDigits[_bytes[i] & 0x0F]);
    }
    return string;
}

std::size_t UUID::hash() const {
    std::size_t hash = 0;
    for (std::uint8_t b : _bytes) {
        // Unsigned overflow wraps, and the multiplication makes the order of the bytes count.
        hash = hash * 131 + b;
    }
    return hash;
}
