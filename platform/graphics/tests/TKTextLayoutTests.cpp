/*
 * Checks how TKTextLayout measures, wraps, truncates, aligns, kerns and draws text. Cases with one
 * style go through layoutOf, which puts the break mode and alignment on the string as attributes
 * and hands the size and line limit to the layout; a zero width, height or line count sets no
 * limit. Results are read back as sizes, flags and visibleText, which joins the lines shown with
 * '\n'. The last test reads pixels instead, because a clipped line's visibleText still holds the
 * part that is cut off.
 */
#include "foundation/Strings.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKMutableAttributedString.h"
#include "graphics/TKTextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kFox = "The quick brown fox jumps over the lazy dog";
const std::string kEllipsis = "\xE2\x80\xA6";

TKTextAttributes attributesWith(TKLineBreakMode mode, TKTextAlignment alignment = TKTextAlignment::Natural) {
    TKTextAttributes attributes;
    attributes.font = TKFont::systemFontOfSize(17);
    attributes.paragraphStyle = TKParagraphStyle{alignment, mode, 0};
    return attributes;
}

TKTextLayout layoutOf(const std::string& text, TKLineBreakMode mode, Size size = {}, long lines = 0,
                      TKTextAlignment alignment = TKTextAlignment::Natural) {
    return TKTextLayout(TKAttributedString(text, attributesWith(mode, alignment)), size, lines);
}

// Offsets count bytes, not characters: "e" with a combining accent is 3 bytes, so 0 and 3 are
// boundaries and 1 is not. The callers need 0 and text.size() in the list too, for an empty head
// or tail.
bool isGraphemeBoundary(const std::string& text, std::size_t offset) {
    std::vector<std::size_t> boundaries = StringGraphemeClusterBoundaries(text);
    return std::find(boundaries.begin(), boundaries.end(), offset) != boundaries.end();
}

// The text shown is the text's start up to a character boundary, an
// ellipsis, and the text's end from a character boundary, as the mode says.
testing::AssertionResult IsCutAtCharacterBoundaries(const std::string& text, const std::string& shown,
                                                    TKLineBreakMode mode) {
    // Takes the first ellipsis as the cut, so the texts checked must hold none of their own.
    std::size_t ellipsis = shown.find(kEllipsis);
    // Without an ellipsis nothing may be missing, so an empty result for a non-empty text fails
    // here.
    if (ellipsis == std::string::npos) {
        return shown == text ? testing::AssertionSuccess() : testing::AssertionFailure() << "shows " << shown;
    }
    std::string head = shown.substr(0, ellipsis);
    std::string tail = shown.substr(ellipsis + kEllipsis.size());
    bool headFits = text.compare(0, head.size(), head) == 0 && isGraphemeBoundary(text, head.size());
    // The size check must come first: a tail longer than the text would wrap the unsigned
    // subtraction, and compare would throw. The head needs no such check, as compare from 0 clamps
    // the length.
    bool tailFits = tail.size() <= text.size() &&
                    text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
                    isGraphemeBoundary(text, text.size() - tail.size());
    // Tail mode allows nothing after the ellipsis and head mode nothing before it. Middle mode may
    // have text on both sides or, when little fits, on neither.
    bool placed = mode == TKLineBreakMode::TruncatingTail   ? tail.empty()
                  : mode == TKLineBreakMode::TruncatingHead ? head.empty()
                                                            : true;
    if (headFits && tailFits && placed) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "\"" << text << "\" shown as \"" << shown << "\"";
}

} // namespace

