/*
 * Measures, cuts, classifies and compares UTF-8 text with ICU. Validity, UTF-16 length and
 * whitespace are worked out by a walk over code points; truncating, counting and the emoji tests
 * build on grapheme clusters, the characters a reader sees. Both give byte offsets into the
 * original string, so pieces are cut from it directly. Folding and comparing convert to ICU's
 * UTF-16 strings first.
 */
#include "foundation/Strings.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Calls `body(codePoint, start, end)` for each code point, with its byte
// range; an ill-formed sequence comes as a negative code point, and stands for
// one replacement character (U+FFFD), as a converter would make it.
template <class Body>
void forEachCodePoint(std::string_view string, Body&& body) {
    std::size_t index = 0;
    while (index < string.size()) {
        const std::size_t start = index;
        UChar32 codePoint = 0;
        // Moves `index` forward by at least one byte even on ill-formed input, so the loop ends.
        U8_NEXT(string.data(), index, string.size(), codePoint);
        body(codePoint, start, index);
    }
}

icu::UnicodeString unicodeString(std::string_view string) {
    // ICU counts in int32_t, so anything past INT32_MAX bytes is left out of the conversion.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(string.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(string.data(), length));
}

std::string utf8String(const icu::UnicodeString& string) {
    std::string result;
    string.toUTF8String(result);
    return result;
}

// One character break iterator per thread: making one means loading its rules.
icu::BreakIterator* characterBreakIterator() {
    // The iterator carries its text and position, so threads must not share one. The lambda runs
    // once per thread: after a failure that thread keeps getting null. The thread owns the
    // iterator, and callers must not delete it.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

std::vector<std::size_t> codePointBoundaries(std::string_view string) {
    // Starting with 0 gives even an empty string one boundary, which the cluster count relies on.
    std::vector<std::size_t> boundaries{0};
    forEachCodePoint(string, [&](UChar32, std::size_t, std::size_t end) { boundaries.push_back(end); });
    return boundaries;
}

bool isEmojiCharacter(std::string_view cluster) {
    const icu::UnicodeString text = unicodeString(cluster);
    // This test knows whole sequences, such as flags and joined families; the checks below judge
    // by the first character and its selector. A plain "1" has the Emoji property but not the
    // emoji presentation, so it counts only when U+FE0F follows.
    if (u_stringHasBinaryProperty(text.getBuffer(), text.length(), UCHAR_RGI_EMOJI)) {
        return true;
    }
    const UChar32 first = text.char32At(0);
    // Indexes are UTF-16 units: after U+1F600, a surrogate pair, the next character is at 2, not
    // 1.
    const int32_t secondIndex = U16_LENGTH(first);
    const UChar32 second = secondIndex < text.length() ? text.char32At(secondIndex) : 0;
    constexpr UChar32 kTextPresentationSelector = 0xFE0E;
    constexpr UChar32 kEmojiPresentationSelector = 0xFE0F;
    if (second == kTextPresentationSelector) {
        return false;
    }
    return u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION) ||
           (u_hasBinaryProperty(first, UCHAR_EMOJI) && second == kEmojiPresentationSelector);
}

std::vector<std::string_view> graphemeClusters(std::string_view string) {
    const std::vector<std::size_t> boundaries = StringGraphemeClusterBoundaries(string);
    std::vector<std::string_view> clusters;
    // Boundaries {0, 1, 4} give the byte ranges 0-1 and 1-4; a lone {0} gives no cluster. The
    // views point into `string`, which must outlive them.
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        clusters.push_back(string.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
    }
    return clusters;
}

} // namespace

bool StringIsValidUTF8(std::string_view string) {
    bool valid = true;
    forEachCodePoint(string,
                     [&](UChar32 codePoint, std::size_t, std::size_t) { valid = valid && codePoint >= 0; });
    return valid;
}

void StringAppendCodePoint(std::string& string, char32_t codePoint) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    // The macro does no range check, so callers must pass a valid code point. U+20AC appends the
    // three bytes E2 82 AC.
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(codePoint));
    string.append(bytes, static_cast<std::size_t>(length));
}

std::size_t StringUTF16Length(std::string_view string) {
    std::size_t length = 0;
    forEachCodePoint(string, [&](UChar32 codePoint, std::size_t, std::size_t) {
        // Code points above U+FFFF count two, as a surrogate pair; U+00E9 counts one, though it
        // takes two bytes in UTF-8.
        length += codePoint < 0 ? 1 : U16_LENGTH(codePoint);
    });
    return length;
}

