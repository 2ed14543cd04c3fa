/*
 * Checks which kind of label view the factory picks, how views share label images, and what colour
 * the text comes out in. The tests build legibility settings and an image parameters key with two
 * helpers, hand them to the factory or straight to a view, then look at the view's type, filters
 * and image. The counted map of label images is state shared between views, so the order in which
 * views take and drop an image decides the counts the tests expect.
 */
#include "icons/KSIconLabelViewFactory.h"

#include "core/KSCommonInitialize.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconLabelImageParameters.h"
#include "icons/KSIconLabelImageTestApi.h"
#include "icons/KSIconLegibilityLabelView.h"
#include "icons/KSIconSimpleLabelView.h"
#include "icons/tests/ImageTestSupport.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

namespace {

// Two keys built here from equal arguments must lead to the same label image, although each is a
// separate object; the sharing test below depends on that.
KSIconLabelImageParametersKey labelParameters(const std::string& text, std::int64_t style) {
    auto parameters = std::make_shared<KSMutableIconLabelImageParameters>();
    parameters->setText(text);
    // F0 is the lead byte of a four-byte UTF-8 sequence, so text holding F0 9F 8E 89 sets the flag
    // and "Notes" does not.
    parameters->setContainsEmoji(text.find("\xF0") != std::string::npos);
    parameters->setFont(TKFont::systemFontOfSize(12));
    parameters->setMaxSize(Size{80, 19});
    parameters->setStyle(style);
    parameters->setTextColor(TKColor::whiteColor());
    return parameters;
}

std::shared_ptr<const TKLegibilitySettings> settingsOfStyle(std::int64_t style) {
    return std::make_shared<const TKLegibilitySettings>(style, TKColor::withRedGreenBlueAlpha(0.2, 0.4, 0.6, 1));
}

// Label images are sized for the main screen's scale, which the shell caches at start-up.
class KSIconLabelViewFactoryTests : public ::testing::Test {
protected:
    void SetUp() override { KSCommonInitialize(); }
};

} // namespace

TEST_F(KSIconLabelViewFactoryTests, LabelsWithoutStyleOrShadowAreBareImages) {
    struct Case {
        std::int64_t settingsStyle;
        std::int64_t labelStyle;
        bool legibility;
    };
    // Style 0 casts no shadow; style 1 does with the default strength.
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {2, 2, true}};
    // Either style is enough by itself: 0 with 1 and 1 with 0 both give a legibility view, and
    // only 0 with 0 gives none.
    for (const Case& test : cases) {
        const auto view = KSIconLabelViewFactory::iconLabelViewWithSettingsImageParameters(
            settingsOfStyle(test.settingsStyle), labelParameters("Notes", test.labelStyle));
        EXPECT_EQ(std::dynamic_pointer_cast<KSIconLegibilityLabelView>(view) != nullptr, test.legibility)
            << test.settingsStyle << " " << test.labelStyle;
        EXPECT_FALSE(view->isUserInteractionEnabled());
    }
}

TEST_F(KSIconLabelViewFactoryTests, LabelViewsHoldTheirImagesAndTintOnlyWhereColoursAreNotTheirOwn) {
    auto simple = std::make_shared<KSIconSimpleLabelView>(nullptr);
    simple->updateIconLabelWithSettingsImageParameters(nullptr, labelParameters("Notes", 1));
    const auto image = simple->labelImage();
    ASSERT_NE(image, nullptr);
    // Held by reference, so each later count reads the map as it stands then.
    auto& map = KSIconLabelImageTestApi::labelImageCountedMap();
    EXPECT_EQ(map.countForKey(image->countedMapKey()), 1u);

    auto legible = std::make_shared<KSIconLegibilityLabelView>(settingsOfStyle(1));
    legible->updateIconLabelWithSettingsImageParameters(settingsOfStyle(1), labelParameters("Notes", 1));
    EXPECT_EQ(legible->labelImage(), image);
    EXPECT_NE(legible->legibilityImage(), nullptr);
    EXPECT_TRUE(legible->usesColorFilters());
    EXPECT_NE(legible->image(), image->image()) << "the white label is tinted";
    // The second view was given equal parameters and shares the first one's image, so the count
    // goes from 1 to 2.
    EXPECT_EQ(map.countForKey(image->countedMapKey()), 2u);

    // Emoji over a light wallpaper keep their colours.
    legible->updateIconLabelWithSettingsImageParameters(settingsOfStyle(2), labelParameters("Fun \xF0\x9F\x8E\x89", 2));
    EXPECT_FALSE(legible->usesColorFilters());
    EXPECT_EQ(legible->image(), legible->labelImage()->image());
    // Moving the legibility view on to the emoji label gave back its hold on "Notes", leaving the
    // simple view's.
    EXPECT_EQ(map.countForKey(image->countedMapKey()), 1u);

    simple.reset();
    // The local pointer still keeps the image alive here, so the count follows the views' holds
    // and not the shared pointers.
    EXPECT_EQ(map.countForKey(image->countedMapKey()), 0u);
}

TEST_F(KSIconLabelViewFactoryTests, LabelsAreWhiteOverADarkWallpaperAndBlackOverALightOne) {
    struct Case {
        std::int64_t style;
        std::uint8_t white;
    };
    // Wallpaper settings carry no colour of their own: the style's applies.
    const Case cases[] = {{1, 255}, {2, 0}};
    for (const Case& test : cases) {
        const auto settings = std::make_shared<const TKLegibilitySettings>(test.style, nullptr);
        const auto view = std::dynamic_pointer_cast<KSIconLegibilityLabelView>(
            KSIconLabelViewFactory::iconLabelViewWithSettingsImageParameters(settings,
                                                                             labelParameters("Notes", test.style)));
        ASSERT_NE(view, nullptr) << test.style;
        ASSERT_NE(view->image(), nullptr) << test.style;
        // Glyph edges are blended, so the most opaque pixel is the one that shows the text's full
        // colour.
        const TKPixel text = mostOpaquePixel(*view->image());
        EXPECT_EQ(text.alpha, 255) << test.style;
        EXPECT_EQ(text.red, test.white) << test.style;
        EXPECT_EQ(text.blue, test.white) << test.style;
    }
}