// Exact values: the pinned font set, unhinted metrics and 72 dots per inch
// make them the same on every machine with the project's packages.
TEST(TKTextLayoutTests, MeasuresAFixedStringExactlyEveryTime) {
    // The second run must not be changed by anything the first one left cached.
    for (int run = 0; run < 2; ++run) {
        TKTextLayout layout = layoutOf("Hello, world", TKLineBreakMode::WordWrapping);
        // The numbers are whole multiples of 1/1024 (0.708984375 is 726/1024), which a double
        // holds exactly, so EXPECT_EQ needs no tolerance.
        EXPECT_EQ(layout.size(), (Size{100.708984375, 19.7890625}));
        EXPECT_EQ(layout.logicalRect(), Rect::make(0, 0, 100.708984375, 19.7890625));
        // The ink lies inside the logical box: it starts 1.67 in and ends at 1.6689453125 +
        // 97.4970703125 = 99.166015625, short of the advance width of 100.708984375.
        EXPECT_EQ(layout.inkRect(), Rect::make(1.6689453125, 2.8642578125, 97.4970703125, 14.8916015625));
        EXPECT_EQ(layout.baseline(), 15.7802734375);
        EXPECT_EQ(layout.lineCount(), 1);
        EXPECT_FALSE(layout.isTruncated());
        EXPECT_EQ(layout.visibleText(), "Hello, world");
    }
}

TEST(TKTextLayoutTests, TheEmptyTextHasNoLines) {
    // The width and line limit are set to show that truncation makes neither a line nor an
    // ellipsis out of nothing.
    TKTextLayout layout = layoutOf("", TKLineBreakMode::TruncatingTail, {100, 0}, 1);
    EXPECT_EQ(layout.lineCount(), 0);
    EXPECT_EQ(layout.size(), (Size{0, 0}));
    EXPECT_EQ(layout.baseline(), 0);
    EXPECT_FALSE(layout.isTruncated());
}

TEST(TKTextLayoutTests, WrapsWithinTheWidthAndLimitsTheLines) {
    const double lineHeight = TKFont::systemFontOfSize(17)->lineHeight();
    struct Case {
        const char* label;
        TKLineBreakMode mode;
        Size size;
        long lines;
        long expectedLines;
        bool truncated;
    };
    // A line of this font is 19.7890625 high, so a height of 45 holds two lines (39.578125) but
    // not three (59.3671875). A height of 5 holds none, yet one line is kept and the text counts
    // as truncated.
    const Case cases[] = {
        {"words", TKLineBreakMode::WordWrapping, {100, 0}, 0, 5, false},
        {"characters fill the lines", TKLineBreakMode::CharWrapping, {100, 0}, 0, 4, false},
        {"a line limit", TKLineBreakMode::WordWrapping, {100, 0}, 3, 3, true},
        {"a height limit", TKLineBreakMode::WordWrapping, {100, 45}, 0, 2, true},
        {"a height below one line keeps one", TKLineBreakMode::WordWrapping, {100, 5}, 0, 1, true},
        {"no width, one line", TKLineBreakMode::WordWrapping, {0, 0}, 0, 1, false},
    };
    for (const Case& wrap : cases) {
        TKTextLayout layout = layoutOf(kFox, wrap.mode, wrap.size, wrap.lines);
        EXPECT_EQ(layout.lineCount(), wrap.expectedLines) << wrap.label;
        EXPECT_EQ(layout.size().height, wrap.expectedLines * lineHeight) << wrap.label;
        EXPECT_EQ(layout.isTruncated(), wrap.truncated) << wrap.label;
        // A width of 0 means unbounded, so there is no limit to compare with.
        if (wrap.size.width > 0) {
            EXPECT_LE(layout.size().width, wrap.size.width) << wrap.label;
        }
    }
    // The space at which a line wraps stays at that line's end, and the '\n' is added after it.
    // Word wrapping cuts at the limit without an ellipsis.
    EXPECT_EQ(layoutOf(kFox, TKLineBreakMode::WordWrapping, {100, 0}, 2).visibleText(),
              "The quick \nbrown fox ");
}

