/*
 * Exercises attributed strings through their runs: stretches of text with equal attributes that
 * cover the string in order. Setting or adding attributes on a range splits runs at its ends, and
 * neighbours that end up equal are joined. Ranges are a start and a length in bytes of UTF-8, must
 * not cut a character, and can be converted from and to UTF-16 units. The helpers build attributes
 * with a single field set, which lets the tests tell merging from replacing.
 */
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKMutableAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TKTextAttributes withFont(std::shared_ptr<const TKFont> font) {
    TKTextAttributes attributes;
    attributes.font = std::move(font);
    return attributes;
}

TKTextAttributes withColor(std::shared_ptr<const TKColor> color) {
    TKTextAttributes attributes;
    attributes.foregroundColor = std::move(color);
    return attributes;
}

std::vector<TKTextRange> runRanges(const TKAttributedString& string) {
    std::vector<TKTextRange> ranges;
    for (const TKAttributedString::Run& run : string.runs()) {
        ranges.push_back(run.range);
    }
    return ranges;
}

} // namespace

TEST(TKAttributedStringTests, ANewStringIsOneRunAndTheEmptyStringNone) {
    auto font = TKFont::systemFontOfSize(14);
    TKAttributedString string("Hello", withFont(font));
    ASSERT_EQ(string.runs().size(), 1u);
    EXPECT_EQ(string.runs()[0].range, (TKTextRange{0, 5}));
    EXPECT_TRUE(string.runs()[0].attributes.font->isEqual(*font));
    EXPECT_TRUE(TKAttributedString("", withFont(font)).runs().empty());
}

TEST(TKAttributedStringTests, SettingAttributesSplitsRunsAndEqualNeighboursJoin) {
    auto regular = TKFont::systemFontOfSize(14);
    TKMutableAttributedString string("Hello world", withFont(regular));
    string.setAttributesRange(withFont(TKFont::boldSystemFontOfSize(14)), {6, 5});
    EXPECT_EQ(runRanges(string), (std::vector<TKTextRange>{{0, 6}, {6, 5}}));

    // Receives the range of the whole run around the index: index 7 lies in {6, 5}, and index 5,
    // the space, is the last byte of {0, 6}.
    TKTextRange effective;
    EXPECT_EQ(string.attributesAtIndexEffectiveRange(7, &effective).font->weight(), TKFontWeightBold);
    EXPECT_EQ(effective, (TKTextRange{6, 5}));
    EXPECT_EQ(string.attributesAtIndexEffectiveRange(5, &effective).font->weight(), TKFontWeightRegular);
    EXPECT_EQ(effective, (TKTextRange{0, 6}));

    // A font equal by value to the first run's joins the runs again.
    string.setAttributesRange(withFont(TKFont::systemFontOfSize(14)), {6, 5});
    EXPECT_EQ(runRanges(string), (std::vector<TKTextRange>{{0, 11}}));
}

TEST(TKAttributedStringTests, AddingAttributesKeepsTheOthers) {
    TKMutableAttributedString string("one two three", withColor(TKColor::whiteColor()));
    string.addAttributesRange(withFont(TKFont::boldSystemFontOfSize(14)), {4, 3});
    // Has kern alone set; the unset fields must leave the existing font and colour in place. Since
    // it is added over the text's full 13 bytes, the runs change alike and stay three.
    TKTextAttributes kerned;
    kerned.kern = -0.5;
    string.addAttributesRange(kerned, {0, 13});

    ASSERT_EQ(runRanges(string), (std::vector<TKTextRange>{{0, 4}, {4, 3}, {7, 6}}));
    for (const TKAttributedString::Run& run : string.runs()) {
        EXPECT_TRUE(run.attributes.foregroundColor->isEqual(*TKColor::whiteColor()));
        EXPECT_EQ(run.attributes.kern, -0.5);
    }
    EXPECT_EQ(string.runs()[0].attributes.font, nullptr);
    EXPECT_EQ(string.runs()[1].attributes.font->weight(), TKFontWeightBold);
    EXPECT_EQ(string.description(),
              "one {foregroundColor = TKColor WA 1 1; kern = -0.5}"
              "two{font = TKFont \"DejaVu Sans\" 14 weight 0.4; foregroundColor = TKColor WA 1 "
              "1; kern = -0.5} three{foregroundColor = TKColor WA 1 1; kern = -0.5}");
}

