/*
 * Checks that a font is replaced by a smaller one when text in one of the given scripts grows
 * taller than the font's line, and that the same font object comes back otherwise. Heights are
 * measured by laying the text out, both to prove that the samples overflow and to check that the
 * adjusted font fits them into the original line height.
 */
#include "graphics/TKFontScripts.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKFont.h"
#include "graphics/TKTextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Lao words with marks above, an Arabic word reaching below the line, and
// Latin words with accents above and below.
const std::string kLao = "\xE0\xBB\x81\xE0\xBA\xAA\xE0\xBB\x89\xE0\xBA\x87 \xE0\xBA\x81\xE0\xBA\xB5\xE0\xBB\x88";
const std::string kArabic = "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A";
// Split before the a, which would otherwise be read as a further hex digit of the escape.
const std::string kLatin = "\xC3\x85ngstr\xC3\xB6m \xC3\x87" "a";

double lineHeightOf(const std::string& text, const std::shared_ptr<const TKFont>& font) {
    TKTextAttributes attributes;
    attributes.font = font;
    const TKTextLayout layout(TKAttributedString(text, attributes), {}, 1);
    // The union counts ink that reaches beyond the logical rect as well as the logical rect
    // itself.
    return layout.logicalRect().unionWith(layout.inkRect()).height();
}

} // namespace

TEST(TKFontScriptsTests, TextOfAScriptOfTheSetThatOutgrowsTheLineTakesASmallerFont) {
    const auto font = TKFont::systemFontOfSize(12);
    struct Case {
        std::string text;
        TKFontScriptSet scripts;
    };
    for (const Case& c : {Case{kLao, TKFontScriptsStackedMarks}, Case{kArabic, TKFontScriptsArabic}}) {
        const std::string& text = c.text;
        SCOPED_TRACE(text);
        ASSERT_GT(lineHeightOf(text, font), font->lineHeight()) << "the fixture must outgrow the line";
        const auto adjusted = TKFontAdjustedForScriptsOfString(font, text, c.scripts);
        ASSERT_NE(adjusted, font);
        EXPECT_EQ(adjusted->familyName(), font->familyName());
        EXPECT_LT(adjusted->pointSize(), 12);
        EXPECT_GE(adjusted->pointSize(), 9) << "never under three quarters";
        // A size of 10.5 passes, as 21 is whole; 10.3 would not.
        EXPECT_EQ(adjusted->pointSize() * 2, std::floor(adjusted->pointSize() * 2)) << "whole half points";
        EXPECT_LE(lineHeightOf(text, adjusted), font->lineHeight());
    }
}

TEST(TKFontScriptsTests, OtherTextKeepsTheFont) {
    const auto font = TKFont::systemFontOfSize(12);
    struct Case {
        const char* name;
        std::string text;
        TKFontScriptSet scripts;
    };
    // The last row puts the first two bytes of a three-byte character before valid Lao. The Lao
    // alone would qualify for a smaller font, but the broken start rules out a change.
    const Case cases[] = {
        {"Latin with accents", kLatin, TKFontScriptsStackedMarks | TKFontScriptsArabic},
        {"a script outside the set", kArabic, TKFontScriptsStackedMarks},
        {"another script outside the set", kLao, TKFontScriptsArabic},
        {"no scripts", kLao, 0},
        {"empty", "", TKFontScriptsStackedMarks},
        {"not UTF-8", kLao.substr(0, 2) + kLao, TKFontScriptsStackedMarks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TKFontAdjustedForScriptsOfString(font, c.text, c.scripts), font);
    }
    EXPECT_EQ(TKFontAdjustedForScriptsOfString(nullptr, kLao, TKFontScriptsStackedMarks), nullptr);
}
