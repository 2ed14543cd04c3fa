/*
 * Checks how a built-in icon for the car screen is put together: first which of the car maker's
 * pictures is picked, then what the finished image looks like. The choice is tested on declared
 * sizes alone, with bytes that are no picture, while the drawing test encodes real PNG data and
 * samples the result at two points. An unknown identifier, an unknown format or a chosen picture
 * that does not decode gives a null image.
 */
#include "car/KSCorvidBuiltInIconImage.h"

#include "graphics/PNGCodec.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "iconartwork/IAIconVariant.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using OEMIcon = RLCarDevice::OEMIcon;

constexpr int kFormat = 8;
constexpr double kScale = 2;

// The zero bytes do not decode as a picture, which is enough for the choice and is just what the
// decoding failure at the end needs. `dataSize` matters on its own: 16 bytes pass, 2 MiB is
// refused.
OEMIcon described(bool prerendered, int side, std::size_t dataSize = 16) {
    OEMIcon icon;
    icon.prerendered = prerendered;
    icon.pixelWidth = side;
    icon.pixelHeight = side;
    icon.imageData.assign(dataSize, 0);
    return icon;
}

// A real picture from the car: a blue square of `side` pixels.
OEMIcon bluePicture(bool prerendered, int side) {
    // Scale 1 makes one point one pixel, so the encoded picture really has the `side` it declares.
    TKGraphicsBeginImageContextWithOptions({static_cast<double>(side), static_cast<double>(side)}, false, 1);
    TKGraphicsGetCurrentContext()->setFillColor(TKColor(0, 0, 1, 1));
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, side, side));
    // The image has to be taken before the context is ended, as it comes from the current context.
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    OEMIcon icon;
    icon.prerendered = prerendered;
    icon.pixelWidth = side;
    icon.pixelHeight = side;
    // `std::get` throws if the encoder returned something other than bytes, so a failed encoding
    // stops the test here.
    icon.imageData = std::get<PNGCodec::Bytes>(PNGCodec::encode(*image->pixelBuffer(), true));
    return icon;
}

// Takes points, not pixels: at scale 2, a point at x = 10 reads pixel column 20. Fractions are cut
// off and bounds are not checked, so the point must lie inside the image.
TKPixel pixelAt(const TKImage& image, double x, double y) {
    return image.pixelBuffer()->pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

bool isWhite(const TKPixel& pixel) { return pixel.red > 240 && pixel.green > 240 && pixel.blue > 240; }
// Green is not looked at: an opaque pixel with red 60 and blue 70 passes whatever its green.
bool isGrey(const TKPixel& pixel) {
    return pixel.alpha == 255 && pixel.red < 120 && std::abs(pixel.red - pixel.blue) < 20;
}

} // namespace

TEST(KSCorvidBuiltInIconImageTests, TheCarMakersIconThatFitsBestIsChosen) {
    const Size expected{128, 128};
    // With 60, 256 and 140 offered for 128, the 60 falls short and 140 is closer than 256, so
    // index 2 wins. Prerendered icons come before plain ones even when smaller: a prerendered 60
    // beats an exact plain 128, in either order. Among prerendered 60, 128 and 130, the exact one
    // is taken.
    const struct {
        const char* what;
        std::vector<OEMIcon> icons;
        std::optional<std::size_t> chosen;
    } cases[] = {
        {"none offered", {}, std::nullopt},
        {"the smallest at least as large", {described(false, 60), described(false, 256), described(false, 140)}, 2},
        {"the largest while none is large enough", {described(false, 60), described(false, 90)}, 1},
        {"a prerendered one over a better fit", {described(false, 128), described(true, 60)}, 1},
        {"others pass once a prerendered one is chosen", {described(true, 60), described(false, 128)}, 0},
        {"an exact prerendered fit", {described(true, 60), described(true, 128), described(true, 130)}, 1},
        {"a picture too large to take", {described(false, 128, 2 * 1024 * 1024)}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KSCorvidBestOEMIconIndex(c.icons, expected), c.chosen) << c.what;
    }
}

TEST(KSCorvidBuiltInIconImageTests, TheBuiltInIconsAreTheirCanvasesWithTheCarMakersLogoOrIcon) {
    const auto variant = IAIconVariant::forFormatScale(kFormat, kScale);
    ASSERT_TRUE(variant);
    const Point middle{variant->imageSize().width / 2, variant->imageSize().height / 2};
    // Inside the visible square, off the middle.
    const Point aside{variant->visibleBounds().minX() + 8, variant->visibleBounds().minY() + 20};

    const auto nowPlaying = KSCorvidBuiltInIconImage(KSCorvidNowPlayingIdentifier, kFormat, kScale, {});
    ASSERT_NE(nowPlaying, nullptr) << "the now-playing canvas ships with the shell";
    EXPECT_EQ(nowPlaying->size(), variant->imageSize());
    EXPECT_EQ(nowPlaying->scale(), kScale);
    const auto warm = pixelAt(*nowPlaying, aside.x, aside.y);
    EXPECT_TRUE(warm.red > 200 && warm.blue < 140) << warm.description();

    const auto plain = KSCorvidBuiltInIconImage(KSCorvidOEMIdentifier, kFormat, kScale, {});
    ASSERT_NE(plain, nullptr) << "without pictures from the car, its canvas alone";
    EXPECT_TRUE(isGrey(pixelAt(*plain, middle.x, middle.y))) << pixelAt(*plain, middle.x, middle.y).description();

    // The picture is blue but is expected in white, so a picture that is not prerendered lends its
    // shape and not its colours.
    const auto logo = KSCorvidBuiltInIconImage(KSCorvidOEMIdentifier, kFormat, kScale, {bluePicture(false, 40)});
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(isWhite(pixelAt(*logo, middle.x, middle.y))) << "the logo, in white, in the middle";
    EXPECT_TRUE(isGrey(pixelAt(*logo, aside.x, aside.y))) << pixelAt(*logo, aside.x, aside.y).description();

    // Both kinds are offered, and blue at both points shows that the prerendered one was used
    // without any canvas around it.
    const auto prerendered =
        KSCorvidBuiltInIconImage(KSCorvidOEMIdentifier, kFormat, kScale, {bluePicture(false, 40), bluePicture(true, 128)});
    ASSERT_NE(prerendered, nullptr);
    for (const Point& point : {middle, aside}) {
        const auto pixel = pixelAt(*prerendered, point.x, point.y);
        EXPECT_TRUE(pixel.blue > 240 && pixel.red < 20) << "the car's own icon, whole: " << pixel.description();
    }

    EXPECT_EQ(KSCorvidBuiltInIconImage("com.example.no-canvas", kFormat, kScale, {}), nullptr);
    EXPECT_EQ(KSCorvidBuiltInIconImage(KSCorvidOEMIdentifier, 40, kScale, {}), nullptr) << "no such format";
    // It passes the choice, being prerendered and exactly 128, and fails only at decoding. The
    // canvas is not used in its place.
    OEMIcon broken = described(true, 128);
    EXPECT_EQ(KSCorvidBuiltInIconImage(KSCorvidOEMIdentifier, kFormat, kScale, {broken}), nullptr)
        << "a prerendered picture that does not decode leaves nothing to draw";
}
