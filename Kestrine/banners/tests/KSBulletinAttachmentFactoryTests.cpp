/*
 * Checks the sizes, pictures and texts that the attachment factory produces for the list, the lock
 * screen, the banner and the modal view. Pictures are drawn as plain red, encoded as PNG, passed
 * through the factory and then measured or sampled by pixel. The solid colour makes padding,
 * darkening and overlays show up as a change in a single channel. Lengths are in points, and
 * pixelAt converts them with the image's scale.
 */
#include "banners/KSBulletinAttachmentFactory.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "kestrineui/KSUIBannerView.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

namespace {

// A PNG of a plain red picture of `size` points at the main screen's scale.
Value::Bytes pngOfSize(const Size& size) {
    TKGraphicsBeginImageContextWithOptions(size, false, TKScreen::mainScreen()->scale());
    const auto context = TKGraphicsGetCurrentContext();
    context->setFillColor(*TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    context->fillRect(Rect::make(0, 0, size.width, size.height));
    // The image has to be taken while the context is still current, before the call below ends it.
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image->pngData().value_or(Value::Bytes{});
}

// Turns points into pixels and cuts off the fraction: at scale 2, the point {20, 34} reads pixel
// {40, 68}, and an x of 0.25 reads column 0.
TKPixel pixelAt(const TKImage& image, const Point& point) {
    return image.pixelBuffer()->pixelAt(static_cast<int>(point.x * image.scale()),
                                        static_cast<int>(point.y * image.scale()));
}

} // namespace

TEST(KSBulletinAttachmentFactoryTests, ConstraintsByPlaceAndType) {
    using F = KSBulletinAttachmentFactory;
    const float scale = static_cast<float>(TKScreen::mainScreen()->scale());
    // One expected set of constraints. In the table, type 1 carries a fixed height, type 2 a fixed
    // width and height, and type 4 a single fixed dimension; the fields a type does not use stay
    // 0.
    struct Case {
        std::optional<TDThumbnailSizeConstraints> constraints;
        std::int64_t type;
        float fixedWidth, fixedHeight, fixedDimension;
        bool aspectBounds;
    };
    const Case cases[] = {
        {F::listThumbnailConstraintsForAttachmentType(1), 1, 0, 68, 0, true},
        {F::listThumbnailConstraintsForAttachmentType(3), 2, 51, 51, 0, false},
        {F::lockScreenFloatingThumbnailContraintsForAttachmentType(2), 4, 0, 0, 95, true},
        {F::lockScreenFloatingThumbnailContraintsForAttachmentType(5), 2, 51, 51, 0, false},
        {F::bannerThumbnailConstraintsForAttachmentType(4), 1, 0,
         static_cast<float>(KSUIBannerViewHeightForTargetIdiom(0)), 0, true},
        {F::modalThumbnailConstraintsForAttachmentType(3), 1, 0, 124, 0, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.constraints);
        EXPECT_EQ(c.constraints->constraintType, c.type);
        EXPECT_FLOAT_EQ(c.constraints->fixedWidth, c.fixedWidth);
        EXPECT_FLOAT_EQ(c.constraints->fixedHeight, c.fixedHeight);
        EXPECT_FLOAT_EQ(c.constraints->fixedDimension, c.fixedDimension);
        // The bounds 2/3 and 3/2 are reciprocals, so upright and wide pictures are limited alike.
        // The 51 x 51 squares have no bounds, and both values are 0.
        EXPECT_FLOAT_EQ(c.constraints->minAspectRatio, c.aspectBounds ? 2.0f / 3.0f : 0);
        EXPECT_FLOAT_EQ(c.constraints->maxAspectRatio, c.aspectBounds ? 1.5f : 0);
        EXPECT_FLOAT_EQ(c.constraints->thumbnailScale, scale);
    }
    // Attachment type 0 has no thumbnail in any of the four places, and the optional comes back
    // empty.
    EXPECT_FALSE(F::listThumbnailConstraintsForAttachmentType(0));
    EXPECT_FALSE(F::lockScreenFloatingThumbnailContraintsForAttachmentType(0));
    EXPECT_FALSE(F::bannerThumbnailConstraintsForAttachmentType(0));
    EXPECT_FALSE(F::modalThumbnailConstraintsForAttachmentType(0));
}

TEST(KSBulletinAttachmentFactoryTests, ImageSizesAndUndecodableData) {
    using F = KSBulletinAttachmentFactory;
    // The list makes a height of 68 into 69, while the banner below keeps its 64 as given. A zero
    // on either side gives an empty size and not a partly filled one.
    EXPECT_EQ(F::listImageSizeForAttachmentTypeThumbnailWidthHeight(1, 60, 68), (Size{60, 69}));
    EXPECT_EQ(F::listImageSizeForAttachmentTypeThumbnailWidthHeight(1, 0, 68), (Size{0, 0}));
    EXPECT_EQ(F::bannerImageSizeForAttachmentTypeThumbnailWidthHeight(1, 60, 64), (Size{60, 64}));
    EXPECT_EQ(F::bannerImageSizeForAttachmentTypeThumbnailWidthHeight(1, 60, 0), (Size{0, 0}));
    // Four bytes that are no picture, and below them no bytes at all, must give no image.
    const Value::Bytes garbage{1, 2, 3, 4};
    EXPECT_FALSE(F::listImageForAttachmentTypeThumbnailData(1, garbage));
    EXPECT_FALSE(F::bannerImageForAttachmentTypeThumbnailData(2, garbage));
    EXPECT_FALSE(F::modalImageForAttachmentTypeThumbnailData(1, {}));
}

TEST(KSBulletinAttachmentFactoryTests, ListAndFloatingImagesAreCroppedOrPaddedAroundTheCentre) {
    using F = KSBulletinAttachmentFactory;
    const auto png = pngOfSize(Size{40, 30});
    // The square wants 51 x 51 from a 40 x 30 picture, so both sides are padded.
    EXPECT_EQ(F::listImageForAttachmentTypeThumbnailData(3, png)->size(), (Size{51, 51}));
    // The list fixes the height at 68 and leaves the width of 40 alone.
    EXPECT_EQ(F::listImageForAttachmentTypeThumbnailData(1, png)->size(), (Size{40, 68}));
    // The floating image extends the shorter side to 95: the height of a 40 x 30 picture here, the
    // width of a 30 x 40 picture below.
    EXPECT_EQ(F::lockScreenFloatingImageForAttachmentTypeThumbnailData(1, png)->size(), (Size{40, 95}));
    EXPECT_EQ(F::lockScreenFloatingImageForAttachmentTypeThumbnailData(1, pngOfSize(Size{30, 40}))->size(),
              (Size{95, 40}));
    // Padding is transparent: the corner of a 40 x 68 list image lies outside the picture.
    const auto padded = F::listImageForAttachmentTypeThumbnailData(1, png);
    // The picture is 30 high in the middle of 68, so it covers y 19 to 49. The point {1, 1} lies
    // above it and {20, 34} at its centre.
    EXPECT_EQ(pixelAt(*padded, Point{1, 1}).alpha, 0);
    EXPECT_EQ(pixelAt(*padded, Point{20, 34}).alpha, 255);
}

TEST(KSBulletinAttachmentFactoryTests, BannerImagesHaveADarkLeftEdgeAndVideosTheirOverlay) {
    using F = KSBulletinAttachmentFactory;
    const double height = KSUIBannerViewHeightForTargetIdiom(0);
    // The picture has the banner's height from the start, so the result keeps its size and the
    // sampled points need no conversion.
    const auto png = pngOfSize(Size{48, height});
    const auto picture = F::bannerImageForAttachmentTypeThumbnailData(1, png);
    const auto video = F::bannerImageForAttachmentTypeThumbnailData(2, png);
    ASSERT_TRUE(picture && video);
    EXPECT_EQ(picture->size(), (Size{48, height}));
    // The left edge is the red darkened by black at 0.3.
    EXPECT_NEAR(pixelAt(*picture, Point{0.25, 10}).red, 178, 4);
    EXPECT_EQ(pixelAt(*picture, Point{10, 10}).red, 255);
    // Lies 11 points in from the right and bottom edges, where a video carries its overlay. Plain
    // red has no green, so a high green value there can come from the overlay alone.
    const Point overlayPoint{48 - 11, height - 11};
    EXPECT_EQ(pixelAt(*picture, overlayPoint).green, 0);
    EXPECT_GT(pixelAt(*video, overlayPoint).green, 128);
}

TEST(KSBulletinAttachmentFactoryTests, AttachmentTexts) {
    using F = KSBulletinAttachmentFactory;
    // With an image showing, the count covers the others, so 1 reads as one more. Without an
    // image, the first attachment is added to the count, and 1 becomes 2.
    EXPECT_EQ(F::bannerTextForAdditionalAttachmentsShowingImage(1, true), "1 More Attachment");
    EXPECT_EQ(F::bannerTextForAdditionalAttachmentsShowingImage(1, false), "2 Attachments");
    EXPECT_EQ(F::bannerTextForAdditionalAttachmentsShowingImage(0, false), "1 Attachment");
    EXPECT_EQ(F::listTextForAdditionalAttachmentCount(3), "(3 More Attachments)");
    // No additional attachments means no text at all, and not a text with a zero.
    EXPECT_FALSE(F::listTextForAdditionalAttachmentCount(0));
}
