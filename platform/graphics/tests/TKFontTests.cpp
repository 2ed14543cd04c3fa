/*
 * Checks the font class against a font set of exactly two families, so the expected numbers can be
 * exact. Several tests go through the text layout: a helper lays a string out in a font and
 * returns its width, and equal or different widths tell which face was picked. Slant is read from
 * pixels instead, by a second helper that draws a letter into a bitmap and measures how far its
 * ink leans. Bad input shows up as a null font, an exception, or a false result, with a logged
 * error for unknown names and refused configurations.
 */
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKFont.h"
#include "graphics/TKFontSet.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKTextLayout.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Callers compare these widths with ==, which works because laying out the same string in the same
// face gives the same double each time.
double widthOf(const std::string& text, const std::shared_ptr<const TKFont>& font) {
    TKTextAttributes attributes;
    attributes.font = font;
    return TKTextLayout(TKAttributedString(text, attributes), {}).size().width;
}

// How far the ink of a drawn "l" leans: the leftmost inked column of its top
// row less that of its bottom row, in pixels (about 0 for an upright face).
int leanOfAnL(const std::shared_ptr<const TKFont>& font) {
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {60, 60}, 1, TKBitmapColorModel::RGB, false);
    TKTextAttributes attributes;
    attributes.font = font;
    TKTextLayout(TKAttributedString("l", attributes), {}).drawInContextAtPoint(*context, {10, 5});
    const TKPixelBuffer& pixels = context->pixelBuffer();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // The bitmap starts clear, so alpha above 128 means ink covers about half the pixel or
            // more, and faint antialiased edges are passed over. The first inked row alone sets
            // top, while bottom is overwritten by each later one. First columns of 20 and 14 give
            // a lean of 6; a blank picture leaves both at -1 and gives 0.
            if (pixels.pixelAt(x, y).alpha > 128) {
                if (top < 0) {
                    top = x;
                }
                bottom = x;
                break;
            }
        }
    }
    return top - bottom;
}

} // namespace

