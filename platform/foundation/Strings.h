#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Helpers for UTF-8 strings where the text, not the bytes, matters.
//
// Lengths and limits the interface counts in UTF-16 code units (what text
// fields and stored limits use) are answered here from UTF-8. Ill-formed UTF-8
// never fails: each ill-formed sequence counts as one replacement character.

// True when `string` is well-formed UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF).
bool StringIsValidUTF8(std::string_view string);

// Appends the UTF-8 form of `codePoint`, which must be a Unicode scalar value
// (at most U+10FFFF and not a surrogate).
void StringAppendCodePoint(std::string& string, char32_t codePoint);

// The length of `string` in UTF-16 code units ("a😀" is 3).
std::size_t StringUTF16Length(std::string_view string);

// The longest prefix of `string` that is at most `maximumLength` UTF-16 code
// units long and ends on a grapheme-cluster boundary, so that no character, no
// surrogate pair and no emoji or accented letter sequence is split ("a😀b" at 2
// is "a").
std::string StringByTruncatingToUTF16Length(std::string_view string, std::size_t maximumLength);

// The byte offsets of the grapheme-cluster (user-perceived character)
// boundaries, from 0 to string.size() inclusive ({0} for an empty string).
std::vector<std::size_t> StringGraphemeClusterBoundaries(std::string_view string);
// The number of user-perceived characters ("e\u0301👍🏽" is 2).
std::size_t StringGraphemeClusterCount(std::string_view string);

// True when every character is white space or a line break (Unicode
// White_Space); true for the empty string.
bool StringIsWhitespaceAndNewlines(std::string_view string);
// `string` without the white space and line breaks at either end.
std::string StringByTrimmingWhitespaceAndNewlines(std::string_view string);

// Emoji are the user-perceived characters that show as emoji by default: an
// emoji sequence of the Unicode list, or a character with emoji presentation,
// or an emoji character followed by the emoji variation selector. Digits, "#",
// "©" and other characters that only have an emoji variant are not emoji on
// their own.
bool StringContainsEmoji(std::string_view string);
// True when `string` is exactly one emoji (which may be a sequence: a flag, a
// family, a skin tone).
bool StringIsSingleEmoji(std::string_view string);

// Full Unicode case folding ("Straße" folds to "strasse"), for comparing and
// matching without regard to case; not for display.
std::string StringByFoldingCase(std::string_view string);
// Compares the case-folded strings in code point order ("Straße" and "STRASSE"
// are equal).
std::weak_ordering StringCaseInsensitiveCompare(std::string_view a, std::string_view b);
