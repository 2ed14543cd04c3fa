/*
 * Checks how a banner's text view measures, places and composes its title, subtitle, messages and
 * relative date. Each test gives texts to a fresh view 60 points high, then reads rectangles,
 * baselines and attributed strings from the view or through its test API. Title and date share one
 * line, so several expectations tie the place of one to the other. The device class, the preferred
 * text size and the run loop's clock live outside the view; of these the fixture puts back the
 * device class.
 */
#include "banners/KSDefaultBannerTextView.h"
#include "banners/KSDefaultBannerTextViewTestApi.h"
#include "base/KSShellServices.h"

#include "banners/KSRelativeDateLabel.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKTextLayout.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKContentSizeCategory.h"

#include <gtest/gtest.h>

namespace {

class KSDefaultBannerTextViewTests : public ::testing::Test {
protected:
    void TearDown() override {
        // The platform object is shared, so a tablet class left in place would change the layout
        // that the phone tests measure.
        SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass);
    }

    std::shared_ptr<KSDefaultBannerTextView> makeView(double width) {
        auto view = std::make_shared<KSDefaultBannerTextView>(Rect::make(0, 0, width, 60));
        return view;
    }
};

// Lays the text out with a line limit of 1, which gives the width it needs when it does not wrap.
double oneLineWidth(const std::string& text, const std::shared_ptr<const TKFont>& font) {
    TKTextAttributes attributes;
    attributes.font = font;
    return TKTextLayout(TKAttributedString(text, attributes), Size{0, 0}, 1).size().width;
}

} // namespace

TEST_F(KSDefaultBannerTextViewTests, ALongTitleOnAPhoneLeavesRoomForTenPointsAndTheDate) {
    const auto view = makeView(200);
    // Eighty letters in 200 points would leave 2.5 points for each, so this title cannot fit and
    // has to give way to the date.
    view->setPrimaryText(std::string(80, 'W'));
    view->setRelevanceDate(Date::now());
    const auto& label = view->relevanceDateLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "now");
    view->layoutIfNeeded();
    const Rect primary = KSDefaultBannerTextViewTestApi::primaryTextRectForBounds(*view, view->bounds());
    // The title gets what the date and the gap leave over. With a date 24 points wide the title
    // would get 200 - 10 - 24 = 166 points, and the date would start at 176.
    EXPECT_DOUBLE_EQ(primary.width() + 10 + label->frame().width(), 200);
    EXPECT_DOUBLE_EQ(label->frame().minX(), primary.width() + 10);
    // The title line truncates at the tail.
    EXPECT_EQ(KSDefaultBannerTextViewTestApi::primaryTextAttributedString(*view)
                  ->runs()
                  .front()
                  .attributes.paragraphStyle->lineBreakMode,
              TKLineBreakMode::TruncatingTail);
}

TEST_F(KSDefaultBannerTextViewTests, OnATabletTheDateSitsAtTheTrailingEdge) {
    // Set before the view is made, so that measuring and layout both follow the tablet rules.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    const auto view = makeView(300);
    // A short title leaves most of the line free. A date that followed the title as on a phone
    // would end well short of 300, so the edge check tells the two layouts apart.
    view->setPrimaryText(std::string("Hi"));
    view->setRelevanceDate(Date::now());
    view->layoutIfNeeded();
    const auto& label = view->relevanceDateLabel();
    EXPECT_DOUBLE_EQ(label->frame().maxX(), 300);
    // The date shares the title's baseline.
    const double baseline =
        KSDefaultBannerTextViewTestApi::primaryTextBaselineForBounds(*view, view->bounds());
    // A label's baseline lies one ascender below its top, so the two add up to the height at which
    // the title's baseline must be.
    EXPECT_NEAR(label->frame().minY() +
                    KSDefaultBannerTextViewTestApi::defaultRelevanceDateFont()->ascender(),
                baseline, 0.5);
}

