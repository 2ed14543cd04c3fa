/*
 * Checks the sizes known for each icon image format and the icon view layout built from them. The
 * metrics put their questions to an artwork object and keep usable answers, so most tests install
 * an artwork that returns chosen sizes and counts the questions. The icon view then derives its
 * frames, centre and label sizes from the default format and the device class.
 */
#include "base/KSShellServices.h"
#include "icons/KSIconImageFormat.h"

#include "harness/TestEnvironment.h"
#include "icons/KSIconArtwork.h"
#include "icons/KSIconImageFormatMetrics.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconView.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Artwork whose answers a test sets, counting how often it is asked.
class CountingArtwork : public KSIconArtwork {
public:
    Size imageSize{64, 64};
    Rect visibleBounds = Rect::make(2, 3, 60, 58);
    // The counters are mutable because the questions arrive through const methods.
    mutable std::array<int, KSIconImageFormatCount> sizeQuestions{};
    mutable std::array<int, KSIconImageFormatCount> boundsQuestions{};

    Size imageSizeForFormatScale(int format, double) const override {
        // The format is used directly as an array index, so it must lie between 0 and
        // KSIconImageFormatCount - 1.
        ++sizeQuestions[static_cast<std::size_t>(format)];
        return imageSize;
    }
    Rect visibleImageBoundsForFormatScale(int format, double) const override {
        ++boundsQuestions[static_cast<std::size_t>(format)];
        return visibleBounds;
    }
    std::shared_ptr<TKImage> defaultIconForFormatScale(int, double) const override { return nullptr; }
};

// Returns the installed artwork so that a test can change its answers or read its counters
// afterwards.
std::shared_ptr<CountingArtwork> installCountingArtwork() {
    auto artwork = std::make_shared<CountingArtwork>();
    KSShellServices::current().icons().iconImageFormatMetrics()->setArtwork(artwork);
    return artwork;
}

} // namespace

TEST(KSIconImageFormatTests, FormatsOutsideTheRangeHaveNoSize) {
    for (int format : {17, -1, 1000}) {
        EXPECT_EQ(KSIconImageSizeForFormat(format), Size()) << format;
        EXPECT_EQ(KSIconImageVisibleBoundsForFormat(format), Rect()) << format;
        EXPECT_EQ(KSIconImageVisibleSizeForFormat(format), Size()) << format;
    }
    // Within the range, each format must be at least one point wide, and its visible part must lie
    // inside an image placed at the origin.
    for (int format = 0; format < KSIconImageFormatCount; ++format) {
        EXPECT_GE(KSIconImageSizeForFormat(format).width, 1) << format;
        EXPECT_TRUE((Rect{{}, KSIconImageSizeForFormat(format)})
                        .containsRect(KSIconImageVisibleBoundsForFormat(format)))
            << format;
    }
}

TEST(KSIconImageFormatTests, TheArtworkIsAskedOncePerFormat) {
    auto artwork = installCountingArtwork();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(KSIconImageSizeForFormat(2), (Size{64, 64}));
        EXPECT_EQ(KSIconImageVisibleBoundsForFormat(2), Rect::make(2, 3, 60, 58));
        // The visible size is taken from the visible bounds. Format 5 therefore costs one question
        // about bounds and none about the image size.
        KSIconImageVisibleSizeForFormat(5);
    }
    EXPECT_EQ(artwork->sizeQuestions[2], 1);
    EXPECT_EQ(artwork->boundsQuestions[2], 1);
    EXPECT_EQ(artwork->boundsQuestions[5], 1);
    EXPECT_EQ(artwork->sizeQuestions[5], 0);
}

TEST(KSIconImageFormatTests, AnAnswerNarrowerThanAPointIsAskedAgain) {
    auto artwork = installCountingArtwork();
    // The height of 10 is fine, so it is the width below 1 that makes the answer unusable.
    artwork->imageSize = {0.5, 10};
    artwork->visibleBounds = Rect::make(0, 0, 0.25, 10);
    KSIconImageSizeForFormat(3);
    KSIconImageVisibleBoundsForFormat(3);
    artwork->imageSize = {30, 30};
    artwork->visibleBounds = Rect::make(1, 1, 28, 28);
    EXPECT_EQ(KSIconImageSizeForFormat(3), (Size{30, 30}));
    EXPECT_EQ(KSIconImageVisibleBoundsForFormat(3), Rect::make(1, 1, 28, 28));
    // Two questions: the first answer was not kept, so the second call had to ask again and got
    // the new sizes.
    EXPECT_EQ(artwork->sizeQuestions[3], 2);
    EXPECT_EQ(artwork->boundsQuestions[3], 2);
}

TEST(KSIconImageFormatTests, TheIconViewIsLaidOutFromTheDefaultFormat) {
    installCountingArtwork();
    EXPECT_EQ(KSIconView::_defaultIconFormat(), 2);
    EXPECT_EQ(KSIconView::defaultIconImageSize(), (Size{64, 64}));
    EXPECT_EQ(KSIconView::defaultVisibleIconImageSize(), (Size{60, 58}));
    // The visible part starts at (2, 3) inside the image. Moving the image to (-2, -3) puts that
    // part at the view's origin, where metric 1 expects it.
    EXPECT_EQ(KSIconView::_rectForLayoutMetric(0), Rect::make(-2, -3, 64, 64));
    EXPECT_EQ(KSIconView::_rectForLayoutMetric(1), Rect::make(0, 0, 60, 58));
    // Metric 2 has no rectangle here and gives an empty one.
    EXPECT_EQ(KSIconView::_rectForLayoutMetric(2), Rect());
    EXPECT_EQ(KSIconView::defaultIconImageFrame(), Rect::make(0, 0, 60, 58));
    // Half of the visible size: 60 / 2 = 30 and 58 / 2 = 29.
    EXPECT_EQ(KSIconView::defaultIconImageCenter(), (Point{30, 29}));
}

TEST(KSIconImageFormatTests, TheLabelSizesFollowTheDevice) {
    struct Case {
        std::int64_t deviceClass;
        double labelHeight;
        Size maxLabelSize;
        double cornerRadius;
    };
    // In each row the largest label is 5 points taller than the label height: 14 + 5 = 19 and 17 +
    // 5 = 22.
    const Case cases[] = {
        {0, 14, {87, 19}, 13.5},
        {1, 14, {87, 19}, 13.5},
        {2, 17, {87, 22}, 15.5},
    };
    // One artwork serves the whole loop, so the 60 x 58 image part stays fixed and differences
    // between the rows come from the device class alone.
    installCountingArtwork();
    for (const Case& test : cases) {
        SWPlatform::sharedInstance()->setDeviceClass(test.deviceClass);
        EXPECT_EQ(KSIconView::_labelHeight(), test.labelHeight) << test.deviceClass;
        // The label height is added below the image: 58 + 14 = 72, or 58 + 17 = 75 on device class
        // 2.
        EXPECT_EQ(KSIconView::defaultIconSize(), (Size{60, 58 + test.labelHeight})) << test.deviceClass;
        EXPECT_EQ(KSIconView::maxLabelSize(), test.maxLabelSize) << test.deviceClass;
        EXPECT_EQ(KSIconImageView::cornerRadius(), test.cornerRadius) << test.deviceClass;
    }
}