TEST(TKTextLayoutTests, LineBreaksStartLinesAndNoHyphenIsAdded) {
    TKTextLayout paragraphs = layoutOf("a\nb\nc", TKLineBreakMode::WordWrapping);
    EXPECT_EQ(paragraphs.lineCount(), 3);
    // A break already in the text shows as one '\n', not doubled by the one that joins lines.
    EXPECT_EQ(paragraphs.visibleText(), "a\nb\nc");

    // The line "a" fits the width easily; it is the hidden paragraphs that make the layout
    // truncated.
    TKTextLayout oneLine = layoutOf("a\nb\nc", TKLineBreakMode::TruncatingTail, {100, 0}, 1);
    EXPECT_EQ(oneLine.lineCount(), 1);
    EXPECT_TRUE(oneLine.isTruncated());

    // A word wider than the line has to break inside itself. Taking out the '\n' joins must give
    // back the same letters, which a hyphen added at a break would spoil.
    TKTextLayout longWord = layoutOf("abcdefghijklmnopqrstuvwxyz", TKLineBreakMode::WordWrapping, {60, 0});
    EXPECT_GT(longWord.lineCount(), 1);
    std::string shown = longWord.visibleText();
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    EXPECT_EQ(shown, "abcdefghijklmnopqrstuvwxyz");
}

TEST(TKTextLayoutTests, TruncationPutsTheEllipsisWhereTheModeSays) {
    struct Case {
        TKLineBreakMode mode;
        long lines;
        const char* shown;
    };
    // With two lines the first wraps as usual and only the last carries the ellipsis.
    const Case cases[] = {
        {TKLineBreakMode::TruncatingTail, 1, "The quick…"},
        {TKLineBreakMode::TruncatingHead, 1, "… lazy dog"},
        {TKLineBreakMode::TruncatingMiddle, 1, "The … dog"},
        {TKLineBreakMode::TruncatingTail, 2, "The quick \nbrown fo…"},
    };
    for (const Case& truncation : cases) {
        TKTextLayout layout = layoutOf(kFox, truncation.mode, {100, 0}, truncation.lines);
        EXPECT_EQ(layout.visibleText(), truncation.shown);
        EXPECT_TRUE(layout.isTruncated());
        EXPECT_EQ(layout.lineCount(), truncation.lines);
        EXPECT_LE(layout.size().width, 100);
    }
    TKTextLayout fits = layoutOf("Hello", TKLineBreakMode::TruncatingTail, {100, 0}, 1);
    EXPECT_EQ(fits.visibleText(), "Hello");
    EXPECT_FALSE(fits.isTruncated());
}

// At every width from nothing to the whole text, each truncating mode keeps
// whole user-perceived characters: an emoji family sequence joined by
// zero-width joiners, and letters with combining accents.
TEST(TKTextLayoutTests, TruncationNeverSplitsACharacter) {
    // Five code points in 18 bytes that form one character; a cut after the first emoji would fall
    // on a valid code point yet still split it.
    const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string accented = "e\xCC\x81";
    const std::string texts[] = {
        family + " and " + family + " " + family,
        accented + accented + accented + "t" + accented + accented + accented + accented,
    };
    for (const std::string& text : texts) {
        // Measured without limits, so the widths below run just past the point where the whole
        // text fits and no ellipsis is due.
        const double fullWidth = layoutOf(text, TKLineBreakMode::WordWrapping).size().width;
        for (TKLineBreakMode mode : {TKLineBreakMode::TruncatingHead, TKLineBreakMode::TruncatingMiddle,
                                     TKLineBreakMode::TruncatingTail}) {
            // Starts at 1 because a width of 0 would lift the limit. At widths too small for any
            // character, a lone ellipsis passes in each mode.
            for (double width = 1; width <= fullWidth + 1; width += 1) {
                TKTextLayout layout = layoutOf(text, mode, {width, 0}, 1);
                EXPECT_TRUE(IsCutAtCharacterBoundaries(text, layout.visibleText(), mode))
                    << "mode " << static_cast<int>(mode) << " width " << width;
            }
        }
    }
}

