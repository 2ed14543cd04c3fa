/*
 * Checks how text styles turn into fonts and scaled metrics under a preferred content-size
 * category that the whole application shares. A test sets the category, then asks for a font or a
 * scaled value and compares it with known sizes. The numbers count on a test starting at Large,
 * the category at which a footnote has 13 points. Unknown names yield no font or a refusal, plus a
 * log record, and a real change of category posts a notification.
 */
#include "foundation/NotificationCenter.h"
#include "graphics/TKFont.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKFontTextStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TKFontTextStyleTests, TheFootnoteStyleIsTheThirteenPointSystemFontAndAnUnknownNameNone) {
    const auto footnote = TKPreferredFontForTextStyle(TKFontTextStyleFootnote);
    ASSERT_TRUE(footnote);
    EXPECT_TRUE(footnote->isEqual(*TKFont::systemFontOfSize(13)));

    EXPECT_FALSE(TKPreferredFontForTextStyle("TKFontTextStyleMarginalia"));
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("No text style is named \"TKFontTextStyleMarginalia\"").empty());
}

TEST(TKFontTextStyleTests, TheStylesFollowTheApplicationsPreferredContentSizeCategory) {
    EXPECT_EQ(TKPreferredContentSizeCategory(), TKContentSizeCategoryLarge);
    struct Case {
        std::string_view category;
        std::string_view style;
        double pointSize;
        TKFontWeight weight;
    };
    for (const Case& sizeCase : {
             // Style and category both decide the size, while the weight comes from the style: the
             // headline stays bold as it grows from 17 points at Large to 18 at ExtraLarge.
             Case{TKContentSizeCategoryLarge, TKFontTextStyleHeadline, 17, TKFontWeightBold},
             Case{TKContentSizeCategoryLarge, TKFontTextStyleBody, 17, TKFontWeightRegular},
             Case{TKContentSizeCategoryLarge, TKFontTextStyleCaption2, 11, TKFontWeightRegular},
             Case{TKContentSizeCategoryExtraSmall, TKFontTextStyleFootnote, 10, TKFontWeightRegular},
             Case{TKContentSizeCategoryMedium, TKFontTextStyleFootnote, 12, TKFontWeightRegular},
             Case{TKContentSizeCategoryExtraExtraExtraLarge, TKFontTextStyleFootnote, 16,
                  TKFontWeightRegular},
             Case{TKContentSizeCategoryExtraLarge, TKFontTextStyleHeadline, 18, TKFontWeightBold},
         }) {
        ASSERT_TRUE(TKSetPreferredContentSizeCategory(sizeCase.category));
        const auto font = TKPreferredFontForTextStyle(sizeCase.style);
        ASSERT_TRUE(font);
        EXPECT_TRUE(font->isEqual(*TKFont::systemFontOfSizeWeight(sizeCase.pointSize, sizeCase.weight)))
            << sizeCase.style << " at " << sizeCase.category << ": " << font->description();
    }
}

TEST(TKFontTextStyleTests, ANameThatIsNoCategoryIsRefusedAndTheCategoryKept) {
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKContentSizeCategorySmall));
    EXPECT_FALSE(TKSetPreferredContentSizeCategory("TKContentSizeCategoryHuge"));
    EXPECT_EQ(TKPreferredContentSizeCategory(), TKContentSizeCategorySmall);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("No content-size category is named \"TKContentSizeCategoryHuge\"")
                     .empty());
    // Evidence that the refused name left Small in force: a footnote has 11 points there, against
    // 13 at Large.
    EXPECT_EQ(TKPreferredFontForTextStyle(TKFontTextStyleFootnote)->pointSize(), 11);
}

TEST(TKFontTextStyleTests, OnlyANewCategoryPostsTheChangeNotice) {
    const auto center = NotificationCenter::defaultCenter();
    std::vector<std::string> seen;
    // The observer reads the current category inside the callback, so the log shows what a
    // listener would find at that moment. It holds a reference to `seen` and is removed before the
    // test returns.
    const auto token = center->addObserverForName(std::string(TKContentSizeCategoryDidChangeNotification), nullptr,
                                                  nullptr, [&seen](const Notification&) {
                                                      seen.push_back(TKPreferredContentSizeCategory());
                                                  });
    struct Step {
        std::string_view category;
        bool accepted;
    };
    // A new name, the same name again, a name that is no category, back to Large.
    for (const Step step : {Step{TKContentSizeCategoryExtraLarge, true}, Step{TKContentSizeCategoryExtraLarge, true},
                            Step{"TKContentSizeCategoryHuge", false}, Step{TKContentSizeCategoryLarge, true}}) {
        // Setting the same category again is accepted but posts nothing, so success does not mean
        // change. The four steps give three acceptances and two notices.
        EXPECT_EQ(TKSetPreferredContentSizeCategory(step.category), step.accepted) << step.category;
    }
    center->removeObserver(token);
    // Posted after the value changed, so an observer reads the new one.
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(TKContentSizeCategoryExtraLarge),
                                              std::string(TKContentSizeCategoryLarge)}));
}

// The value is multiplied by the style's current size over its size at Large: 26 * 16 / 13 = 32
// for the footnote, 34 * 20 / 17 = 40 for the body. At Large the ratio is 1, and an unknown style
// returns the value untouched.
TEST(TKFontTextStyleTests, AMetricScalesWithItsStylesSize) {
    EXPECT_DOUBLE_EQ(TKScaledValueForTextStyle(20, TKFontTextStyleFootnote), 20);
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKContentSizeCategoryExtraExtraExtraLarge));
    EXPECT_DOUBLE_EQ(TKScaledValueForTextStyle(26, TKFontTextStyleFootnote), 32) << "13 to 16 points";
    EXPECT_DOUBLE_EQ(TKScaledValueForTextStyle(34, TKFontTextStyleBody), 40) << "17 to 20 points";
    EXPECT_DOUBLE_EQ(TKScaledValueForTextStyle(20, "TKFontTextStyleMarginalia"), 20);
}
