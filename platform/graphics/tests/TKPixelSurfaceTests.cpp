/*
 * Checks pixel surfaces from creation to their use as drawing targets and image sources. A surface
 * can be looked up by its identifier while someone holds it, and its bytes may pass to a new
 * surface when the last holder hands it over. Contexts draw straight into those bytes, whereas
 * images made from a surface take a copy. The last test covers the related choice for plain pixel
 * buffers, between sharing and copying when an opaque image is asked for.
 */
#include "GraphicsTestSupport.h"

#include "graphics/TKGraphicsContext.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

TEST(TKPixelSurfaceTests, SurfacesAreFoundByTheirIdentifierWhileAlive) {
    auto first = TKPixelSurface::surfaceWithPixelSize(750, 1334);
    auto second = TKPixelSurface::surfaceWithPixelSize(1, 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->identifier(), 0u);
    EXPECT_NE(first->identifier(), second->identifier());
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(first->identifier()), first);
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(second->identifier()), second);

    // Read before the reset, since the pointer is empty afterwards. The lookup then failing shows
    // that finding surfaces by identifier does not itself keep them alive.
    const std::uint32_t gone = second->identifier();
    second.reset();
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(gone), nullptr);
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(0), nullptr);
    // Compared with the living surface alone, so whether the identifier of a surface that is gone
    // may come round again is left open.
    auto third = TKPixelSurface::surfaceWithPixelSize(2, 2);
    EXPECT_NE(third->identifier(), first->identifier());
}

TEST(TKPixelSurfaceTests, AnUnpaintedSurfaceTakesTheBytesOfASpareNoOneElseHolds) {
    auto spare = TKPixelSurface::surfaceWithPixelSize(8, 4);
    spare->pixelBuffer().setPixelAt(3, 2, {1, 2, 3, 4});
    // The address and identifier are noted now because the move below leaves this pointer empty.
    const std::uint8_t* bytes = spare->baseAddress();
    const std::uint32_t spareIdentifier = spare->identifier();

    // The spare has to be moved in: a copy of the pointer left here would count as another holder
    // and prevent the reuse.
    auto surface = TKPixelSurface::unpaintedSurfaceWithPixelSizeReusing(8, 4, std::move(spare));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->baseAddress(), bytes) << "the spare's bytes";
    EXPECT_EQ(surface->pixelBuffer().pixelAt(3, 2), (TKPixel{1, 2, 3, 4})) << "as they were";
    EXPECT_NE(surface->identifier(), spareIdentifier) << "an identifier of its own";
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(spareIdentifier), nullptr) << "the spare is gone";
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(surface->identifier()), surface);
}

TEST(TKPixelSurfaceTests, ASpareHeldElsewhereOrOfAnotherSizeIsLeftAlone) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool heldElsewhere;
    };
    for (const Case& testCase : {Case{"held elsewhere", 8, 4, true}, Case{"narrower", 7, 4, false},
                                 Case{"taller", 8, 5, false}}) {
        SCOPED_TRACE(testCase.name);
        auto spare = TKPixelSurface::surfaceWithPixelSize(8, 4);
        spare->pixelBuffer().setPixelAt(0, 0, {9, 9, 9, 9});
        // A weak pointer adds no owner, so watching the spare does not by itself make it count as
        // held elsewhere.
        const std::weak_ptr<TKPixelSurface> watched = spare;
        // In the first case this second owner is the sole obstacle, as the size asked for matches
        // the spare's 8 x 4. In the other two it is null and the size alone rules out reuse.
        const std::shared_ptr<TKPixelSurface> holder = testCase.heldElsewhere ? spare : nullptr;

        auto surface =
            TKPixelSurface::unpaintedSurfaceWithPixelSizeReusing(testCase.width, testCase.height, std::move(spare));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->width(), testCase.width);
        EXPECT_EQ(surface->height(), testCase.height);
        if (holder) {
            EXPECT_NE(surface->baseAddress(), holder->baseAddress());
            EXPECT_EQ(holder->pixelBuffer().pixelAt(0, 0), (TKPixel{9, 9, 9, 9})) << "its holder's pixels stay";
        } else {
            EXPECT_TRUE(watched.expired()) << "a spare of another size is let go";
        }
    }
    // A null spare is allowed and simply gives a new surface.
    EXPECT_NE(TKPixelSurface::unpaintedSurfaceWithPixelSizeReusing(2, 2, nullptr), nullptr);
}

TEST(TKPixelSurfaceTests, Layout) {
    auto surface = TKPixelSurface::surfaceWithPixelSize(750, 1334);
    EXPECT_EQ(surface->width(), 750);
    EXPECT_EQ(surface->height(), 1334);
    // 750 pixels of 4 bytes make 3000, so the rows carry no padding at this width, and the
    // allocation is exactly rows times height.
    EXPECT_EQ(surface->bytesPerRow(), 3000u);
    EXPECT_EQ(surface->allocationSize(), 3000u * 1334);
    EXPECT_EQ(surface->pixelFormat(), TKPixelFormat::BGRA8Premultiplied);
    surface->pixelBuffer().setPixelAt(1, 0, {10, 20, 30, 40});
    // Pixel (1, 0) starts 4 bytes in. TKPixel lists red, green, blue, alpha, while memory holds
    // blue first, so {10, 20, 30, 40} reads back as 30, 20, 10, 40.
    const std::uint8_t* pixel = surface->baseAddress() + 4;
    EXPECT_EQ(pixel[0], 30) << "blue first";
    EXPECT_EQ(pixel[1], 20);
    EXPECT_EQ(pixel[2], 10);
    EXPECT_EQ(pixel[3], 40) << "alpha last";
}

