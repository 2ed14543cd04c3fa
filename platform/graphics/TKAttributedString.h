#pragma once

#include "foundation/Object.h"
#include "graphics/TKParagraphStyle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKColor;
class TKFont;
class TKMutableAttributedString;

// A range of a text: `location` and `length` count bytes of its UTF-8 (see
// TKAttributedString for ranges counted in UTF-16 units).
struct TKTextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    // "{location, length}".
    std::string description() const;
    friend bool operator==(const TKTextRange&, const TKTextRange&) = default;
};

// The attributes of a run of text; an absent attribute takes its default
// (the system font of kDefaultFontSize points, black, no extra spacing, the
// default paragraph style).
struct TKTextAttributes {
    static constexpr double kDefaultFontSize = 12;

    std::shared_ptr<const TKFont> font;
    std::shared_ptr<const TKColor> foregroundColor;
    // Extra space after each character but the last, in points; negative
    // tightens the text.
    std::optional<double> kern;
    std::optional<TKParagraphStyle> paragraphStyle;

    // These attributes with every attribute that `other` has taking the place
    // of this one's.
    TKTextAttributes mergedWith(const TKTextAttributes& other) const;

    // "{font = ...; kern = -0.5}", the present attributes only.
    std::string description() const;
    // Fonts and colours compare by value.
    friend bool operator==(const TKTextAttributes& a, const TKTextAttributes& b);
};

// An immutable text with attributes over ranges of it. The text is UTF-8;
// ill-formed UTF-8 and NUL characters are replaced by U+FFFD on the way in, so
// every range counts bytes of well-formed text. A range must lie within the
// text and start and end between characters (never inside one's bytes).
// Callers that count in UTF-16 units convert with rangeForUTF16Range and
// utf16RangeForRange.
//
// Held as std::shared_ptr<const TKAttributedString>; TKMutableAttributedString
// changes a copy. Two strings are equal when their texts and attributes are.
class TKAttributedString : public Object {
public:
    // A longest stretch of text with the same attributes.
    struct Run {
        TKTextRange range;
        TKTextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    explicit TKAttributedString(std::string string, const TKTextAttributes& attributes = {});

    const std::string& string() const { return _string; }
    // In bytes.
    std::size_t length() const { return _string.size(); }
    // In order, covering the whole text (none for the empty text); neighbouring
    // runs differ.
    const std::vector<Run>& runs() const { return _runs; }

    // The attributes of the character at byte `index` (which must be within
    // the text) and, in `effectiveRange` when given, the run's range.
    TKTextAttributes attributesAtIndexEffectiveRange(std::size_t index,
                                                     TKTextRange* effectiveRange = nullptr) const;

    // The byte range of a range counted in UTF-16 units, widened to whole
    // characters where an end falls inside a surrogate pair; the UTF-16 range
    // must lie within the text.
    TKTextRange rangeForUTF16Range(const TKTextRange& utf16Range) const;
    // The UTF-16 range of a byte range.
    TKTextRange utf16RangeForRange(const TKTextRange& range) const;

    std::shared_ptr<TKMutableAttributedString> mutableCopy() const;

    // "Hello{font = ...} world{}", the text of each run followed by its attributes.
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    friend bool operator==(const TKAttributedString& a, const TKAttributedString& b) {
        return a._string == b._string && a._runs == b._runs;
    }

protected:
    // Asserts that `range` lies within the text and on character boundaries.
    void _checkRange(const TKTextRange& range) const;

    std::string _string;
    std::vector<Run> _runs;
};