// A long text of which only some lines show is laid out only as far as it
// must be: the lines shown are those of the whole text, truncation still
// sees the text's true end, and a word of a million characters (which would
// take hours to wrap whole) lays out at once.
TEST(TKTextLayoutTests, OnlyTheLinesShownOfALongTextAreLaidOut) {
    std::string words;
    // Each round adds 44 bytes, so 455 rounds give 20020 before the end marker.
    while (words.size() < 20000) {
        words += kFox + " ";
    }
    words += "END";
    std::string whole = layoutOf(words, TKLineBreakMode::WordWrapping, {100, 0}).visibleText();
    for (long lines : {1L, 4L, 200L}) {
        TKTextLayout limited = layoutOf(words, TKLineBreakMode::WordWrapping, {100, 0}, lines);
        EXPECT_EQ(limited.lineCount(), lines);
        EXPECT_TRUE(limited.isTruncated());
        std::string shown = limited.visibleText();
        // The limited text must be a prefix of the whole layout's text, and the next character
        // there must be the '\n' between lines, which proves the cut falls at a line's end.
        EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << lines << " lines";
        EXPECT_EQ(whole[shown.size()], '\n') << lines << " lines";
    }
    TKTextLayout byHeight = layoutOf(words, TKLineBreakMode::WordWrapping, {100, 45});
    EXPECT_EQ(byHeight.lineCount(), 2);
    EXPECT_TRUE(byHeight.isTruncated());

    // Distinct letters at both ends tell which end of the word survived the cut.
    const std::string word = "abc" + std::string(1000000, 'w') + "xyz";
    struct Case {
        TKLineBreakMode mode;
        long lines;
        bool showsStart;
        bool showsEnd;
    };
    const Case cases[] = {
        {TKLineBreakMode::TruncatingTail, 1, true, false},
        {TKLineBreakMode::TruncatingHead, 1, false, true},
        {TKLineBreakMode::TruncatingMiddle, 1, true, true},
        {TKLineBreakMode::TruncatingMiddle, 3, true, true},
    };
    for (const Case& truncation : cases) {
        TKTextLayout layout = layoutOf(word, truncation.mode, {100, 0}, truncation.lines);
        EXPECT_EQ(layout.lineCount(), truncation.lines);
        EXPECT_TRUE(layout.isTruncated());
        EXPECT_LE(layout.size().width, 100);
        std::string shown = layout.visibleText();
        // An assertion rather than an expectation: it leaves the test before a failure below could
        // print a million characters.
        ASSERT_LT(shown.size(), 200U) << "mode " << static_cast<int>(truncation.mode);
        EXPECT_NE(shown.find(kEllipsis), std::string::npos) << shown;
        // Comparing with the flag also checks absence: tail mode must not show "xyz", nor head
        // mode "abc".
        EXPECT_EQ(shown.starts_with("abc"), truncation.showsStart) << shown;
        EXPECT_EQ(shown.ends_with("xyz"), truncation.showsEnd) << shown;
    }
}

TEST(TKTextLayoutTests, ClippingKeepsOneLineAndCutsItAtTheEdge) {
    TKTextLayout clipped = layoutOf(kFox, TKLineBreakMode::Clipping, {100, 0}, 1);
    EXPECT_EQ(clipped.lineCount(), 1);
    EXPECT_TRUE(clipped.isTruncated());
    // The reported width stops at the edge while the text and ink rectangle keep running past it,
    // so a caller can't take inkRect as the area painted.
    EXPECT_EQ(clipped.size().width, 100);
    EXPECT_EQ(clipped.visibleText(), kFox);
    EXPECT_GT(clipped.inkRect().maxX(), 100);

    // Without a line limit this mode wraps into the same 5 lines as word wrapping does at this
    // width.
    TKTextLayout wrapped = layoutOf(kFox, TKLineBreakMode::Clipping, {100, 0}, 0);
    EXPECT_EQ(wrapped.lineCount(), 5);
    EXPECT_FALSE(wrapped.isTruncated());
}