TEST_F(KSDefaultBannerTextViewTests, TextWillWrapWhenEitherMessageIsWiderThanTheWidth) {
    const auto view = makeView(300);
    const std::string longText = "A message that is certainly too long for a narrow column";
    // One point less than the long text needs on one line, so it has to wrap at this width while
    // "short" still fits.
    const double width = oneLineWidth(longText, KSDefaultBannerTextViewTestApi::secondaryTextFont()) - 1;
    view->setSecondaryText(std::string("short"));
    EXPECT_FALSE(view->textWillWrapForWidth(width));
    view->setAlternateSecondaryText(longText);
    EXPECT_TRUE(view->textWillWrapForWidth(width));
    // The long text now moves to the other slot and this one is emptied, which shows that either
    // slot causes wrapping by itself.
    view->setAlternateSecondaryText(std::nullopt);
    view->setSecondaryText(longText);
    EXPECT_TRUE(view->textWillWrapForWidth(width));
}

TEST_F(KSDefaultBannerTextViewTests, WithoutSecondaryTextsTheFittingSizeIsThePrimaryRectangle) {
    const auto view = makeView(300);
    view->setPrimaryText(std::string("Title"));
    const Size size = view->sizeThatFits(Size{300, 100});
    const Rect primary =
        KSDefaultBannerTextViewTestApi::primaryTextRectForBounds(*view, Rect::make(0, 0, 300, 100));
    EXPECT_DOUBLE_EQ(size.width, primary.width());
    // The height is the rectangle's lower edge and not its own height, so space above the title
    // counts as well.
    EXPECT_DOUBLE_EQ(size.height, primary.maxY());

    view->setSecondaryText(std::string("Message"));
    const Size withMessage = view->sizeThatFits(Size{300, 100});
    EXPECT_GT(withMessage.height, size.height);
}

TEST_F(KSDefaultBannerTextViewTests,
       ItalicTextIsDrawnSlantedAtHalfAlphaAndTheSecondaryTextSitsBelowTheSubtitle) {
    const auto view = makeView(300);
    view->setPrimaryText(std::string("Title"));
    view->setSecondaryTextItalicized(std::string("2 Attachments"), true);
    const auto& run = view->secondaryTextAttributedString()->runs().front();
    EXPECT_DOUBLE_EQ(run.attributes.foregroundColor->alpha(), 0.5);
    // Compared with the italic form of the regular secondary font, so nothing but the slant may
    // differ.
    EXPECT_TRUE(run.attributes.font->isEqual(
        *KSDefaultBannerTextViewTestApi::secondaryTextFont()->fontWithSlant(TKFontSlant::Italic)));
    // The italic flag belongs to each text: the alternate is upright although the secondary text
    // was just set in italics.
    view->setAlternateSecondaryTextItalicized(std::string("Message"), false);
    EXPECT_EQ(view->alternateSecondaryTextAttributedString()->runs().front().attributes.font->slant(),
              TKFontSlant::Upright);
    view->setSubtitleText(std::string("Subtitle"));
    const Rect bounds = view->bounds();
    const Rect subtitle = KSDefaultBannerTextViewTestApi::subtitleTextRectForBounds(*view, bounds);
    EXPECT_DOUBLE_EQ(subtitle.minY(),
                     KSDefaultBannerTextViewTestApi::primaryTextRectForBounds(*view, bounds).maxY());
    // The rectangles stack without gaps: the title's lower edge is the subtitle's top, and the
    // subtitle's lower edge is the top of the secondary text.
    EXPECT_DOUBLE_EQ(KSDefaultBannerTextViewTestApi::secondaryTextRectForBoundsText(
                         *view, bounds, view->secondaryTextAttributedString().get())
                         .minY(),
                     subtitle.maxY());
}

