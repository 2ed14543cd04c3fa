/*
 * Checks how icon labels are laid out, drawn and shared, and how their shadows are made. Labels
 * and shadows are checked out of counted maps keyed by their parameters: the first checkout draws,
 * later equal ones return the same image, and the last checkin drops it. Layout is tested through
 * laidOut, which gives the text rectangle without drawing, and the shrinking cases are also drawn
 * on one sheet and compared with a golden file. The maps and the settings are reached through
 * shared accessors, so checkouts must be balanced where a test reads a count.
 */
#include "base/KSShellServices.h"
#include "icons/KSIconLabelImage.h"

#include "core/KSCommonInitialize.h"
#include "base/KSScreenScale.h"
#include "foundation/FileManager.h"
#include "foundation/Strings.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKMutableAttributedString.h"
#include "graphics/TKTextLayout.h"
#include "harness/TestEnvironment.h"
#include "icons/KSIconLabelImageParameters.h"
#include "icons/KSIconLabelLegibilityImage.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "icons/KSIconView.h"
#include "icons/tests/ImageTestSupport.h"

#include "graphics/TKMemoryPool.h"
#include "icons/KSIconLabelImageTestApi.h"
#include "icons/KSIconLabelLegibilityImageTestApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kLabelHeight = 19;

// Builds a one-line white label at a fixed scale of 2. Shrinking is not switched on and the memory
// pool is allowed, so tests that need other behaviour set it themselves.
std::shared_ptr<KSMutableIconLabelImageParameters> labelParameters(const std::string& text, double width) {
    auto parameters = std::make_shared<KSMutableIconLabelImageParameters>();
    parameters->setText(text);
    parameters->setFont(TKFont::systemFontOfSize(12));
    parameters->setMaxSize(Size{width, kLabelHeight});
    parameters->setScale(2);
    parameters->setStyle(1);
    parameters->setTextColor(TKColor::whiteColor());
    parameters->setCanUseMemoryPool(true);
    return parameters;
}

// The width the label's text takes with every character kerned by `kerning`.
double widthWithKerning(const std::string& text, double kerning) {
    TKTextAttributes attributes;
    attributes.font = TKFont::systemFontOfSize(12)->fontByAddingNumberSpacing(TKFontNumberSpacing::Proportional);
    auto string = TKAttributedString(text, attributes).mutableCopy();
    // Spaces are kerned three times as much as letters, so a kerning of -0.5 moves them by -1.5.
    // The expected widths depend on this ratio.
    KSIconLabelImage::applyKerningWhitespaceKerningToAttributedString(kerning, 3 * kerning, *string);
    // Rounding up to whole units can hide small differences in kerning, which is why the shrinking
    // test first checks that two steps really differ.
    return std::ceil(TKTextLayout(*string, Size{0, 0}, 1).size().width);
}

// Lays the text out in a box of the record's maximum size placed at the origin, so the result can
// be compared directly with that box.
Rect laidOut(const KSIconLabelImageParameters& parameters) {
    const Size box = parameters.maxSize();
    return KSIconLabelImage::rectFromParametersConstrainedToRect(parameters, Rect::make(0, 0, box.width, box.height));
}

// Label images are sized for the main screen's scale, which the shell caches at start-up.
class KSIconLabelImageTests : public ::testing::Test {
protected:
    void SetUp() override { KSCommonInitialize(); }
};

} // namespace

