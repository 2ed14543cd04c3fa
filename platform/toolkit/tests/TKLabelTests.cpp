/*
 * Checks a label's defaults, its measuring, the ways it fits text into too little room, and its
 * drawing. Most tests go through textLayoutFittingSize, whose layout tells the size, the visible
 * text and whether it was cut. The limits for the fitting tests are worked out from the text's own
 * natural width and not from fixed numbers. The drawing test compares lit pixels with the ink
 * rectangle of that same layout.
 */
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKMutableAttributedString.h"
#include "graphics/TKTextLayout.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Three bytes long in UTF-8, so the check for a trailing ellipsis has to cut by size() and not by
// one char.
const std::string kEllipsis = "\xE2\x80\xA6";
const std::string kTitle = "Wallpaper Settings";

std::shared_ptr<TKLabel> labelWithText(const std::string& text) {
    auto label = std::make_shared<TKLabel>();
    label->setText(text);
    return label;
}

// An empty fitting size sets no limit, so this is the width of the text at full size and spacing.
double naturalWidth(const TKLabel& label) {
    return label.textLayoutFittingSize({}).size().width;
}

} // namespace

TEST(TKLabelTests, Defaults) {
    TKLabel label;
    EXPECT_EQ(label.text(), "");
    EXPECT_TRUE(label.font()->isEqual(*TKFont::systemFontOfSize(17)));
    EXPECT_TRUE(label.textColor()->isEqual(*TKColor::blackColor()));
    EXPECT_EQ(label.textAlignment(), TKTextAlignment::Natural);
    EXPECT_EQ(label.lineBreakMode(), TKLineBreakMode::TruncatingTail);
    EXPECT_EQ(label.numberOfLines(), 1);
    EXPECT_FALSE(label.adjustsFontSizeToFitWidth());
    EXPECT_EQ(label.minimumScaleFactor(), 0);
    EXPECT_FALSE(label.allowsDefaultTighteningForTruncation());
}

TEST(TKLabelTests, SizeThatFitsMeasuresThroughTheTextLayout) {
    auto label = labelWithText("Hello, world");
    // 100.708984375 by 19.7890625, rounded up.
    EXPECT_EQ(label->sizeThatFits({50, 10}), (Size{101, 20}));

    label->setText("The quick brown fox jumps over the lazy dog");
    label->setNumberOfLines(0);
    // Zero lines means as many as needed. Five lines of 19.79 points make 98.95, rounded up to 99,
    // and the offered height of 0 is not a limit. The width is that of the widest line and not the
    // 100 offered.
    EXPECT_EQ(label->sizeThatFits({100, 0}), (Size{96, 99}));
    // The second line ends in an ellipsis and takes the whole width.
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({100, 0}), (Size{100, 40}));

    label->setText("");
    // Empty text takes no room at all, not even the height of a line.
    EXPECT_EQ(label->sizeThatFits({100, 100}), (Size{0, 0}));

    label->setText("Hello, world");
    label->setFont(TKFont::boldSystemFontOfSize(17));
    EXPECT_EQ(label->sizeThatFits({}), (Size{116, 20}));
    label->sizeToFit();
    EXPECT_EQ(label->bounds().size, (Size{116, 20}));
}

TEST(TKLabelTests, TheLabelsAttributesServeWhereTheAttributedTextHasNone) {
    auto bold = TKFont::boldSystemFontOfSize(20);
    TKMutableAttributedString text("Hello world");
    TKTextAttributes boldAttributes;
    boldAttributes.font = bold;
    // The range is a start and a length: {6, 5} covers "world" and leaves "Hello " without a font
    // of its own.
    text.addAttributesRange(boldAttributes, {6, 5});

    auto label = std::make_shared<TKLabel>();
    label->setFont(TKFont::systemFontOfSize(13));
    label->setAttributedText(text.copy());
    EXPECT_EQ(label->text(), "Hello world");

    TKMutableAttributedString expected("Hello world");
    TKTextAttributes labelAttributes;
    labelAttributes.font = TKFont::systemFontOfSize(13);
    // The expected text spells out the label's font for the first six characters, which the label
    // must fill in by itself.
    expected.setAttributesRange(labelAttributes, {0, 6});
    expected.setAttributesRange(boldAttributes, {6, 5});
    Size expectedSize = TKTextLayout(expected, {}).size();
    // The label rounds each side up to whole points, so the plain layout's size is rounded the
    // same way.
    EXPECT_EQ(label->sizeThatFits({}), (Size{std::ceil(expectedSize.width), std::ceil(expectedSize.height)}));

    label->setAttributedText(nullptr);
    EXPECT_EQ(label->text(), "");
}

