/*
 * Runs the string helpers over tables of awkward text: ill-formed UTF-8, surrogate pairs,
 * combining marks, joined emoji and flags. The helpers measure in different units, so expected
 * numbers may be bytes, UTF-16 units or grapheme clusters depending on the function. Many failure
 * messages print the input, because a loop over cases would not otherwise show which one failed.
 */
#include "foundation/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StringsTests, UTF8Validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The text with an embedded NUL is given its length, since a string built from the bare
    // literal would stop at the NUL.
    const std::vector<Case> cases = {
        {"", true},
        {"Straße 😀", true},
        {std::string("a\0b", 3), true},
        {"\xC0\x80", false},         // overlong NUL
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE2\x82", false},         // cut short
        {"a\xFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringIsValidUTF8(c.text), c.valid) << c.text;
    }
}

TEST(StringsTests, UTF16LengthCountsSurrogatePairsAndIllFormedBytes) {
    EXPECT_EQ(StringUTF16Length(""), 0u);
    EXPECT_EQ(StringUTF16Length("Straße"), 6u);
    EXPECT_EQ(StringUTF16Length("a😀b"), 4u);
    // The ill-formed byte counts as one unit. The literal is split because the b would otherwise
    // be read as another digit of the hex escape.
    EXPECT_EQ(StringUTF16Length(std::string("a\xFF") + "b"), 3u);
}

TEST(StringsTests, TruncatingNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // Limits count UTF-16 units. In the first case the emoji needs units 2 and 3, so at limit 2
    // only the a fits. The family is three emoji of two units plus two joiners, 8 in all, so limit
    // 7 leaves nothing, and the x behind it is not taken instead.
    const std::vector<Case> cases = {
        {"a😀b", 2, "a"},
        {"a😀b", 3, "a😀"},
        {"a😀b", 4, "a😀b"},
        {"abc", 0, ""},
        {"", 5, ""},
        {"e\u0301x", 1, ""}, // the accent stays with its letter
        {"e\u0301x", 2, "e\u0301"},
        {"👨‍👩‍👧x", 7, ""},              // a family is one character of 8 units
        {"🇩🇪🇫🇷", 7, "🇩🇪"},                           // a flag is one character of 4 units
        {std::string("ab\xFF") + "cd", 3, "ab\xFF"}, // ill-formed bytes pass through untouched
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringByTruncatingToUTF16Length(c.text, c.limit), c.expected)
            << c.text << " at " << c.limit;
    }
}

TEST(StringsTests, GraphemeClusters) {
    EXPECT_EQ(StringGraphemeClusterBoundaries(""), std::vector<std::size_t>{0});
    // Boundaries are byte offsets that include the start and the end: one byte for a, four for the
    // emoji. Empty text has the single boundary 0.
    EXPECT_EQ(StringGraphemeClusterBoundaries("a😀"), (std::vector<std::size_t>{0, 1, 5}));
    EXPECT_EQ(StringGraphemeClusterCount("e\u0301👍🏽"), 2u);
    // Four regional indicators in a row pair up from the left into two flags.
    EXPECT_EQ(StringGraphemeClusterCount("🇩🇪🇫🇷"), 2u);
    EXPECT_EQ(StringGraphemeClusterCount("\r\n"), 1u);
    EXPECT_EQ(StringGraphemeClusterCount(std::string("a\xFF") + "b"), 3u);
}

TEST(StringsTests, WhitespaceAndNewlines) {
    EXPECT_TRUE(StringIsWhitespaceAndNewlines(""));
    EXPECT_TRUE(StringIsWhitespaceAndNewlines(" \t\r\n\u00A0\u2028\u3000"));
    EXPECT_FALSE(StringIsWhitespaceAndNewlines(" a "));
    EXPECT_FALSE(StringIsWhitespaceAndNewlines("\u200B")); // zero-width space is not white space

    // Only the ends are trimmed, by whole characters: the three-byte U+3000 goes, while the space
    // between the words stays.
    EXPECT_EQ(StringByTrimmingWhitespaceAndNewlines(" \n héllo wörld\u3000\t"), "héllo wörld");
    EXPECT_EQ(StringByTrimmingWhitespaceAndNewlines("a"), "a");
    EXPECT_EQ(StringByTrimmingWhitespaceAndNewlines(" \n "), "");
    EXPECT_EQ(StringByTrimmingWhitespaceAndNewlines(""), "");
}

TEST(StringsTests, Emoji) {
    struct Case {
        std::string text;
        bool contains;
        bool single;
    };
    // Text can contain emoji without being a single one, but not the reverse. A variation selector
    // can decide the matter: U+FE0F turns the plain heart into an emoji, and U+FE0E turns the face
    // into text. Digits and # count only as part of a keycap sequence.
    const std::vector<Case> cases = {
        {"😀", true, true},         {"👨‍👩‍👧", true, true},
        {"🇩🇪", true, true},        {"👍🏽", true, true},
        {"1️⃣", true, true},   {"❤️", true, true},
        {"😀😀", true, false},       {"hi 😀", true, false},
        {"❤", false, false}, // text presentation unless asked for emoji
        {"😀\uFE0E", false, false}, {"1", false, false},
        {"#", false, false},       {"©", false, false},
        {"abc", false, false},     {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringContainsEmoji(c.text), c.contains) << c.text;
        EXPECT_EQ(StringIsSingleEmoji(c.text), c.single) << c.text;
    }
}

TEST(StringsTests, CaseFoldingCoversNonASCIILetters) {
    // Folding can lengthen text, as one ß becomes two letters, so lengths or offsets from the
    // original do not carry over.
    EXPECT_EQ(StringByFoldingCase("Straße"), "strasse");
    EXPECT_EQ(StringCaseInsensitiveCompare("Straße", "STRASSE"), std::weak_ordering::equivalent);
    // The final sigma and the ordinary one fold to the same letter, so the two spellings match.
    EXPECT_EQ(StringCaseInsensitiveCompare("ΣΊΣΥΦΟΣ", "σίσυφος"), std::weak_ordering::equivalent);
    // Ordered as folded text, not by bytes ("B" sorts before "a" in ASCII).
    EXPECT_EQ(StringCaseInsensitiveCompare("almond", "Banana"), std::weak_ordering::less);
    EXPECT_EQ(StringCaseInsensitiveCompare("Zebra", "almond"), std::weak_ordering::greater);
    // Code point order beyond the basic plane, like the byte order of UTF-8.
    EXPECT_EQ(StringCaseInsensitiveCompare("\uFF21", "😀"), std::weak_ordering::less);
}
