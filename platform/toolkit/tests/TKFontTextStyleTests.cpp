#include "graphics/TKFont.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKFontTextStyle.h"

#include <gtest/gtest.h>

TEST(TKFontTextStyleTests, TheFootnoteStyleIsTheThirteenPointSystemFontAndAnUnknownNameNone) {
    const auto footnote = TKPreferredFontForTextStyle(TKFontTextStyleFootnote);
    ASSERT_TRUE(footnote);
    EXPECT_TRUE(footnote->isEqual(*TKFont::systemFontOfSize(13)));

    EXPECT_FALSE(TKPreferredFontForTextStyle("TKFontTextStyleMarginalia"));
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("No text style is named \"TKFontTextStyleMarginalia\"").empty());
}
