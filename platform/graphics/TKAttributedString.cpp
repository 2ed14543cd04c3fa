/*
 * Keeps repaired UTF-8 text beside runs of attributes and translates between byte and UTF-16
 * offsets. The constructor repairs the text before measuring it, and the offset arithmetic relies
 * on that: characters are told apart only by their continuation bytes. Lookups likewise rely on
 * the runs being in order and covering the text without gaps.
 */
#include "graphics/TKAttributedString.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Strings.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKMutableAttributedString.h"

#include <algorithm>
#include <fmt/format.h>
#include <glib.h>
#include <utility>
#include <vector>

namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Well-formed UTF-8 without NUL characters, which would end the text early
// for the layout.
std::string sanitized(std::string string) {
    if (StringIsValidUTF8(string) && string.find('\0') == std::string::npos) {
        return string;
    }
    // The explicit size lets the repair go past an embedded NUL and replace it; the returned
    // buffer belongs to this function, hence the copy and g_free.
    gchar* valid = g_utf8_make_valid(string.data(), static_cast<gssize>(string.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

// The byte offset of UTF-16 offset `units` (at most the text's UTF-16
// length); an offset inside a surrogate pair gives the character's start, or
// its end when `roundUp`.
std::size_t byteOffsetForUTF16Offset(const std::string& string, std::size_t units, bool roundUp) {
    std::size_t offset = 0;
    std::size_t counted = 0;
    while (offset < string.size() && counted < units) {
        std::size_t next = offset + 1;
        while (next < string.size() && isContinuationByte(string[next])) {
            ++next;
        }
        // A four-byte character takes two UTF-16 units, any shorter one takes one. In "a😀b",
        // offset 2 falls inside the pair: the loop stops at byte 1, or goes on to byte 5 when
        // rounding up.
        std::size_t characterUnits = next - offset == 4 ? 2 : 1;
        if (counted + characterUnits > units && !roundUp) {
            break;
        }
        counted += characterUnits;
        offset = next;
    }
    return offset;
}

template <class T> void describeAttribute(std::vector<std::string>& parts, const char* name, const T& value) {
    if (value) {
        parts.push_back(fmt::format("{} = {}", name, value->description()));
    }
}

} // namespace

std::string TKTextRange::description() const {
    return fmt::format("{{{}, {}}}", location, length);
}

// Works on a copy, so attributes that `other` lacks survive; merging can replace an attribute but
// not remove one.
TKTextAttributes TKTextAttributes::mergedWith(const TKTextAttributes& other) const {
    TKTextAttributes merged = *this;
    if (other.font) {
        merged.font = other.font;
    }
    if (other.foregroundColor) {
        merged.foregroundColor = other.foregroundColor;
    }
    // Tests presence, not value: a kern of 0 in `other` still replaces this one.
    if (other.kern) {
        merged.kern = other.kern;
    }
    if (other.paragraphStyle) {
        merged.paragraphStyle = other.paragraphStyle;
    }
    return merged;
}

std::string TKTextAttributes::description() const {
    std::vector<std::string> parts;
    describeAttribute(parts, "font", font);
    describeAttribute(parts, "foregroundColor", foregroundColor);
    if (kern) {
        parts.push_back(fmt::format("kern = {}", *kern));
    }
    describeAttribute(parts, "paragraphStyle", paragraphStyle);
    return fmt::format("{{{}}}", fmt::join(parts, "; "));
}

bool operator==(const TKTextAttributes& a, const TKTextAttributes& b) {
    return ObjectsEqual(a.font, b.font) && ObjectsEqual(a.foregroundColor, b.foregroundColor) &&
           a.kern == b.kern && a.paragraphStyle == b.paragraphStyle;
}

TKAttributedString::TKAttributedString(std::string string, const TKTextAttributes& attributes)
    : _string(sanitized(std::move(string))) {
    // Empty text gets no run, so its attributes are dropped. The run's length is that of the
    // repaired text, which can differ from the argument's.
    if (!_string.empty()) {
        _runs.push_back({{0, _string.size()}, attributes});
    }
}

TKTextAttributes TKAttributedString::attributesAtIndexEffectiveRange(std::size_t index,
                                                                     TKTextRange* effectiveRange) const {
    KS_PARAMETER_ASSERT(index < length());
    // Finds the first run that ends after `index`. With runs ending at 5 and 11, index 4 gives the
    // first and index 5 the second. The assertion above matters because an index at the end would
    // find no run to dereference.
    auto run =
        std::upper_bound(_runs.begin(), _runs.end(), index, [](std::size_t offset, const Run& candidate) {
            return offset < candidate.range.end();
        });
    if (effectiveRange != nullptr) {
        *effectiveRange = run->range;
    }
    return run->attributes;
}

TKTextRange TKAttributedString::rangeForUTF16Range(const TKTextRange& utf16Range) const {
    // The first comparison catches a location plus length that wraps around.
    KS_PARAMETER_ASSERT(utf16Range.end() >= utf16Range.location &&
                        utf16Range.end() <= StringUTF16Length(_string));
    // The start rounds down and the end up, so even an empty range inside a surrogate pair widens
    // to the whole character: {2, 0} in "a😀b" becomes bytes {1, 4}.
    std::size_t start = byteOffsetForUTF16Offset(_string, utf16Range.location, false);
    std::size_t end = byteOffsetForUTF16Offset(_string, utf16Range.end(), true);
    return {start, end - start};
}

TKTextRange TKAttributedString::utf16RangeForRange(const TKTextRange& range) const {
    _checkRange(range);
    std::string_view text(_string);
    // Both parts are counted separately, which works because the check keeps either cut from
    // splitting a character. In "é😀", bytes {2, 4} become {1, 2}.
    return {StringUTF16Length(text.substr(0, range.location)),
            StringUTF16Length(text.substr(range.location, range.length))};
}

std::shared_ptr<TKMutableAttributedString> TKAttributedString::mutableCopy() const {
    return std::make_shared<TKMutableAttributedString>(*this);
}

void TKAttributedString::_checkRange(const TKTextRange& range) const {
    KS_PARAMETER_ASSERT(range.end() >= range.location && range.end() <= length());
    auto onBoundary = [this](std::size_t offset) {
        return offset == _string.size() || !isContinuationByte(_string[offset]);
    };
    KS_PARAMETER_ASSERT(onBoundary(range.location) && onBoundary(range.end()));
}

std::string TKAttributedString::description() const {
    std::string result;
    for (const Run& run : _runs) {
        result += _string.substr(run.range.location, run.range.length) + run.attributes.description();
    }
    return result;
}

bool TKAttributedString::isEqual(const Object& other) const {
    const auto* string = dynamic_cast<const TKAttributedString*>(&other);
    return string != nullptr && *string == *this;
}

std::size_t TKAttributedString::hash() const {
    // Equal strings have equal texts and run counts, so they hash alike. Strings that differ only
    // in attribute values or run boundaries may collide, which isEqual resolves.
    return std::hash<std::string>{}(_string) ^ (_runs.size() << 1);
}