TEST(TKPixelSurfaceTests, ImpossibleSizesAreRefused) {
    EXPECT_EQ(TKPixelSurface::surfaceWithPixelSize(0, 10), nullptr);
    EXPECT_EQ(TKPixelSurface::surfaceWithPixelSize(-1, 10), nullptr);
    EXPECT_EQ(TKPixelSurface::surfaceWithPixelSize(20000, 20000), nullptr);
    // One record for each refusal above, so none of the three passes silently.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a pixel surface").size(), 3u);
}

TEST(TKPixelSurfaceTests, DrawingIntoASurfaceAndImagesOfIt) {
    auto surface = TKPixelSurface::surfaceWithPixelSize(8, 4);
    auto context = TKGraphicsContext::contextWithPixelSurfaceScale(surface, 2);
    EXPECT_EQ(context->size(), (Size{4, 2}));
    context->setFillColor(TKColor(0, 0, 1, 0.5));
    // One point at scale 2 covers pixels 0 and 1 on both axes: (1, 1) is the last one painted and
    // (2, 2) lies just outside. Blue at half alpha is stored premultiplied, hence 128 in both blue
    // and alpha.
    context->fillRect(Rect::make(0, 0, 1, 1));
    EXPECT_TRUE(PixelNear(surface->pixelBuffer(), 1, 1, {0, 0, 128, 128}, 1)) << "the surface's own bytes";
    EXPECT_TRUE(PixelNear(surface->pixelBuffer(), 2, 2, kClear));

    auto image = TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 2, false);
    auto opaque = TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 2, true);
    // Painted over after both images were made; an image still reading the surface's bytes would
    // now show red.
    surface->pixelBuffer().fill(kRed);
    EXPECT_EQ(image->size(), (Size{4, 2}));
    EXPECT_TRUE(PixelNear(*image->pixelBuffer(), 0, 0, {0, 0, 128, 128}, 1)) << "a copy, not a view";
    EXPECT_EQ(opaque->alphaInfo(), TKImageAlphaInfo::None);
    EXPECT_TRUE(PixelNear(*opaque->pixelBuffer(), 0, 0, {0, 0, 128, 255}, 1)) << "as if over black";
    EXPECT_TRUE(PixelNear(*opaque->pixelBuffer(), 7, 3, kBlack));
}

TEST(TKPixelSurfaceTests, AnOpaqueImageSharesOpaquePixelsAndCopiesAnyOtherWithItsAlphaSet) {
    // 1,073 pixels: four whole blocks of those tested together, and a tail.
    constexpr int kWidth = 37;
    // 37 x 29 = 1,073, and four blocks of 256 end at 1,024, which leaves a tail of 49 pixels.
    // Changing either dimension moves these boundaries and with them what the cases below reach.
    constexpr int kHeight = 29;
    struct Case {
        const char* name;
        std::optional<std::pair<int, int>> translucent;
    };
    // The places are chosen by index, y * 37 + x: (20, 10) is 390, within the second block, and
    // the last pixel of the blocks is 1,023, at (24, 27). A scan that skips a block's edge or the
    // tail would miss one of them.
    const Case cases[] = {
        {"all opaque", std::nullopt},
        {"the first pixel", std::pair{0, 0}},
        {"one inside a block", std::pair{20, 10}},
        {"the last of the blocks", std::pair{(4 * 256 - 1) % kWidth, (4 * 256 - 1) / kWidth}},
        {"the last pixel, in the tail", std::pair{kWidth - 1, kHeight - 1}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto pixels = std::make_shared<TKPixelBuffer>(kWidth, kHeight);
        pixels->fill({0, 0, 200, 255});
        if (testCase.translucent) {
            pixels->setPixelAt(testCase.translucent->first, testCase.translucent->second, {0, 0, 100, 100});
        }
        auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                            TKImageAlphaInfo::None);
        // Compares the pointers, not the contents: equal means the image holds the very buffer it
        // was given.
        EXPECT_EQ(image->pixelBuffer() == pixels, !testCase.translucent) << "shared only when already opaque";
        if (testCase.translucent) {
            const auto [x, y] = *testCase.translucent;
            // Only alpha changes. The premultiplied blue stays 100, which is how the pixel looks
            // over black.
            EXPECT_EQ(image->pixelBuffer()->pixelAt(x, y), (TKPixel{0, 0, 100, 255}));
            EXPECT_EQ(pixels->pixelAt(x, y).alpha, 100) << "the pixels given stay as they were";
        }
    }
}
