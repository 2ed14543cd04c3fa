/*
 * Checks icon variants, the images made for them and the choice of a bundle's artwork by reading
 * single pixels and comparing whole pixel buffers. Nearly every test works on one variant, format
 * 2 at scale 2, whose 64-point image has a 2-point margin around a 60-point visible square, so the
 * expected coordinates all follow from those numbers. Bundles are folders made under the test
 * environment's home, and the fallback for a bad icon is confirmed through the captured log as
 * well as the pixels.
 */
#include "iconartwork/IABundleIconArtwork.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"

#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWBundle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Dereferences without a check because format 2 at scale 2 is a valid pair; the first test covers
// the pairs that give nothing.
IAIconVariant homeScreenVariant() {
    return *IAIconVariant::forFormatScale(2, 2);
}

bool samePixels(const TKImage& a, const TKImage& b) {
    // The byte counts are compared first so that memcmp never reads past the shorter buffer.
    return a.pixelBuffer()->byteCount() == b.pixelBuffer()->byteCount() &&
           std::memcmp(a.pixelBuffer()->data(), b.pixelBuffer()->data(), a.pixelBuffer()->byteCount()) == 0;
}

// Takes points and reads the pixel at their scaled, truncated position: (3, 32) in an image of
// scale 2 is pixel (6, 64).
TKPixel pixelAtPoint(const TKImage& image, double x, double y) {
    return image.pixelBuffer()->pixelAt(static_cast<int>(x * image.scale()),
                                        static_cast<int>(y * image.scale()));
}

std::shared_ptr<TKImage> solidImage(const Size& size, const TKColor& color) {
    // Scale 1 makes points and pixels the same, so a size of 100 by 50 gives exactly that many
    // pixels.
    auto context =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, 1, TKBitmapColorModel::RGB, true);
    context->setFillColor(color);
    context->fillRect({{0, 0}, size});
    return context->makeImage();
}

// Returns the full path, which the bundle test also uses as the identifier of a bundle that has
// none.
std::string bundleFolder(const std::string& name) {
    const std::string path = FileManager::join(TestEnvironment::home(), name);
    FileManager::createDirectory(path);
    return path;
}

} // namespace

TEST(IAIconArtworkTests, AVariantIsAFormatAtAWholeScale) {
    struct Case {
        int format;
        double scale;
        std::optional<double> variantScale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Scales clamp to the ends as well as round: 0.3 becomes 1 and 5 becomes 3. Format 16 is the
    // last valid one, with 17 and -1 just outside the range. An empty third value means no variant
    // is expected.
    const Case cases[] = {
        {2, 2, 2},   {2, 2.4, 2}, {2, 0.3, 1}, {2, 5, 3},   {16, 1, 1},
        {17, 2, {}}, {-1, 2, {}}, {2, 0, {}},  {2, -1, {}}, {2, nan, {}},
    };
    for (const Case& test : cases) {
        const auto variant = IAIconVariant::forFormatScale(test.format, test.scale);
        EXPECT_EQ(variant.has_value(), test.variantScale.has_value()) << test.format << " @ " << test.scale;
        // EXPECT_EQ lets the test go on after a failure, so both optionals are checked again
        // before they are dereferenced.
        if (variant && test.variantScale) {
            EXPECT_EQ(variant->scale(), *test.variantScale);
            EXPECT_EQ(variant->format(), test.format);
        }
    }
}

TEST(IAIconArtworkTests, TheVisiblePartIsARoundedSquareInATransparentMargin) {
    const IAIconVariant variant = homeScreenVariant();
    // The numbers hang together: 64 less a margin of 2 on both sides leaves 60 points, and 60
    // points at scale 2 are 120 pixels.
    EXPECT_EQ(variant.imageSize(), (Size{64, 64}));
    EXPECT_EQ(variant.visibleBounds(), Rect::make(2, 2, 60, 60));
    EXPECT_EQ(variant.cornerRadius(), 13.5);
    EXPECT_EQ(variant.expectedInputPixelSize(), (Size{120, 120})) << "the visible square's pixels at scale 2";
    for (int format = 0; format < IAIconVariant::kFormatCount; ++format) {
        const auto other = *IAIconVariant::forFormatScale(format, 1);
        EXPECT_TRUE((Rect{{}, other.imageSize()}).containsRect(other.visibleBounds())) << format;
    }

    const auto mask = variant.mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->size(), variant.imageSize());
    EXPECT_EQ(mask->scale(), 2);
    EXPECT_EQ(pixelAtPoint(*mask, 1, 32).alpha, 0) << "the margin";
    // Point (3, 3) is inside the visible bounds, which start at 2, but the corner's arc is centred
    // near (15.5, 15.5). The distance is about 17.7 points, more than the radius of 13.5, so the
    // pixel stays transparent.
    EXPECT_EQ(pixelAtPoint(*mask, 3, 3).alpha, 0) << "outside the rounded corner";
    EXPECT_EQ(pixelAtPoint(*mask, 32, 32).alpha, 255);
    // Just as close to the left edge as the corner sample, but halfway down, where the side is
    // straight and the shape already opaque.
    EXPECT_EQ(pixelAtPoint(*mask, 3, 32).alpha, 255);
}

