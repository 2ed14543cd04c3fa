/*
 * Tests how a label's text is cut into line fragments when the first line may have a width of its
 * own, how labels are placed by baseline, and how the fragments are drawn. Helpers build labels
 * and measure text in the same 10-point system font, so widths are derived from the font and not
 * written as fixed numbers. Most tests then turn the metrics into index and length pairs and
 * compare those with substrings of the text.
 */
#include "base/KSStringDrawing.h"

#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKTextLayout.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The height matters because it limits the line count too. The default of 1000 is ample for the
// short texts here, which leaves the limit to the number of lines.
std::shared_ptr<TKLabel> labelWithText(const std::string& text, double width, long lines,
                                       double height = 1000) {
    auto label = std::make_shared<TKLabel>(Rect::make(0, 0, width, height));
    label->setFont(TKFont::systemFontOfSize(10));
    label->setNumberOfLines(lines);
    label->setText(text);
    return label;
}

// Must use the same font and size as labelWithText, or the widths computed from it would no longer
// match where the label breaks.
double widthOf(const std::string& text) {
    TKTextAttributes attributes;
    attributes.font = TKFont::systemFontOfSize(10);
    return TKTextLayout(TKAttributedString(text, attributes), Size{0, 0}, 1).size().width;
}

struct Line {
    std::size_t index;
    std::size_t length;
};

std::vector<Line> linesOf(const KSStringMetrics& metrics) {
    std::vector<Line> lines;
    for (const auto& fragment : metrics) {
        // A fragment tells its start in two ways, and this checks on every use of the helper that
        // they agree.
        EXPECT_EQ(fragment->index(), fragment->range().location);
        lines.push_back({fragment->range().location, fragment->range().length});
    }
    return lines;
}

} // namespace

TEST(KSStringDrawingTests, UnlimitedOrEmptyLabelsYieldNoFragments) {
    // Zero lines means unlimited, and an unlimited label gets no fragments at all, even though it
    // has text and a first-line width.
    EXPECT_EQ(stringMetricsForFirstLineWidth(*labelWithText("some words here", 200, 0), 100)->fragmentCount(),
              0u);
    EXPECT_EQ(stringMetricsForFirstLineWidth(*labelWithText("", 200, 3), 100)->fragmentCount(), 0u);
    // The frame's height limits the lines as well: no room for one line, no lines.
    EXPECT_EQ(stringMetricsForFirstLineWidth(*labelWithText("words", 200, 3, 1), 100)->fragmentCount(), 0u);
}

TEST(KSStringDrawingTests, LinesStartAtVisibleCharactersAndANarrowFirstLineWrapsEarlier) {
    // "  alpha beta gamma": two leading spaces are skipped.
    const std::string text = "  alpha beta gamma";
    // The frame could hold all the visible text on one line, so the break before "gamma" can come
    // only from the narrower first line. Rounding up and adding a little keeps fractions of a
    // point from moving the break.
    const double frameWidth = std::ceil(widthOf("alpha beta gamma")) + 2;
    const double firstWidth = std::ceil(widthOf("alpha beta")) + 1;
    const auto metrics = stringMetricsForFirstLineWidth(*labelWithText(text, frameWidth, 3), firstWidth);
    const auto lines = linesOf(*metrics);
    ASSERT_EQ(lines.size(), 2u);
    // The first fragment covers characters 2 to 11 and the second starts at 13. The space at 12,
    // where the line breaks, belongs to neither.
    EXPECT_EQ(lines[0].index, 2u);
    EXPECT_EQ(text.substr(lines[0].index, lines[0].length), "alpha beta");
    EXPECT_EQ(text.substr(lines[1].index), "gamma");
    EXPECT_DOUBLE_EQ(metrics->fragments()[0]->lineWidth(), firstWidth);
    EXPECT_DOUBLE_EQ(metrics->fragments()[1]->lineWidth(), frameWidth);
}

TEST(KSStringDrawingTests, TextEndingInWhiteSpaceRunsItsLastFragmentToTheEnd) {
    const std::string text = "one two  ";
    const auto lines = linesOf(*stringMetricsForFirstLineWidth(*labelWithText(text, 500, 2), NAN));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].index, 0u);
    // The visible text is 7 characters long, but the fragment takes in both trailing spaces and so
    // has length 9.
    EXPECT_EQ(lines[0].length, text.size());
}

TEST(KSStringDrawingTests, AZeroFirstLineGivesAnEmptyFirstFragment) {
    // Zero is a real width in which nothing fits, unlike NAN. The empty fragment is still kept, so
    // the whole word moves to the second one, starting at index 0.
    const auto metrics = stringMetricsForFirstLineWidth(*labelWithText("hello", 500, 3), 0);
    const auto lines = linesOf(*metrics);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].length, 0u);
    EXPECT_EQ(lines[1].index, 0u);
    EXPECT_EQ(lines[1].length, 5u);
}

TEST(KSStringDrawingTests, TheLastPermittedLineLeavesOutTheWordThatDoesNotFit) {
    const std::string text = "alpha beta gamma";
    const double width = std::ceil(widthOf("alpha beta")) + 1;
    // NAN gives the first line no width of its own, so the frame's width decides. Just one line is
    // allowed, and the fragment stops after 10 of the 16 characters instead of running on to the
    // end.
    const auto lines = linesOf(*stringMetricsForFirstLineWidth(*labelWithText(text, width, 1), NAN));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text.substr(lines[0].index, lines[0].length), "alpha beta");
}

