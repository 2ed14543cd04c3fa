/*
 * Checks the table of backdrop looks by asking for settings by style number, with and without a
 * graphics quality, and comparing the results with each other and with the backdrop view's default
 * radius. Apart from that default the expectations are relative, so radii and tints can be retuned
 * as long as their order holds.
 */
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"

#include <gtest/gtest.h>

namespace {

// Each private style the toolkit knows is its own look; a style it does not
// know falls back to the plain default blur.
TEST(TKBackdropViewSettingsTests, EachKnownPrivateStyleHasItsOwnBlurAndAnUnknownOneTheDefault) {
    struct Case {
        std::int64_t style;
        bool known;
    };
    for (const Case& c : {Case{TKBackdropViewSettings::kPrivateStyleLightBlur, true},
                          Case{TKBackdropViewSettings::kPrivateStyleDark, true},
                          Case{TKBackdropViewSettings::kPrivateStyleDarkUnderTint, true},
                          Case{TKBackdropViewSettings::kPrivateStyleDarkest, true}, Case{2041, false}}) {
        SCOPED_TRACE(c.style);
        const auto high = TKBackdropViewSettings::settingsForPrivateStyle(c.style);
        const auto low = TKBackdropViewSettings::settingsForPrivateStyleGraphicsQuality(
            c.style, TKBackdropViewSettings::kGraphicsQualityLow);
        if (!c.known) {
            // The unknown number is not echoed back: asking for 2041 gives style 0. The quality
            // and tint checks below are skipped for it.
            EXPECT_EQ(high->style, 0);
            EXPECT_EQ(high->blurRadius, TKBackdropView::kDefaultBlurRadius);
            continue;
        }
        EXPECT_EQ(high->style, c.style);
        EXPECT_GT(high->blurRadius, TKBackdropView::kDefaultBlurRadius);
        EXPECT_LT(low->blurRadius, high->blurRadius) << "the low quality blurs less";
        EXPECT_NE(high->combinedTintColor(), nullptr);
    }
    const auto dark = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleDark);
    const auto darkest = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleDarkest);
    // These two styles differ in the alpha of their combined tint, not in radius, so a change to
    // one radius must be made to both.
    EXPECT_EQ(darkest->blurRadius, dark->blurRadius) << "the same blur";
    EXPECT_GT(darkest->combinedTintColor()->alpha(), dark->combinedTintColor()->alpha()) << "under a denser grey";
}

} // namespace
