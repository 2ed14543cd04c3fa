/*
 * Checks the extra room a font needs around its line for the user's preferred languages. The
 * result is optional, and having no value is kept apart from outsets that happen to be zero. The
 * languages are not passed in but come from a static setting of Locale, so each test sets them
 * before it asks.
 */
#include "graphics/TKFontLanguageOutsets.h"

#include "graphics/TKFont.h"

#include "foundation/Locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the preferred languages for one test and puts the earlier ones back.
class TKFontLanguageOutsetsTests : public ::testing::Test {
protected:
    void SetUp() override { saved = Locale::preferredLanguages(); }
    // Runs even when an ASSERT ends the test early, so the list does not leak into the next test.
    void TearDown() override { Locale::setPreferredLanguages(saved); }

    std::vector<std::string> saved;
};

} // namespace

TEST_F(TKFontLanguageOutsetsTests, LatinLanguagesReportNone) {
    Locale::setPreferredLanguages({"en", "de-AT"});
    EXPECT_EQ(TKFontLanguageAwareOutsets(std::string(TKFont::kSystemFontFamilyName), 12), std::nullopt);
}

TEST_F(TKFontLanguageOutsetsTests, MarksStackedOverAndUnderArabicLettersReachOutOfTheLine) {
    const std::string family(TKFont::kSystemFontFamilyName);
    Locale::setPreferredLanguages({"ar-EG"});
    const auto arabic = TKFontLanguageAwareOutsets(family, 12);
    ASSERT_TRUE(arabic.has_value());
    EXPECT_GT(arabic->top, 0) << "marks over the letter";
    EXPECT_GT(arabic->bottom, 0) << "marks under it";
    EXPECT_GE(arabic->left, 0);
    EXPECT_GE(arabic->right, 0);

    const auto larger = TKFontLanguageAwareOutsets(family, 24);
    ASSERT_TRUE(larger.has_value());
    EXPECT_GT(larger->top, arabic->top) << "they grow with the font";

    // A later tall language adds its own; a Latin one changes nothing.
    Locale::setPreferredLanguages({"en", "th", "ar"});
    const auto several = TKFontLanguageAwareOutsets(family, 12);
    ASSERT_TRUE(several.has_value());
    // A lower bound: the extra languages may raise the outsets but must not shrink them.
    EXPECT_GE(several->top, arabic->top);
    EXPECT_GE(several->bottom, arabic->bottom);
    Locale::setPreferredLanguages({"th"});
    EXPECT_TRUE(TKFontLanguageAwareOutsets(family, 12).has_value()) << "measured even where nothing stands out";
}

TEST_F(TKFontLanguageOutsetsTests, AFontThatCannotBeMadeReportsNone) {
    Locale::setPreferredLanguages({"th"});
    // Thai alone does give a value for the system font, so here the missing value comes from the
    // family, and in the next check from the size 0.
    EXPECT_EQ(TKFontLanguageAwareOutsets("No Such Family", 12), std::nullopt);
    EXPECT_EQ(TKFontLanguageAwareOutsets(std::string(TKFont::kSystemFontFamilyName), 0), std::nullopt);
}