// Tightening narrows the text until it fits; only text that does not fit at
// the tightest spacing is ellipsized, and then at its own spacing.
TEST(TKLabelTests, TightensItsSpacingBeforeItEllipsizes) {
    auto label = labelWithText(kTitle);
    const double natural = naturalWidth(*label);
    // Three points spread over the 18 characters of the title are about 0.17 each, which
    // tightening can take up. Thirty points would be about 1.7 each, which is too much.
    const Size slightlyTooNarrow{natural - 3, 20};
    const Size muchTooNarrow{natural - 30, 20};

    TKTextLayout untightened = label->textLayoutFittingSize(slightlyTooNarrow);
    EXPECT_TRUE(untightened.isTruncated());
    EXPECT_NE(untightened.visibleText().find(kEllipsis), std::string::npos);

    label->setAllowsDefaultTighteningForTruncation(true);
    TKTextLayout tightened = label->textLayoutFittingSize(slightlyTooNarrow);
    EXPECT_FALSE(tightened.isTruncated());
    EXPECT_EQ(tightened.visibleText(), kTitle);
    EXPECT_LE(tightened.size().width, slightlyTooNarrow.width);
    // No more tightening than needed: within a few hundredths of a point.
    EXPECT_GT(tightened.size().width, slightlyTooNarrow.width - 0.1);

    TKTextLayout ellipsized = label->textLayoutFittingSize(muchTooNarrow);
    EXPECT_TRUE(ellipsized.isTruncated());
    EXPECT_EQ(ellipsized.visibleText().substr(ellipsized.visibleText().size() - kEllipsis.size()), kEllipsis);
    label->setAllowsDefaultTighteningForTruncation(false);
    // Tightened letters could leave room for more text before the ellipsis. The same visible text
    // with tightening off shows that it was given up here.
    EXPECT_EQ(label->textLayoutFittingSize(muchTooNarrow).visibleText(), ellipsized.visibleText());
}

TEST(TKLabelTests, ShrinksItsFontDownToTheMinimumScaleFactor) {
    auto label = labelWithText(kTitle);
    const double natural = naturalWidth(*label);
    // Fitting this box takes a font scale of about 0.8, which a minimum of 0.5 allows and one of
    // 0.9 does not.
    const Size box{natural * 0.8, 20};
    label->setAdjustsFontSizeToFitWidth(true);

    label->setMinimumScaleFactor(0.5);
    TKTextLayout shrunk = label->textLayoutFittingSize(box);
    EXPECT_FALSE(shrunk.isTruncated());
    EXPECT_EQ(shrunk.visibleText(), kTitle);
    EXPECT_LE(shrunk.size().width, box.width);
    // The shrunken text must fill nearly the whole box, so a jump straight to the minimum scale
    // would fail here.
    EXPECT_GT(shrunk.size().width, box.width * 0.98);

    label->setMinimumScaleFactor(0.9);
    TKTextLayout atTheMinimum = label->textLayoutFittingSize(box);
    EXPECT_TRUE(atTheMinimum.isTruncated());
    // The font is shrunk as far as allowed even though the text is cut anyway, so the line is
    // lower than at full size.
    EXPECT_LT(atTheMinimum.size().height, label->font()->lineHeight());

    // A factor of 0 keeps the font's size.
    label->setMinimumScaleFactor(0);
    // Shrinking is still switched on here; the factor of 0 alone keeps the full line height.
    EXPECT_EQ(label->textLayoutFittingSize(box).size().height, label->font()->lineHeight());
}

TEST(TKLabelTests, DrawsIntoTheCurrentContextCentredVertically) {
    auto label = labelWithText("Hello");
    label->setTextColor(TKColor::whiteColor());
    label->setTextAlignment(TKTextAlignment::Center);
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {100, 60}, 1, TKBitmapColorModel::RGB, true);
    ASSERT_NE(context, nullptr);
    // The label draws into the current context, so the push has to come first. The pop has to
    // follow it, as the last call of this test relies on there being no current context.
    TKGraphicsPushContext(context);
    label->drawTextInRect(Rect::make(0, 0, 100, 60));
    TKGraphicsPopContext();

    // The lines take 19.79 points of the 60: their box starts at 20.1.
    TKTextLayout layout = label->textLayoutFittingSize({100, 60});
    const double top = (60 - layout.size().height) / 2;
    // Only the vertical shift is added: the layout was made for the full width of 100 and already
    // holds the horizontal centring.
    Rect ink = layout.inkRect().offsetBy(0, top);
    const TKPixelBuffer& pixels = context->pixelBuffer();
    int lit = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixelAt(x, y).red == 0) {
                continue;
            }
            ++lit;
            // Tests the pixel's centre, with one point of slack around the ink for soft edges.
            EXPECT_TRUE(ink.insetBy(-1, -1).containsPoint({x + 0.5, y + 0.5})) << "lit at " << x << ", " << y;
        }
    }
    // Without this a drawing that lit nothing would pass, as the loop checks lit pixels only.
    EXPECT_GT(lit, 50);

    // Without a current context nothing is drawn and nothing fails.
    label->drawTextInRect(Rect::make(0, 0, 100, 60));
}

TEST(TKLabelTests, ChangesMarkTheLabelForDisplay) {
    auto label = std::make_shared<TKLabel>();
    // A new label must start unmarked, or the check after setText would prove nothing.
    EXPECT_FALSE(label->needsDisplay());
    label->setText("Hello");
    EXPECT_TRUE(label->needsDisplay());
}