TEST_F(KSIconLabelImageTests, LabelsAreDrawnOnceSharedAcrossStylesAndDroppedAfterTheLastCheckin) {
    auto parameters = labelParameters("Weather", 80);
    auto light = std::static_pointer_cast<KSMutableIconLabelImageParameters>(parameters->mutableCopy());
    light->setStyle(2);

    const auto first = KSIconLabelImage::checkoutLabelImageForParameters(parameters->copy());
    const auto second = KSIconLabelImage::checkoutLabelImageForParameters(light->copy());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The shared image keeps the parameters of the checkout that drew it, so its style is 1 even
    // for the caller who asked for style 2.
    EXPECT_EQ(first->parameters()->style(), 1);
    auto& map = KSIconLabelImageTestApi::labelImageCountedMap();
    // Two checkouts of one image count twice, and each needs its own checkin.
    EXPECT_EQ(map.countForKey(first->countedMapKey()), 2u);

    // An equal image that is not the stored one, and nothing, change nothing.
    KSIconLabelImage::checkinLabelImage(
        std::make_shared<KSIconLabelImage>(first->image(), first->parameters(), first->maxSizeOffset()));
    KSIconLabelImage::checkinLabelImage(nullptr);
    KSIconLabelImage::checkinLabelImage(first);
    // Three checkins have run but only the last counted, taking the count from 2 to 1. Counting
    // either of the others would drop a label still in use.
    EXPECT_EQ(map.countForKey(first->countedMapKey()), 1u);
    KSIconLabelImage::checkinLabelImage(second);
    EXPECT_EQ(map.countForKey(first->countedMapKey()), 0u);

    // Redrawn from equal parameters, the pixels are identical.
    const auto again = KSIconLabelImage::checkoutLabelImageForParameters(labelParameters("Weather", 80));
    // The old image is still held by a local, so its address cannot be reused and a different
    // pointer proves a new drawing.
    EXPECT_NE(again, first);
    EXPECT_EQ(*again->image()->pixelBuffer(), *first->image()->pixelBuffer());
    EXPECT_EQ(again->maxSizeOffset(), first->maxSizeOffset());

    // With no text or no parameters there is nothing to draw. The result is null, so callers must
    // check it.
    EXPECT_EQ(KSIconLabelImage::checkoutLabelImageForParameters(labelParameters("", 80)), nullptr);
    EXPECT_EQ(KSIconLabelImage::checkoutLabelImageForParameters(nullptr), nullptr);
}

TEST_F(KSIconLabelImageTests, LongNamesAreCutAtOneHundredUnitsWithoutSplittingACharacter) {
    // The box is far wider than a hundred letters at size 12, so the text alone sets the width and
    // clipping cannot hide a wrong cut.
    const double wide = 4000;
    const Rect hundred = laidOut(*labelParameters(std::string(100, 'a'), wide));
    EXPECT_EQ(laidOut(*labelParameters(std::string(150, 'a'), wide)), hundred);

    // Unit 100 falls inside the family emoji (eleven units): the whole sequence goes.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    // The sequence has four emoji of two units each and three joiners of one, 4 * 2 + 3 = 11.
    // After 95 letters it fills units 95 to 105, so a cut at 100 would split it. The text ends at
    // 95, and the letters after the emoji go as well.
    ASSERT_EQ(StringUTF16Length(family), 11u);
    const Rect cutBefore = laidOut(*labelParameters(std::string(95, 'a'), wide));
    EXPECT_EQ(laidOut(*labelParameters(std::string(95, 'a') + family + "bbbb", wide)), cutBefore);
}