TEST(IAIconArtworkTests, ArtworkFillsTheMaskedIconOrTheWholeSquare) {
    const IAIconVariant variant = homeScreenVariant();
    // Twice as wide as high, to tell filling from fitting. Filling the 60-point square scales the
    // height of 50 by 1.2 and lets the width overflow; fitting would give 60 by 30 points and
    // leave part of the square bare.
    const auto artwork = solidImage({100, 50}, TKColor(1, 0, 0, 1));
    const auto masked = IAIconImageMaker::iconForImageVariantOptions(*artwork, variant, 0);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->size(), variant.imageSize());
    EXPECT_EQ(pixelAtPoint(*masked, 3, 3).alpha, 0);
    EXPECT_EQ(pixelAtPoint(*masked, 32, 3), (TKPixel{255, 0, 0, 255}))
        << "a wide artwork fills the square's height";

    const auto square =
        IAIconImageMaker::iconForImageVariantOptions(*artwork, variant, IAIconOptionUnmaskedSquare);
    ASSERT_NE(square, nullptr);
    // Without the mask the margin goes too, so the image is the 60-point visible square and its
    // point (0, 0) is already artwork.
    EXPECT_EQ(square->size(), (Size{60, 60}));
    EXPECT_EQ(pixelAtPoint(*square, 0, 0), (TKPixel{255, 0, 0, 255})) << "the square keeps its corners";

    const auto generic = IAIconImageMaker::defaultIconForVariant(variant);
    EXPECT_EQ(generic->size(), variant.imageSize());
    EXPECT_EQ(pixelAtPoint(*generic, 1, 1).alpha, 0);
    EXPECT_EQ(pixelAtPoint(*generic, 32, 32).alpha, 255);
}

TEST(IAIconArtworkTests, AGlyphIsTheSameForTheSameIdentifierOnly) {
    const IAIconVariant variant = homeScreenVariant();
    const auto maps = IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example.maps", variant);
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->size(), (Size{60, 60}));
    EXPECT_EQ(pixelAtPoint(*maps, 0, 0).alpha, 255) << "glyph artwork is opaque; the icon's mask rounds it";
    EXPECT_TRUE(
        samePixels(*maps, *IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example.maps", variant)));
    // The two identifiers differ in their last letter alone, so even a small change must show in
    // the pixels.
    EXPECT_FALSE(
        samePixels(*maps, *IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example.mapt", variant)));
}

TEST(IAIconArtworkTests, ABundlesOwnIconImageIsItsArtwork) {
    const IAIconVariant variant = homeScreenVariant();
    const std::string withIcon = bundleFolder("WithIcon");
    // 120 by 120 is the variant's expected input size, so the image found can match the file pixel
    // for pixel.
    const auto icon = solidImage({120, 120}, TKColor(0, 0, 1, 1));
    FileManager::writeAtomically(FileManager::join(withIcon, "Icon.png"), *icon->pngData());
    const auto found = IABundleIconArtwork::bestImageForVariantFromBundle(variant, SWBundle(withIcon));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(samePixels(*found, *icon));

    const std::string broken = bundleFolder("Broken");
    // The file exists but holds no image, which exercises the decoding failure rather than a
    // missing icon.
    FileManager::writeAtomically(FileManager::join(broken, "Icon.png"), std::string("not a picture"));
    const auto glyph = IABundleIconArtwork::bestImageForVariantFromBundle(variant, SWBundle(broken));
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(samePixels(*glyph, *IAIconImageMaker::glyphArtworkForIdentifierVariant(broken, variant)))
        << "a bundle without an identifier has the glyph of its path";
    // The search text must match the logged message, so rewording that message means changing it
    // here too.
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("does not decode; drawing a glyph instead").empty());
}