TEST(TKAttributedStringTests, CopiesCompareByValue) {
    TKMutableAttributedString mutableString("Hello", withFont(TKFont::systemFontOfSize(14)));
    std::shared_ptr<const TKAttributedString> copy = mutableString.copy();
    EXPECT_TRUE(copy->isEqual(mutableString));
    EXPECT_TRUE(mutableString.isEqual(*copy));
    EXPECT_EQ(copy->hash(), mutableString.hash());
    // Built from a separate string and font object, so equality cannot rest on shared pointers.
    EXPECT_TRUE(copy->isEqual(TKAttributedString("Hello", withFont(TKFont::systemFontOfSize(14)))));

    // The copy must not follow later changes to the mutable string.
    mutableString.addAttributesRange(withColor(TKColor::blackColor()), {0, 1});
    EXPECT_FALSE(copy->isEqual(mutableString));
    EXPECT_FALSE(copy->isEqual(TKAttributedString("Hello")));
}

TEST(TKAttributedStringTests, RangesMustLieWithinTheTextAndBetweenCharacters) {
    // The literal is split because a hex escape takes as many hex digits as follow, and b is one:
    // it would be read as part of the escape before it.
    TKMutableAttributedString string("a\xC3\xA9"
                                     "b"); // "aéb": é is two bytes
    TKTextAttributes attributes = withColor(TKColor::blackColor());
    // The text is 4 bytes, with é at 1 and 2. {0, 5} and {4, 1} run past the end, {2, 1} starts
    // inside é and {0, 2} ends inside it. In the last range start plus length wraps round to 1, so
    // a check on the sum alone would let it through.
    const TKTextRange bad[] = {{0, 5}, {4, 1}, {2, 1}, {0, 2}, {static_cast<std::size_t>(-1), 2}};
    for (const TKTextRange& range : bad) {
        EXPECT_THROW(string.setAttributesRange(attributes, range), InternalInconsistencyException)
            << range.description();
        EXPECT_THROW(string.addAttributesRange(attributes, range), InternalInconsistencyException)
            << range.description();
    }
    EXPECT_THROW(string.attributesAtIndexEffectiveRange(4), InternalInconsistencyException);
    string.setAttributesRange(attributes, {1, 2});
    EXPECT_EQ(runRanges(string), (std::vector<TKTextRange>{{0, 1}, {1, 2}, {3, 1}}));
}

TEST(TKAttributedStringTests, UTF16RangesConvertToWholeCharacters) {
    // "a😀éb": 'a' 1 byte / 1 unit, 😀 4 bytes / 2 units, é 2 bytes / 1 unit.
    TKAttributedString string("a\xF0\x9F\x98\x80\xC3\xA9"
                              "b");
    // The string has 8 bytes and 5 units, so {0, 5} maps to {0, 8}, and the empty range at the
    // end, {5, 0}, to {8, 0}.
    struct Case {
        TKTextRange utf16;
        TKTextRange bytes;
    };
    // {2, 1} ends inside the surrogate pair, so it takes the whole emoji.
    const Case cases[] = {
        {{0, 1}, {0, 1}}, {{1, 2}, {1, 4}}, {{3, 1}, {5, 2}},
        {{0, 5}, {0, 8}}, {{2, 1}, {1, 4}}, {{5, 0}, {8, 0}},
    };
    for (const Case& conversion : cases) {
        EXPECT_EQ(string.rangeForUTF16Range(conversion.utf16), conversion.bytes)
            << conversion.utf16.description();
    }
    EXPECT_EQ(string.utf16RangeForRange({1, 6}), (TKTextRange{1, 3}));
    // Would end at unit 6, past the 5 there are.
    EXPECT_THROW(string.rangeForUTF16Range({4, 2}), InternalInconsistencyException);
}

TEST(TKAttributedStringTests, IllFormedTextAndNulCharactersBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(TKAttributedString("a\xFF"
                                 "b")
                  .string(),
              "a" + replacement + "b");
    // The explicit length keeps the NUL and the b after it; built from the bare literal, the
    // string would stop at the NUL.
    EXPECT_EQ(TKAttributedString(std::string("a\0b", 3)).string(), "a" + replacement + "b");
    EXPECT_EQ(TKAttributedString("caf\xC3\xA9").string(), "caf\xC3\xA9");
}
