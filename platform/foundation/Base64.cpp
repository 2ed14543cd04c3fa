/*
 * Converts bytes to padded Base64 text and back. Both directions work on 24-bit groups, three
 * bytes against four 6-bit codes, and treat a shorter last group apart. Decoding looks up each
 * character in a table built at compile time.
 */
#include "foundation/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The three markers lie above 63, so they cannot be mistaken for a 6-bit code.
constexpr std::uint8_t kInvalid = 0xff;
constexpr std::uint8_t kSpace = 0xfe;
constexpr std::uint8_t kPadding = 0xfd;

constexpr std::array<std::uint8_t, 256> makeDecodingTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'}) {
        table[c] = kSpace;
    }
    table['='] = kPadding;
    return table;
}

constexpr auto kDecodingTable = makeDecodingTable();

} // namespace

std::string Base64::encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += kAlphabet[(group >> 6) & 0x3f];
        out += kAlphabet[group & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: the single byte 0x4D gives codes 19 and 16, then two
        // padding signs, "TQ==".
        const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int sextets = 0;
    int padding = 0;
    // Unsigned, so that bytes above 127 index the table and do not turn negative.
    for (unsigned char c : text) {
        const std::uint8_t code = kDecodingTable[c];
        if (code == kSpace) {
            continue;
        }
        // Once padding has begun, just more padding or whitespace may follow.
        if (code == kInvalid || (padding > 0 && code != kPadding)) {
            return std::nullopt;
        }
        if (code == kPadding) {
            ++padding;
            continue;
        }
        group = (group << 6) | code;
        if (++sextets == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            sextets = 0;
        }
    }
    // A last group of 2 or 3 characters holds 1 or 2 bytes; one character holds none.
    if (sextets == 1 || (padding > 0 && sextets + padding != 4)) {
        // Padding may be left out but not cut short: "TQ" passes, while "TQ=" fails because 2 + 1
        // is not 4.
        return std::nullopt;
    }
    if (sextets >= 2) {
        // Moves the codes to where a full group has them: "TQ" holds 0x4D0, and shifting by 12
        // gives 0x4D0000, whose top byte is 0x4D.
        group <<= 6 * (4 - sextets);
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (sextets == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 8));
        }
    }
    return out;
}