TEST_F(KSIconLabelImageTests, NamesAreTightenedClippedOrEllipsizedAsTheGoldenShows) {
    const std::string name = "Calculator Pro Max";
    // A box that the name fits only at kerning -0.5 (insets of 6 on each side).
    const double tightWidth = widthWithKerning(name, -0.5);
    // If both kernings rounded to the same width, the name would already fit at -0.4 and the box
    // would no longer single out -0.5.
    ASSERT_GT(widthWithKerning(name, -0.4), tightWidth);
    // The two insets of 6 are added back, so that exactly tightWidth is left for the text.
    const double boxWidth = tightWidth + 12;

    auto tightenOnly = labelParameters(name, boxWidth);
    tightenOnly->setCanTighten(true);
    tightenOnly->setTextInsets(EdgeInsets{0, 6, 0, 6});
    auto ellipsizedToo = labelParameters(name, boxWidth);
    ellipsizedToo->setCanEllipsize(true);
    ellipsizedToo->setCanTighten(true);
    ellipsizedToo->setTextInsets(EdgeInsets{0, 6, 0, 6});
    // Too long for kerning -0.8: ellipsized at natural spacing.
    auto tooLong = labelParameters(name + " Deluxe", boxWidth);
    tooLong->setCanEllipsize(true);
    tooLong->setCanTighten(true);
    tooLong->setTextInsets(EdgeInsets{0, 6, 0, 6});
    // Neither may shrink: clipped at the box.
    auto clipped = labelParameters(name + " Deluxe", boxWidth);

    // The rectangle covers the text without its insets. Ellipsizing is allowed in the second label
    // but not needed, so both come out at the same width.
    EXPECT_EQ(laidOut(*tightenOnly).width(), tightWidth);
    EXPECT_EQ(laidOut(*ellipsizedToo).width(), tightWidth);
    // Cutting at a whole character and adding the ellipsis may leave some room over, so only an
    // upper limit is certain.
    EXPECT_LE(laidOut(*tooLong).width(), tightWidth);
    // This label has no insets, so the clipped text takes the whole box.
    EXPECT_EQ(laidOut(*clipped).width(), boxWidth);

    const std::vector<std::shared_ptr<KSMutableIconLabelImageParameters>> rows{tightenOnly, ellipsizedToo, tooLong,
                                                                               clipped};
    // Four rows of 19 units make a sheet 76 high. Its scale of 2 is that of the labels, so they
    // are drawn without resampling.
    auto sheet = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        Size{boxWidth, kLabelHeight * rows.size()}, 2, TKBitmapColorModel::RGB, true);
    sheet->setFillColor(TKColor(0.25, 1));
    sheet->fillRect(Rect::make(0, 0, boxWidth, kLabelHeight * rows.size()));
    // drawAtPoint takes no context and draws into the current one, so the sheet is pushed before
    // the rows are drawn and popped after the last.
    TKGraphicsPushContext(sheet);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto image = KSIconLabelImage::checkoutLabelImageForParameters(rows[row]);
        ASSERT_NE(image, nullptr);
        // An image may be smaller than the label's box. The offset says where it sits inside the
        // box, and the row height then moves it down the sheet.
        const Point offset = image->maxSizeOffset();
        image->image()->drawAtPoint(Point{offset.x, offset.y + kLabelHeight * row});
        KSIconLabelImage::checkinLabelImage(image);
    }
    TKGraphicsPopContext();
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        sheet->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/icons/tests/goldens/label-shrinking.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

TEST_F(KSIconLabelImageTests, AFocusedCarLabelAnswersItsHighlightRectangle) {
    auto parameters = labelParameters("Maps", 100);
    parameters->setFocusHighlightColor(TKColor::withRedGreenBlueAlpha(0, 0.5, 0.5, 1));
    parameters->setTextInsets(EdgeInsets{2, 6, 2, 6});
    // The copy is taken after the insets are set, so both records lay out the same text and differ
    // only in the highlight.
    auto plain = std::static_pointer_cast<KSMutableIconLabelImageParameters>(parameters->mutableCopy());
    plain->setFocusHighlightColor(nullptr);

    const Rect text = laidOut(*plain);
    const Rect highlight = laidOut(*parameters);
    // The highlight is the text grown by its insets: 6 on each side adds 12 to the width, and 2
    // above and below adds 4 to the height. The height stops at the box, so a text 16 high would
    // give 19 and not 20.
    EXPECT_EQ(highlight, Rect::make(text.minX() - 6, text.minY() - 2, text.width() + 12,
                                    std::min(text.height() + 4, kLabelHeight)));
}

