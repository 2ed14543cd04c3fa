#include "kestrinefoundation/KSFWallpaperBackdropParameters.h"
#include "kestrinefoundation/KSFWallpaperView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A white phone-sized picture at scale 2: a quarter of its resolution ends
// half way into a last column and a last row of pixels.
std::shared_ptr<TKImage> whitePicture() {
    TKGraphicsBeginImageContextWithOptions({375, 667}, true, 2);
    TKGraphicsGetCurrentContext()->setFillColor(*TKColor::whiteColor());
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, 375, 667));
    auto picture = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return picture;
}

// Every pixel of the last column and the last row is as white as the picture.
void expectWhiteEdges(const TKImage& image) {
    const auto& pixels = image.pixelBuffer();
    ASSERT_NE(pixels, nullptr);
    const int width = pixels->width();
    const int height = pixels->height();
    const TKPixel white{255, 255, 255, 255};
    for (int y = 0; y < height; ++y) {
        ASSERT_EQ(pixels->pixelAt(width - 1, y), white) << "right edge, row " << y;
    }
    for (int x = 0; x < width; ++x) {
        ASSERT_EQ(pixels->pixelAt(x, height - 1), white) << "bottom edge, column " << x;
    }
}

} // namespace

TEST(KSFWallpaperViewTests, ABlurredCopyCoversEveryPixelOfItsEdges) {
    // 750 pixels shrunk by four leave a last block of two columns.
    const auto picture = whitePicture();
    ASSERT_NE(picture, nullptr);
    const auto view = KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(
        Rect::make(0, 0, 375, 667), picture, "tests", 1, 0);
    const auto blurred = view->blurredImage();
    ASSERT_NE(blurred, nullptr);
    expectWhiteEdges(*blurred);

    // A tinted backdrop of it, with a clear tint, too.
    KSFWallpaperBackdropParameters parameters = KSFWallpaperBackdropParametersMake(20, 1, 0.3);
    parameters.styleCode = 0;
    const auto tinted = view->imageForBackdropParametersIncludeTint(parameters, true);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->pixelBuffer()->width(), blurred->pixelBuffer()->width());
    expectWhiteEdges(*tinted);
}