TEST(TKTextLayoutTests, AlignmentPlacesLinesInTheBox) {
    const double width = layoutOf("Hello", TKLineBreakMode::WordWrapping).size().width;
    struct Case {
        TKTextAlignment alignment;
        double factor;
    };
    for (TKLineBreakMode mode : {TKLineBreakMode::WordWrapping, TKLineBreakMode::Clipping}) {
        for (const Case& placement : {Case{TKTextAlignment::Left, 0}, Case{TKTextAlignment::Natural, 0},
                                      Case{TKTextAlignment::Center, 0.5}, Case{TKTextAlignment::Right, 1}}) {
            TKTextLayout layout = layoutOf("Hello", mode, {200, 0}, 1, placement.alignment);
            // The factor is the share of free space left of the line: a text 40 wide would start
            // at 80 when centred and at 160 when right-aligned. The tolerance allows for positions
            // rounded to 1/1024.
            EXPECT_NEAR(layout.logicalRect().minX(), placement.factor * (200 - width), 1.0 / 1024)
                << "mode " << static_cast<int>(mode) << " alignment "
                << static_cast<int>(placement.alignment);
            // Alignment moves the line but must not widen the size to the box's 200.
            EXPECT_EQ(layout.size().width, width);
        }
    }
}

TEST(TKTextLayoutTests, PerRangeFontsAndKerningChangeTheWidth) {
    const double plain = layoutOf("Hello world", TKLineBreakMode::WordWrapping).size().width;

    TKMutableAttributedString bolder("Hello world", attributesWith(TKLineBreakMode::WordWrapping));
    TKTextAttributes bold;
    bold.font = TKFont::boldSystemFontOfSize(17);
    // The range is a start and a length: 5 characters from offset 6, "world".
    bolder.addAttributesRange(bold, {6, 5});
    EXPECT_GT(TKTextLayout(bolder, {}).size().width, plain);

    // Kerning adds its amount after each character of the range but the text's last.
    TKMutableAttributedString spaced("Hello world", attributesWith(TKLineBreakMode::WordWrapping));
    TKTextAttributes kerned;
    kerned.kern = 1;
    spaced.addAttributesRange(kerned, {0, 11});
    // Eleven characters have ten gaps, so a kern of 1 adds 10.
    EXPECT_EQ(TKTextLayout(spaced, {}).size().width, plain + 10);
    kerned.kern = -1;
    // The new kern replaces the old one; if the two added up, the width would be plain again.
    spaced.addAttributesRange(kerned, {0, 11});
    EXPECT_EQ(TKTextLayout(spaced, {}).size().width, plain - 10);
}

TEST(TKTextLayoutTests, DrawsTheLinesInTheirColoursAndClipsAtTheEdge) {
    // The bitmap is not opaque, so untouched pixels keep alpha 0 and can be skipped. Its 120
    // columns leave 10 free on each side of the box, where stray ink would show.
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {120, 30}, 1, TKBitmapColorModel::RGB, false);
    ASSERT_NE(context, nullptr);
    TKMutableAttributedString text(kFox, attributesWith(TKLineBreakMode::Clipping));
    TKTextAttributes red;
    red.foregroundColor = TKColor::withRedGreenBlueAlpha(1, 0, 0, 1);
    text.addAttributesRange(red, {0, 3});
    TKTextLayout layout(text, {100, 0}, 1);
    layout.drawInContextAtPoint(*context, {10, 5});

    const TKPixelBuffer& pixels = context->pixelBuffer();
    int redPixels = 0;
    int blackPixels = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            TKPixel pixel = pixels.pixelAt(x, y);
            if (pixel.alpha == 0) {
                continue;
            }
            EXPECT_TRUE(x >= 10 && x < 110) << "ink at " << x << ", " << y << " outside the clipped box";
            // Only fully covered pixels count, since antialiased edges have partial alpha. Each
            // condition adds 0 or 1.
            redPixels += pixel.alpha == 255 && pixel.red == 255 && pixel.green == 0;
            blackPixels += pixel.alpha == 255 && pixel.red == 0 && pixel.green == 0;
        }
    }
    EXPECT_GT(redPixels, 0);
    EXPECT_GT(blackPixels, 0);
}