std::string StringByTruncatingToUTF16Length(std::string_view string, std::size_t maximumLength) {
    if (StringUTF16Length(string) <= maximumLength) {
        return std::string(string);
    }
    std::size_t length = 0;
    std::size_t end = 0;
    for (std::string_view cluster : graphemeClusters(string)) {
        length += StringUTF16Length(cluster);
        // A cluster is kept whole or dropped whole, so the result may be shorter than the limit:
        // "ab" and U+1F600 with a limit of 3 reach 1, 2, then 4, and "ab" is returned.
        if (length > maximumLength) {
            break;
        }
        end += cluster.size();
    }
    return std::string(string.substr(0, end));
}

// Offsets run from 0 to the string's size, both included. "e" with the combining accent U+0301 is
// one cluster of three bytes and gives {0, 3}.
std::vector<std::size_t> StringGraphemeClusterBoundaries(std::string_view string) {
    icu::BreakIterator* iterator = characterBreakIterator();
    if (string.empty() || string.size() > INT32_MAX || iterator == nullptr) {
        // Without break rules (or beyond the iterator's index range) code points are the best boundaries.
        return codePointBoundaries(string);
    }
    UErrorCode status = U_ZERO_ERROR;
    // Over a UTF-8 UText the iterator reports byte offsets, so no mapping back from UTF-16 is
    // needed.
    UText* text = utext_openUTF8(nullptr, string.data(), static_cast<int64_t>(string.size()), &status);
    iterator->setText(text, status);
    std::vector<std::size_t> boundaries;
    if (U_SUCCESS(status)) {
        for (int32_t boundary = iterator->first(); boundary != icu::BreakIterator::DONE;
             boundary = iterator->next()) {
            boundaries.push_back(static_cast<std::size_t>(boundary));
        }
    }
    // The iterator works on its own clone of the UText, so this one can be closed. The clone still
    // refers to the caller's bytes, so the iterator must be given new text before it is used
    // again.
    utext_close(text);
    return U_SUCCESS(status) ? boundaries : codePointBoundaries(string);
}

std::size_t StringGraphemeClusterCount(std::string_view string) {
    // Cannot wrap below zero, since there is at least the boundary 0.
    return StringGraphemeClusterBoundaries(string).size() - 1;
}

bool StringIsWhitespaceAndNewlines(std::string_view string) {
    // Stays true for an empty string, which therefore counts as whitespace.
    bool onlyWhitespace = true;
    forEachCodePoint(string, [&](UChar32 codePoint, std::size_t, std::size_t) {
        onlyWhitespace = onlyWhitespace && u_isUWhiteSpace(codePoint);
    });
    return onlyWhitespace;
}

std::string StringByTrimmingWhitespaceAndNewlines(std::string_view string) {
    // The range starts out inverted and closes around the characters that are not whitespace: " a
    // b " ends with 1 and 4, giving "a b". Text of whitespace alone leaves it inverted and yields
    // an empty string.
    std::size_t start = string.size();
    std::size_t end = 0;
    forEachCodePoint(string, [&](UChar32 codePoint, std::size_t from, std::size_t to) {
        if (!u_isUWhiteSpace(codePoint)) {
            start = std::min(start, from);
            end = to;
        }
    });
    return start < end ? std::string(string.substr(start, end - start)) : std::string();
}

bool StringContainsEmoji(std::string_view string) {
    for (std::string_view cluster : graphemeClusters(string)) {
        if (isEmojiCharacter(cluster)) {
            return true;
        }
    }
    return false;
}

bool StringIsSingleEmoji(std::string_view string) {
    const std::vector<std::string_view> clusters = graphemeClusters(string);
    // A thumbs-up with a skin tone is two code points but one cluster, so it passes; two
    // thumbs-ups do not. The size test also keeps front() from being called on an empty list.
    return clusters.size() == 1 && isEmojiCharacter(clusters.front());
}

std::string StringByFoldingCase(std::string_view string) {
    // Folding can change the length, as "ß" becomes "ss", so offsets into the original do not
    // carry over to the result.
    return utf8String(unicodeString(string).foldCase(U_FOLD_CASE_DEFAULT));
}

std::weak_ordering StringCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    // Plain UTF-16 order would put U+1F600, whose first unit is D83D, before U+FF5E; the flag
    // orders by code point instead. Strings that differ can be equivalent, such as "Straße" and
    // "STRASSE", hence the weak ordering.
    const int8_t order =
        unicodeString(a).caseCompare(unicodeString(b), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER);
    return order < 0   ? std::weak_ordering::less
           : order > 0 ? std::weak_ordering::greater
                       : std::weak_ordering::equivalent;
}
