#include "GraphicsTestSupport.h"

#include "graphics/TKGraphicsContext.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(TKPixelSurfaceTests, SurfacesAreFoundByTheirIdentifierWhileAlive) {
    auto first = TKPixelSurface::surfaceWithPixelSize(750, 1334);
    auto second = TKPixelSurface::surfaceWithPixelSize(1, 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->identifier(), 0u);
    EXPECT_NE(first->identifier(), second->identifier());
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(first->identifier()), first);
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(second->identifier()), second);

    const std::uint32_t gone = second->identifier();
    second.reset();
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(gone), nullptr);
    EXPECT_EQ(TKPixelSurface::surfaceWithIdentifier(0), nullptr);
    auto third = TKPixelSurface::surfaceWithPixelSize(2, 2);
    EXPECT_NE(third->identifier(), first->identifier());
}

TEST(TKPixelSurfaceTests, Layout) {
    auto surface = TKPixelSurface::surfaceWithPixelSize(750, 1334);
    EXPECT_EQ(surface->width(), 750);
    EXPECT_EQ(surface->height(), 1334);
    EXPECT_EQ(surface->bytesPerRow(), 3000u);
    EXPECT_EQ(surface->allocationSize(), 3000u * 1334);
    EXPECT_EQ(surface->pixelFormat(), TKPixelFormat::BGRA8Premultiplied);
    surface->pixelBuffer().setPixelAt(1, 0, {10, 20, 30, 40});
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
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a pixel surface").size(), 3u);
}

TEST(TKPixelSurfaceTests, DrawingIntoASurfaceAndImagesOfIt) {
    auto surface = TKPixelSurface::surfaceWithPixelSize(8, 4);
    auto context = TKGraphicsContext::contextWithPixelSurfaceScale(surface, 2);
    EXPECT_EQ(context->size(), (Size{4, 2}));
    context->setFillColor(TKColor(0, 0, 1, 0.5));
    context->fillRect(Rect::make(0, 0, 1, 1));
    EXPECT_TRUE(PixelNear(surface->pixelBuffer(), 1, 1, {0, 0, 128, 128}, 1)) << "the surface's own bytes";
    EXPECT_TRUE(PixelNear(surface->pixelBuffer(), 2, 2, kClear));

    auto image = TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 2, false);
    auto opaque = TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 2, true);
    surface->pixelBuffer().fill(kRed);
    EXPECT_EQ(image->size(), (Size{4, 2}));
    EXPECT_TRUE(PixelNear(*image->pixelBuffer(), 0, 0, {0, 0, 128, 128}, 1)) << "a copy, not a view";
    EXPECT_EQ(opaque->alphaInfo(), TKImageAlphaInfo::None);
    EXPECT_TRUE(PixelNear(*opaque->pixelBuffer(), 0, 0, {0, 0, 128, 255}, 1)) << "as if over black";
    EXPECT_TRUE(PixelNear(*opaque->pixelBuffer(), 7, 3, kBlack));
}