TEST_F(KSIconLabelImageTests, ALabelTooLargeForThePoolIsDrawnOutsideItWithALog) {
    const Size largest = KSIconView::maxLabelSize();
    auto parameters = labelParameters(std::string(60, 'W'), largest.width * 4);
    // The box is four times as wide and twice as high as the largest label. The record still
    // allows the pool, so size is the only reason to draw elsewhere.
    parameters->setMaxSize(Size{largest.width * 4, largest.height * 2});
    parameters->setScale(KSScreenScale());
    const auto image = KSIconLabelImage::checkoutLabelImageForParameters(parameters);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->image()->size().width, largest.width);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("not large enough for gray context").empty());
    // The image is drawn all the same. The null pool shows that its pixels have their own memory.
    EXPECT_EQ(image->image()->pixelBuffer()->memoryPool(), nullptr);

    const auto fitting = KSIconLabelImage::checkoutLabelImageForParameters(labelParameters("Maps", 80));
    ASSERT_NE(fitting, nullptr);
    const auto& pool = fitting->image()->pixelBuffer()->memoryPool();
    ASSERT_NE(pool, nullptr) << "a label that fits is drawn in a slot of the pool";
    EXPECT_EQ(pool->label(), "iconLabels_gray");
}

TEST_F(KSIconLabelImageTests, StylesShareTheLabelButEachStrongStyleHasItsOwnShadow) {
    auto dark = labelParameters("Photos", 80);
    auto light = std::static_pointer_cast<KSMutableIconLabelImageParameters>(dark->mutableCopy());
    light->setStyle(2);
    const auto label = KSIconLabelImage::checkoutLabelImageForParameters(dark);

    // With the default settings only the dark style casts a shadow.
    EXPECT_TRUE(KSIconLabelLegibilityImage::needsLegibilityImageForParameters(*dark));
    // Whether a shadow is needed depends on the style and the settings, so one shared label can
    // have a shadow in one style and none in the other.
    EXPECT_FALSE(KSIconLabelLegibilityImage::needsLegibilityImageForParameters(*light));
    EXPECT_EQ(KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, light), nullptr);
    EXPECT_EQ(KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(nullptr, dark), nullptr);

    const auto shadow = KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, dark);
    ASSERT_NE(shadow, nullptr);
    // An equal copy of the parameters finds the same shadow. This is a second checkout, matched by
    // the second checkin at the end.
    EXPECT_EQ(KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, dark->copy()), shadow);
    // The blur spreads by its radius on both sides, so each dimension grows by twice the radius.
    const double margin = 2 * KSIconLabelLegibilityImage::kShadowRadius;
    EXPECT_EQ(shadow->image()->size(),
              (Size{label->image()->size().width + margin, label->image()->size().height + margin}));
    // Soft, faint and dark under the white text: at most the dark strength (0.3) anywhere.
    const TKPixel strongest = mostOpaquePixel(*shadow->image());
    EXPECT_GT(strongest.alpha, 0);
    // 0.3 * 255 is 76.5, which rounds to 77, and one more step is allowed for rounding while
    // blurring, so the limit is 78.
    EXPECT_LE(strongest.alpha, std::lround(0.3 * 255) + 1);
    EXPECT_EQ(strongest.red, 0) << "black";

    // A light wallpaper tuned to cast a shadow gets one of its own.
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->legibilitySettings()
        ->iconLabelLightShadowStrength = 0.5;
    // The same call gave null earlier with this label and these parameters. The strength is read
    // again at each request, so a changed setting takes effect without a new label.
    const auto lightShadow = KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, light);
    ASSERT_NE(lightShadow, nullptr);
    EXPECT_NE(lightShadow, shadow);
    const TKPixel lightStrongest = mostOpaquePixel(*lightShadow->image());
    EXPECT_GT(lightStrongest.alpha, 0);
    // With premultiplied pixels, white has a red value equal to its alpha, whatever the opacity.
    // Black would give 0, as for the dark style.
    EXPECT_NEAR(lightStrongest.red, lightStrongest.alpha, 1)
        << "white (premultiplied), under the dark text of a light wallpaper";

    // The dark shadow was checked out twice, so it takes two checkins to bring its count to 0. The
    // requests that returned null added nothing to it.
    KSIconLabelLegibilityImage::checkinLegibilityImage(shadow);
    KSIconLabelLegibilityImage::checkinLegibilityImage(shadow);
    EXPECT_EQ(KSIconLabelLegibilityImageTestApi::legibilityImageCountedMap().countForKey(dark), 0u);
}