// On a phone the title's baseline sits 20 points down at the default text
// size; a larger size moves it down with the footnote style, a smaller one
// keeps it near 20 by centring the smaller line.
TEST_F(KSDefaultBannerTextViewTests, TheTitlesBaselineFollowsTheApplicationsTextSize) {
    const auto view = makeView(300);
    view->setPrimaryText(std::string("Title"));
    struct Case {
        std::string_view category;
        double footnotePointSize;
        double baseline;
    };
    // Bold footnote at 10 points is about 11.64 high: centred in 20 by 4.18, 4 on the phone's pixels.
    for (const Case& sizeCase : {Case{TKContentSizeCategoryLarge, 13, 20},
                                 Case{TKContentSizeCategoryExtraExtraExtraLarge, 16, 20.0 * 16 / 13},
                                 Case{TKContentSizeCategoryExtraSmall, 10, 20.0 * 10 / 13 + 4}}) {
        // A refused category would leave the former text size in force, and the checks below would
        // then measure the wrong case.
        ASSERT_TRUE(TKSetPreferredContentSizeCategory(sizeCase.category));
        EXPECT_EQ(KSDefaultBannerTextViewTestApi::secondaryTextFont()->pointSize(),
                  sizeCase.footnotePointSize);
        // One view serves all three sizes and is not given its title again, so it has to follow
        // the change by itself. At 16 points the baseline is 20 * 16 / 13, about 24.6; at 10
        // points it is 20 * 10 / 13 + 4, about 19.4.
        EXPECT_DOUBLE_EQ(KSDefaultBannerTextViewTestApi::primaryTextBaselineForBounds(*view, view->bounds()),
                         sizeCase.baseline)
            << sizeCase.category;
        EXPECT_EQ(KSDefaultBannerTextViewTestApi::defaultRelevanceDateFont()->pointSize(),
                  sizeCase.footnotePointSize - 2)
            << "caption 2";
    }
}

TEST_F(KSDefaultBannerTextViewTests, TheSameTitleKeepsTheComposedLine) {
    const auto view = makeView(300);
    view->setPrimaryText(std::string("Title"));
    const auto composed = KSDefaultBannerTextViewTestApi::primaryTextAttributedString(*view);
    view->setPrimaryText(std::string("Title"));
    // This compares the composed objects and not their text: setting an equal title must not
    // compose the line again.
    EXPECT_EQ(KSDefaultBannerTextViewTestApi::primaryTextAttributedString(*view), composed);
    view->setPrimaryText(std::string("Other"));
    // A different title drops the composed line at once. This has to be checked before the next
    // call, which composes it anew.
    EXPECT_FALSE(view->_hasComposedPrimaryText());
    EXPECT_EQ(KSDefaultBannerTextViewTestApi::primaryTextAttributedString(*view)->string(), "Other");
}

TEST_F(KSDefaultBannerTextViewTests, ClearingTheDateRecyclesTheLabel) {
    const auto view = makeView(300);
    view->setRelevanceDate(Date::now());
    // A copy of the pointer, so the label can still be examined after the view has let go of it.
    const auto label = view->relevanceDateLabel();
    EXPECT_EQ(label->superview(), view);
    view->setRelevanceDate(std::nullopt);
    EXPECT_FALSE(view->relevanceDateLabel());
    EXPECT_FALSE(label->superview());
    // The count is exact, so the factory must hold no recycled label when the test starts.
    EXPECT_EQ(KSShellServices::current().banners().relativeDateLabelFactory()->recycledLabelCount(), 1u);
}

TEST_F(KSDefaultBannerTextViewTests, TheDateLabelKeepsItselfCurrentOnTheClock) {
    const auto view = makeView(300);
    view->setPrimaryText(std::string("Title"));
    view->setRelevanceDate(Date::now());
    // This layout settles the view first, so the needsLayout check further down can only be met by
    // the label's later change.
    view->layoutIfNeeded();
    const auto& label = view->relevanceDateLabel();
    const double narrowWidth = label->frame().width();
    // 125 seconds hold two whole minutes, hence "2m ago". The second step brings the total to 7325
    // seconds, two whole hours, and the remaining 125 seconds are dropped.
    RunLoop::advance(125);
    EXPECT_EQ(label->text(), "2m ago");
    EXPECT_GT(label->frame().width(), narrowWidth) << "resized to its new text";
    EXPECT_TRUE(view->needsLayout());
    RunLoop::advance(2 * 3600);
    EXPECT_EQ(label->text(), "2h ago");
}