TEST(KSStringDrawingTests, AWordWiderThanTheFrameIsSplitAcrossLines) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    // There is no space to break at and the frame is about ten letters wide, so the 26 letters
    // need several lines. The limit of 10 lines leaves room for them.
    const double width = std::ceil(widthOf("abcdefghij"));
    const auto lines = linesOf(*stringMetricsForFirstLineWidth(*labelWithText(word, width, 10), NAN));
    ASSERT_GE(lines.size(), 2u);
    std::size_t covered = 0;
    for (const auto& line : lines) {
        // Each fragment must start exactly where the one before it ended, so no letter is lost or
        // repeated between lines.
        EXPECT_EQ(line.index, covered);
        EXPECT_GE(line.length, 1u);
        // The small tolerance allows for floating-point error in the measured width.
        EXPECT_LE(widthOf(word.substr(line.index, line.length)), width + 0.001);
        covered += line.length;
    }
    EXPECT_EQ(covered, word.size());
}

TEST(KSStringDrawingTests, ALabelLaidOutAfterAnotherSitsOnTheOthersBaselinePlusTheOffset) {
    const auto above = labelWithText("Above", 200, 1, 30);
    above->setFrame(Rect::make(0, 50, 200, 30));
    const auto below = labelWithText("Below", 200, 1, 20);
    const double y = ks_yPositionForLayoutAfterLabelBaselineOffset(*below, *above, 18);
    // The upper label ends at y = 80, and its baseline lies above that by the distance the helper
    // reports.
    const double aboveBaseline = above->frame().maxY() - ks_baselineOffsetFromBottom(*above);
    // The result is the top of the lower label. Its baseline sits one ascender below the top, so
    // the ascender is subtracted, and the sum is rounded to the screen's scale.
    EXPECT_DOUBLE_EQ(y, RoundToScale(aboveBaseline + 18 - TKFont::systemFontOfSize(10)->ascender(),
                                     TKScreen::mainScreen()->scale()));
    const auto font = TKFont::systemFontOfSize(12);
    const Rect container = Rect::make(0, 10, 100, 100);
    // The container starts at y = 10, so an offset of 20 puts the baseline at 30. The 12-point
    // font passed in is used here, not the label's own 10-point one.
    EXPECT_DOUBLE_EQ(ks_yPositionForLabelWithContainerBoundsBaselineOffsetFont(*below, container, 20, *font),
                     RoundToScale(30 - font->ascender(), TKScreen::mainScreen()->scale()));
    // With a line height the top is found from below: the line's bottom is 30 minus the descender,
    // and the 16 points of the line are taken off that.
    EXPECT_DOUBLE_EQ(
        ks_yPositionForLabelWithContainerBoundsLineHeightBaselineOffsetFont(*below, container, 16, 20, *font),
        RoundToScale(30 - font->descender() - 16, TKScreen::mainScreen()->scale()));
}

TEST(KSStringDrawingTests, DescriptionsNameRangesWidthsAndCounts) {
    auto metrics = std::make_shared<KSStringMetrics>();
    metrics->addFragment(KSLineFragment::fragmentWithIndexLengthLineWidth(3, 4, 12.25));
    const std::string text = metrics->description();
    EXPECT_NE(text.find("1 fragment(s)"), std::string::npos) << text;
    // The match ends at "12.2", so it doesn't matter whether further digits follow.
    EXPECT_NE(text.find("range: {3, 4}; lineWidth: 12.2"), std::string::npos) << text;
}

TEST(KSStringDrawingTests, DrawingPutsEachFragmentOnItsOwnLine) {
    const auto label = labelWithText("alpha beta", 200, 3, 60);
    // The first line has room for "alpha" alone, which forces "beta" onto a second line although
    // the frame could hold both.
    const auto metrics = stringMetricsForFirstLineWidth(*label, std::ceil(widthOf("alpha")) + 1);
    ASSERT_EQ(metrics->fragmentCount(), 2u);
    const double lineHeight = TKFont::systemFontOfSize(10)->lineHeight();
    // A scale of 1 makes one point one pixel, so the line heights below can serve as row numbers.
    // The image has the label's size.
    TKGraphicsBeginImageContextWithOptions(Size{200, 60}, false, 1);
    // With a null context the drawing goes to the current one, which is the image context just
    // begun.
    drawWithMetricsInContext(*label, *metrics, nullptr);
    // The image has to be taken before the context is ended.
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    // Ink in a band of rows, across the whole width.
    auto inkBetween = [&](double top, double bottom) {
        // Both bounds are cut to whole rows and the lower edge is left out, so neighbouring bands
        // don't share a row.
        for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
            for (int x = 0; x < 200; ++x) {
                if (image->pixelBuffer()->pixelAt(x, y).alpha != 0) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkBetween(0, lineHeight));
    EXPECT_TRUE(inkBetween(lineHeight, 2 * lineHeight));
    // Starting one point further down keeps ink on the edge of the second line from counting as a
    // third line.
    EXPECT_FALSE(inkBetween(2 * lineHeight + 1, 60));
}