TEST(TKFontTests, TheFontSetHoldsOnlyThePinnedFamilies) {
    EXPECT_EQ(TKFontSet::familyNames(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
}

TEST(TKFontTests, SystemFontsAreDejaVuSansByWeight) {
    auto regular = TKFont::systemFontOfSize(17);
    EXPECT_EQ(regular->familyName(), "DejaVu Sans");
    EXPECT_EQ(regular->pointSize(), 17);
    EXPECT_EQ(regular->weight(), TKFontWeightRegular);
    EXPECT_EQ(regular->numberSpacing(), std::nullopt);

    auto bold = TKFont::boldSystemFontOfSize(17);
    EXPECT_EQ(bold->weight(), TKFontWeightBold);
    // Equality goes by value, so two fonts made by different calls are equal when their traits
    // are, and equal fonts must hash alike. Size, weight and number spacing each set fonts apart.
    EXPECT_TRUE(bold->isEqual(*TKFont::systemFontOfSizeWeight(17, TKFontWeightBold)));
    EXPECT_EQ(bold->hash(), TKFont::systemFontOfSizeWeight(17, TKFontWeightBold)->hash());
    EXPECT_FALSE(bold->isEqual(*regular));
    EXPECT_FALSE(regular->isEqual(*regular->fontWithSize(13)));

    auto digits = TKFont::monospacedDigitSystemFontOfSizeWeight(17, TKFontWeightRegular);
    EXPECT_EQ(digits->numberSpacing(), TKFontNumberSpacing::Monospaced);
    EXPECT_FALSE(digits->isEqual(*regular));
    EXPECT_TRUE(digits->isEqual(*regular->fontByAddingNumberSpacing(TKFontNumberSpacing::Monospaced)));

    EXPECT_EQ(bold->description(), "TKFont \"DejaVu Sans\" 17 weight 0.4");
    EXPECT_EQ(digits->description(), "TKFont \"DejaVu Sans\" 17 weight 0 monospaced figures");
}

// The values are the face's own at 17 points; they hold on any machine with
// the project's packages, whatever other fonts it has.
TEST(TKFontTests, MetricsAreExactAndAgreeWithTheLayout) {
    auto font = TKFont::systemFontOfSize(17);
    EXPECT_EQ(font->ascender(), 15.7802734375);
    // The descender is negative because it lies below the baseline, so the line height is
    // 15.7802734375 + 4.0087890625 + 0 = 19.7890625. These fractions are exact in binary, so no
    // tolerance is needed.
    EXPECT_EQ(font->descender(), -4.0087890625);
    EXPECT_EQ(font->leading(), 0);
    EXPECT_EQ(font->lineHeight(), 19.7890625);
    EXPECT_EQ(font->capHeight(), 12.3935546875);
    EXPECT_EQ(font->xHeight(), 9.296875);

    TKTextAttributes attributes;
    attributes.font = font;
    TKTextLayout line(TKAttributedString("Hxg", attributes), {});
    EXPECT_EQ(line.size().height, font->lineHeight());
    // The baseline is measured down from the top of the line, hence equal to the ascender.
    EXPECT_EQ(line.baseline(), font->ascender());
}

TEST(TKFontTests, WeightsTakeTheNearestFaceOfTheSet) {
    const std::string text = "Hello, world";
    const double regular = widthOf(text, TKFont::systemFontOfSize(17));
    const double bold = widthOf(text, TKFont::boldSystemFontOfSize(17));
    // If both faces were equally wide, the cases below would pass whichever one was picked.
    EXPECT_GT(bold, regular);
    struct Case {
        TKFontWeight weight;
        double width;
    };
    // The widths show just two upright faces at work: everything up to medium is drawn with the
    // regular one, and semibold already takes the bold one.
    for (const Case& weightCase : {Case{TKFontWeightThin, regular}, Case{TKFontWeightLight, regular},
                                   Case{TKFontWeightMedium, regular}, Case{TKFontWeightSemibold, bold}}) {
        EXPECT_EQ(widthOf(text, TKFont::systemFontOfSizeWeight(17, weightCase.weight)), weightCase.width)
            << "weight " << weightCase.weight;
    }
}

TEST(TKFontTests, AnItalicFontTakesTheSlantedFaceOfItsWeight) {
    const auto upright = TKFont::systemFontOfSize(40);
    const auto italic = upright->fontWithSlant(TKFontSlant::Italic);
    EXPECT_EQ(upright->slant(), TKFontSlant::Upright);
    EXPECT_EQ(italic->slant(), TKFontSlant::Italic);
    EXPECT_FALSE(italic->isEqual(*upright));
    EXPECT_TRUE(italic->fontWithSlant(TKFontSlant::Upright)->isEqual(*upright));
    EXPECT_TRUE(italic->fontWithSize(13)->isEqual(*TKFont::systemFontOfSize(13)->fontWithSlant(TKFontSlant::Italic)));
    EXPECT_EQ(italic->description(), "TKFont \"DejaVu Sans\" 40 weight 0 italic");

    // Without a slanted face in the set the upright one would be drawn.
    EXPECT_LE(std::abs(leanOfAnL(upright)), 1);
    // At 40 points the slant shifts the top of the stem by several pixels, well beyond the single
    // pixel allowed for an upright one.
    EXPECT_GE(leanOfAnL(italic), 4);
    EXPECT_GE(leanOfAnL(TKFont::boldSystemFontOfSize(40)->fontWithSlant(TKFontSlant::Italic)), 4);
    // The slanted face keeps the upright one's line metrics.
    EXPECT_EQ(italic->lineHeight(), upright->lineHeight());
}

TEST(TKFontTests, MonospacedDigitsHaveOneAdvance) {
    auto font = TKFont::monospacedDigitSystemFontOfSizeWeight(17, TKFontWeightRegular);
    EXPECT_EQ(widthOf("1111", font), widthOf("0000", font));
    // Four equal advances of 10.81640625 points.
    EXPECT_EQ(widthOf("1111", font), 43.265625);
}

TEST(TKFontTests, FontsByNameComeOnlyFromTheSet) {
    auto mono = TKFont::fontWithNameSize("DejaVu Sans Mono", 12);
    ASSERT_NE(mono, nullptr);
    // A narrow and a wide letter match only in a fixed-pitch face, so this proves the mono family
    // is really used.
    EXPECT_EQ(widthOf("iiii", mono), widthOf("MMMM", mono));

    // An unknown family gives null and a logged error, never a substitute face.
    EXPECT_EQ(TKFont::fontWithNameSize("Helvetica", 12), nullptr);
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage(LogLevel::Error, "The font set has no family Helvetica"));
}

TEST(TKFontTests, ASizeMustBePositiveAndFinite) {
    // NaN and infinity need their own cases: NaN fails every ordered comparison, so a plain "size
    // <= 0" check would let it through, and infinity is positive.
    for (double size :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(TKFont::systemFontOfSize(size), InternalInconsistencyException) << size;
    }
}

TEST(TKFontTests, AnUnusableConfigurationIsRefusedAndTheSetKept) {
    // This file is well formed but names a folder that doesn't exist, so it yields no fonts. That
    // is a different failure from the missing file, yet both must be refused with the same
    // message.
    const std::string empty = TestEnvironment::home() + "/empty.conf";
    ASSERT_EQ(FileManager::writeAtomically(empty,
                                           std::string("<?xml version=\"1.0\"?>\n"
                                                       "<fontconfig><dir>/nonexistent</dir></fontconfig>\n")),
              std::nullopt);

    for (const std::string& path : {TestEnvironment::home() + "/missing.conf", empty}) {
        EXPECT_FALSE(TKFontSet::installConfigurationFile(path));
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error,
                                                            "Cannot load the font configuration " + path));
    }
    EXPECT_EQ(TKFontSet::familyNames(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
    // Measuring text again shows that the earlier set still serves fonts after the refusals,
    // beyond merely listing its families.
    EXPECT_EQ(widthOf("Hello, world", TKFont::systemFontOfSize(17)), 100.708984375);
}
