/*
 * Converts between UTF-8 and big-endian 16-bit units one code point at a time. Decoding gives up
 * at the first unpaired surrogate, while encoding splits code points from 0x10000 up into a
 * surrogate pair.
 */
#include "foundation/UTF16BigEndian.h"

#include "foundation/Strings.h"

namespace {

void appendUnit(std::string& out, char32_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xff);
}

bool isLeadSurrogate(char32_t unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool isTrailSurrogate(char32_t unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
}

} // namespace

std::optional<std::string> UTF16BigEndian::toUTF8(const std::uint8_t* bytes, std::size_t unitCount) {
    auto unitAt = [bytes](std::size_t i) {
        return static_cast<char32_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    };
    std::string out;
    out.reserve(unitCount);
    for (std::size_t i = 0; i < unitCount; ++i) {
        char32_t unit = unitAt(i);
        // A trail met here has no lead before it, because the branch below consumes the trail of
        // each proper pair.
        if (isTrailSurrogate(unit)) {
            return std::nullopt;
        }
        if (isLeadSurrogate(unit)) {
            // The end test must come first, or unitAt() would read past the last unit.
            if (i + 1 == unitCount || !isTrailSurrogate(unitAt(i + 1))) {
                return std::nullopt;
            }
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // increment also steps over the trail.
            unit = 0x10000 + ((unit - 0xd800) << 10) + (unitAt(++i) - 0xdc00);
        }
        StringAppendCodePoint(out, unit);
    }
    return out;
}

std::size_t UTF16BigEndian::appendFromUTF8(std::string_view utf8, std::string& out) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits, and each following byte adds six. E2 82 AC
        // goes from 0x2 to 0x82 to 0x20AC.
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        }
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            appendUnit(out, 0xd800 + (c >> 10));
            appendUnit(out, 0xdc00 + (c & 0x3ff));
            units += 2;
        } else {
            appendUnit(out, c);
            units += 1;
        }
    }
    return units;
}
