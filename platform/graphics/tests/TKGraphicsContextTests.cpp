#include "GraphicsTestSupport.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKGradient.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKQuickReduction.h"
#include "graphics/TKResampledImages.h"
#include "harness/TestEnvironment.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

std::shared_ptr<TKGraphicsContext> Context(double width, double height, double scale = 1,
                                           TKBitmapColorModel model = TKBitmapColorModel::RGB,
                                           bool opaque = false) {
    auto context =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque({width, height}, scale, model, opaque);
    EXPECT_TRUE(context);
    return context;
}

std::shared_ptr<const TKGradient> BlackToWhite() {
    return TKGradient::withColorsLocations({TKColor::blackColor(), TKColor::whiteColor()});
}

// The context stack of the thread is left empty by every test.
class TKGraphicsContextTests : public testing::Test {
protected:
    void TearDown() override {
        while (TKGraphicsGetCurrentContext()) {
            TKGraphicsPopContext();
        }
    }
};

} // namespace

TEST_F(TKGraphicsContextTests, BitmapContextsHavePixelsAtTheirScale) {
    auto context = Context(375, 667, 2);
    EXPECT_EQ(context->pixelBuffer().width(), 750);
    EXPECT_EQ(context->pixelBuffer().height(), 1334);
    EXPECT_EQ(context->size(), (Size{375, 667}));
    EXPECT_EQ(context->ctm(), AffineTransform::makeScale(2, 2));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 0, 0, kClear));
    EXPECT_EQ(Context(10.25, 3, 2)->pixelBuffer().width(), 21) << "partial pixels round up";
    EXPECT_TRUE(PixelNear(Context(2, 2, 1, TKBitmapColorModel::RGB, true)->pixelBuffer(), 1, 1, kBlack))
        << "an opaque context starts black";

    for (const auto& [size, scale] : {std::pair{Size{0, 10}, 1.0},
                                      {Size{10, 10}, 0.0},
                                      {Size{-5, 5}, 1.0},
                                      {Size{100000, 100000}, 1.0},
                                      {Size{10, 10}, std::nan("")}}) {
        EXPECT_EQ(TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
                      size, scale, TKBitmapColorModel::RGB, false),
                  nullptr);
    }
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a bitmap context").size(), 5u);
}

TEST_F(TKGraphicsContextTests, FilledRoundedRectLeavesItsCornersOut) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto context = Context(40, 30, scale);
        TKGraphicsPushContext(context);
        context->setFillColor(TKColor(1, 0, 0, 1));
        TKBezierPath::bezierPathWithRoundedRectCornerRadius(Rect::make(0, 0, 40, 30), 10)->fill();
        TKGraphicsPopContext();
        const TKPixelBuffer& pixels = context->pixelBuffer();
        auto at = [&](double x, double y) {
            return pixels.pixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_EQ(at(1, 1), kClear) << "outside the corner's arc";
        EXPECT_EQ(at(38.5, 28.5), kClear);
        EXPECT_EQ(at(5, 5), kRed) << "inside the arc";
        EXPECT_EQ(at(20, 0), kRed) << "the straight top edge";
        EXPECT_EQ(at(0, 15), kRed);
        EXPECT_EQ(at(20, 15), kRed);
    }
}

TEST_F(TKGraphicsContextTests, StrokesCoverTheirWidth) {
    struct Case {
        double width;
        double y;
        int firstRow;
        int lastRow;
    };
    // A horizontal line is covered from y - width / 2 to y + width / 2.
    const Case cases[] = {{1, 10.5, 10, 10}, {2, 10, 9, 10}, {4, 10, 8, 11}, {7, 10.5, 7, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto context = Context(20, 24);
        context->setStrokeColor(*TKColor::blackColor());
        context->setLineWidth(c.width);
        context->moveToPoint({0, c.y});
        context->addLineToPoint({20, c.y});
        context->strokePath();
        EXPECT_TRUE(context->isPathEmpty()) << "stroking uses the path up";
        for (int row = c.firstRow - 1; row <= c.lastRow + 1; ++row) {
            const bool inside = row >= c.firstRow && row <= c.lastRow;
            EXPECT_TRUE(PixelNear(context->pixelBuffer(), 10, row, inside ? kBlack : kClear))
                << "row " << row;
        }
    }
}

TEST_F(TKGraphicsContextTests, LineCapsAndDashes) {
    auto context = Context(40, 30);
    context->setStrokeColor(*TKColor::blackColor());
    context->setLineWidth(4);
    const std::pair<TKLineCap, double> caps[] = {{TKLineCap::Butt, 4}, {TKLineCap::Square, 14}};
    for (const auto& [cap, y] : caps) {
        context->setLineCap(cap);
        context->moveToPoint({10, y});
        context->addLineToPoint({30, y});
        context->strokePath();
    }
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 9, 4, kClear)) << "a butt cap ends at the point";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 9, 14, kBlack)) << "a square cap runs half the width on";

    context->setLineCap(TKLineCap::Butt);
    context->setLineDash(0, {4, 4});
    context->moveToPoint({0, 24});
    context->addLineToPoint({40, 24});
    context->strokePath();
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 1, 24, kBlack)) << "on";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 5, 24, kClear)) << "off";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 9, 24, kBlack)) << "on again";

    context->setLineDash(0, {0, 0});
    context->moveToPoint({0, 28});
    context->addLineToPoint({40, 28});
    context->strokePath();
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 5, 28, kBlack)) << "a dash of zeros is solid";
    EXPECT_THROW(context->setLineDash(0, {4, -1}), InternalInconsistencyException);
}

TEST_F(TKGraphicsContextTests, EvenOddAndNonZeroFills) {
    for (TKPathFillRule rule : {TKPathFillRule::NonZero, TKPathFillRule::EvenOdd}) {
        auto context = Context(30, 30);
        context->setFillColor(*TKColor::blackColor());
        // Two squares in the same direction, one inside the other.
        context->addRect(Rect::make(0, 0, 30, 30));
        context->addRect(Rect::make(10, 10, 10, 10));
        context->fillPath(rule);
        EXPECT_TRUE(PixelNear(context->pixelBuffer(), 5, 5, kBlack));
        EXPECT_TRUE(
            PixelNear(context->pixelBuffer(), 15, 15, rule == TKPathFillRule::EvenOdd ? kClear : kBlack));
    }
}

TEST_F(TKGraphicsContextTests, LinearGradientRunsFromEndToEnd) {
    auto context = Context(100, 2);
    context->drawLinearGradient(*BlackToWhite(), {0, 0}, {100, 0});
    const TKPixelBuffer& pixels = context->pixelBuffer();
    EXPECT_TRUE(PixelNear(pixels, 0, 0, kBlack, 2)) << "the start colour at the start";
    EXPECT_TRUE(PixelNear(pixels, 99, 0, kWhite, 2)) << "the end colour at the end";
    EXPECT_TRUE(PixelNear(pixels, 50, 1, {129, 129, 129, 255}, 2)) << "halfway, half way between";

    for (bool extends : {false, true}) {
        SCOPED_TRACE(extends);
        auto inner = Context(100, 1);
        inner->drawLinearGradient(*BlackToWhite(), {25, 0}, {75, 0}, extends);
        EXPECT_TRUE(PixelNear(inner->pixelBuffer(), 10, 0, extends ? kBlack : kClear));
        EXPECT_TRUE(PixelNear(inner->pixelBuffer(), 90, 0, extends ? kWhite : kClear));
    }
}

TEST_F(TKGraphicsContextTests, RadialGradientRunsFromCircleToCircle) {
    auto context = Context(60, 60);
    auto redToBlue = TKGradient::withColorsLocations(
        {TKColor::withRedGreenBlueAlpha(1, 0, 0, 1), TKColor::withRedGreenBlueAlpha(0, 0, 1, 1)});
    context->drawRadialGradient(*redToBlue, {30, 30}, 0, {30, 30}, 20);
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 30, 30, kRed, 12));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 49, 30, kBlue, 12));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 55, 30, kClear)) << "beyond the end circle";
}

TEST_F(TKGraphicsContextTests, GradientsPaintOnlyTheClip) {
    auto context = Context(20, 20);
    context->clipToRect(Rect::make(0, 0, 10, 20));
    context->drawLinearGradient(*BlackToWhite(), {0, 0}, {0, 20});
    EXPECT_EQ(context->pixelBuffer().pixelAt(5, 10).alpha, 255);
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 15, 10, kClear));
}

TEST_F(TKGraphicsContextTests, ClipToMaskUsesTheImageAlpha) {
    // Opaque, half and clear columns, stretched to 9 points each (so the
    // pixels sampled below fall on the mask's pixel centres).
    auto mask = ImageWith(PixelBufferWith(3, 1, {kWhite, {0, 0, 0, 128}, kClear}));
    auto context = Context(40, 10);
    context->setFillColor(TKColor(1, 0, 0, 1));
    context->saveGState();
    context->clipToMask(Rect::make(0, 0, 27, 10), *mask);
    context->fillRect(Rect::make(0, 0, 40, 10));
    const TKPixelBuffer& pixels = context->pixelBuffer();
    EXPECT_TRUE(PixelNear(pixels, 4, 5, kRed, 1));
    EXPECT_TRUE(PixelNear(pixels, 13, 5, {128, 0, 0, 128}, 1));
    EXPECT_TRUE(PixelNear(pixels, 22, 5, kClear, 1));
    EXPECT_TRUE(PixelNear(pixels, 35, 5, kClear)) << "outside the mask's rect nothing is drawn";

    context->restoreGState();
    context->fillRect(Rect::make(30, 0, 10, 10));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 35, 5, kRed)) << "restoring drops the mask";
}

TEST_F(TKGraphicsContextTests, MasksIntersect) {
    auto left = ImageWith(PixelBufferWith(2, 1, {kWhite, kClear}));
    auto top = ImageWith(PixelBufferWith(1, 2, {kWhite, kClear}));
    auto context = Context(20, 20);
    context->clipToMask(Rect::make(0, 0, 20, 20), *left);
    context->clipToMask(Rect::make(0, 0, 20, 20), *top);
    context->setFillColor(*TKColor::blackColor());
    context->fillRect(Rect::make(0, 0, 20, 20));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 2, 2, kBlack, 1));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 17, 2, kClear, 1));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 2, 17, kClear, 1));
}

TEST_F(TKGraphicsContextTests, AlphaMultipliesEverySource) {
    auto context = Context(30, 1);
    context->setAlpha(0.5);
    context->setFillColor(*TKColor::blackColor());
    context->fillRect(Rect::make(0, 0, 10, 1));
    context->drawImageInRect(*ImageWith(PixelBufferWith(1, 1, {kRed})), Rect::make(10, 0, 10, 1));
    context->clipToRect(Rect::make(20, 0, 10, 1));
    context->drawLinearGradient(*BlackToWhite(), {0, 0}, {1000, 0});
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 5, 0, {0, 0, 0, 128}, 1)) << "a colour";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 15, 0, {128, 0, 0, 128}, 1)) << "an image";
    EXPECT_EQ(context->pixelBuffer().pixelAt(25, 0).alpha, 128) << "a gradient";
}

TEST_F(TKGraphicsContextTests, AnImageAtScaleTwoLandsOnItsPixels) {
    // 2 x 2 pixels at scale 2 are one point: drawn at (1, 2) points into a
    // scale-2 context they cover pixels (2...3, 4...5) one for one.
    auto image = ImageWith(PixelBufferWith(2, 2, {kRed, kGreen, kBlue, kWhite}), 2);
    ASSERT_EQ(image->size(), (Size{1, 1}));
    auto context = Context(4, 4, 2);
    TKGraphicsPushContext(context);
    image->drawAtPoint({1, 2});
    TKGraphicsPopContext();
    const TKPixelBuffer& pixels = context->pixelBuffer();
    EXPECT_TRUE(PixelNear(pixels, 2, 4, kRed));
    EXPECT_TRUE(PixelNear(pixels, 3, 4, kGreen));
    EXPECT_TRUE(PixelNear(pixels, 2, 5, kBlue));
    EXPECT_TRUE(PixelNear(pixels, 3, 5, kWhite));
    for (const auto& [x, y] : {std::pair{1, 4}, {4, 4}, {2, 3}, {2, 6}}) {
        EXPECT_TRUE(PixelNear(pixels, x, y, kClear));
    }
}

TEST_F(TKGraphicsContextTests, ImagesAreDrawnTurnedByTheirOrientation) {
    auto image = ImageWith(PixelBufferWith(2, 1, {kRed, kBlue}), 1, TKImageOrientation::Right);
    auto context = Context(1, 2);
    context->drawImageInRect(*image, {{0, 0}, image->size()});
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 0, 0, kRed)) << "turned clockwise, the left end is on top";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 0, 1, kBlue));
}

// A small image that lands pixel for pixel on a turned target (an icon on a
// turned window) is kept turned upright and placed by whole pixels: under
// every quarter turn and mirror, at one place and then, from the kept copy, at
// another, each pixel shows the image pixel the transform puts there.
TEST_F(TKGraphicsContextTests, ASmallImageOnATurnedTargetShowsEachPixelWhereTheTurnPutsIt) {
    const TKPixelBuffer pixels = PixelBufferWith(
        3, 2, {kRed, kGreen, kBlue, kWhite, TKPixel{255, 255, 0, 255}, TKPixel{0, 255, 255, 255}});
    const auto image = ImageWith(pixels);
    struct Turn {
        const char* name;
        AffineTransform transform; // image points to the target's, before the move
    };
    const Turn turns[] = {
        {"clockwise", AffineTransform::makeRotation(std::numbers::pi / 2)},
        {"anticlockwise", AffineTransform::makeRotation(-std::numbers::pi / 2)},
        {"clockwise, mirrored", AffineTransform::makeScale(-1, 1).concat(AffineTransform::makeRotation(std::numbers::pi / 2))},
    };
    for (const Turn& turn : turns) {
        for (const auto& [x, y] : {std::pair{4.0, 5.0}, {6.0, 3.0}}) {
            const AffineTransform placed = turn.transform.concat(AffineTransform::makeTranslation(x, y));
            auto context = Context(10, 10);
            context->concatCTM(placed);
            context->drawImageInRect(*image, {{0, 0}, image->size()});
            const AffineTransform back = placed.invert();
            for (int ty = 0; ty < 10; ++ty) {
                for (int tx = 0; tx < 10; ++tx) {
                    const Point source = back.applyToPoint({tx + 0.5, ty + 0.5});
                    const int sx = int(std::floor(source.x));
                    const int sy = int(std::floor(source.y));
                    const TKPixel expected = sx >= 0 && sx < 3 && sy >= 0 && sy < 2 ? pixels.pixelAt(sx, sy) : kClear;
                    EXPECT_TRUE(PixelNear(context->pixelBuffer(), tx, ty, expected))
                        << turn.name << " at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

// A large image drawn turned and scaled (a wallpaper in a turned window) is
// resampled into the target's pixels once and kept for the frames after; a
// second image drawn the same way must not be shown as the first.
TEST_F(TKGraphicsContextTests, ALargeTurnedImageLandsTheSameEachTimeAndAsItself) {
    const auto halves = [](const TKPixel& left, const TKPixel& right) {
        TKPixelBuffer pixels(400, 300);
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                pixels.setPixelAt(x, y, x < 200 ? left : right);
            }
        }
        return ImageWith(pixels);
    };
    const auto drawTurned = [](const TKImage& image) {
        auto context = Context(450, 600);
        context->translateCTM(450, 0);
        context->rotateCTM(std::numbers::pi / 2);
        context->scaleCTM(1.5, 1.5);
        context->drawImageInRect(image, {{0, 0}, image.size()});
        return context;
    };
    auto redThenBlue = halves(kRed, kBlue);
    auto first = drawTurned(*redThenBlue);
    // Turned clockwise, the image's left half lies over the top half.
    EXPECT_TRUE(PixelNear(first->pixelBuffer(), 225, 150, kRed));
    EXPECT_TRUE(PixelNear(first->pixelBuffer(), 225, 450, kBlue));
    auto again = drawTurned(*redThenBlue);
    EXPECT_EQ(again->pixelBuffer(), first->pixelBuffer());

    auto blueThenRed = halves(kBlue, kRed);
    auto other = drawTurned(*blueThenRed);
    EXPECT_TRUE(PixelNear(other->pixelBuffer(), 225, 150, kBlue));
    EXPECT_TRUE(PixelNear(other->pixelBuffer(), 225, 450, kRed));
}

namespace {

// An image of noise, opaque or with every alpha.
std::shared_ptr<TKImage> NoiseImage(unsigned seed, int width, int height, bool opaque = true) {
    TKPixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            const auto alpha = std::uint8_t(opaque ? 255 : seed >> 4);
            const auto shade = [&](int shift) { return std::uint8_t(((seed >> shift) & 0xff) * alpha / 255); };
            pixels.setPixelAt(x, y, TKPixel{shade(24), shade(16), shade(8), alpha});
        }
    }
    return ImageWith(pixels);
}

// Where an image is drawn, and through what.
struct Placing {
    Rect source;
    Rect destination;
    bool roundedClip;
    // A quarter turn, as on a turned window (a folder's backdrop, small and filtered).
    bool quarterTurned = false;
    // Below one, the image is faded as it lands (an application's picture as it zooms).
    double alpha = 1;
};

// The image drawn as the compositor draws it, with nothing kept.
void CompositorDrawing(const TKImage& image, const Placing& placing, cairo_t* cairo) {
    TKPixelBuffer& pixels = const_cast<TKPixelBuffer&>(*image.pixelBuffer());
    const bool opaque = image.alphaInfo() == TKImageAlphaInfo::None;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels.data(), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                            pixels.width(), pixels.height(), int(pixels.bytesPerRow()));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t userToPixels;
    const double across = placing.source.width() / placing.destination.width();
    const double down = placing.source.height() / placing.destination.height();
    cairo_matrix_init(&userToPixels, across, 0, 0, down, placing.source.minX() - placing.destination.minX() * across,
                      placing.source.minY() - placing.destination.minY() * down);
    cairo_pattern_set_matrix(pattern, &userToPixels);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cairo, pattern);
    cairo_rectangle(cairo, placing.destination.minX(), placing.destination.minY(), placing.destination.width(),
                    placing.destination.height());
    if (placing.alpha < 1) {
        cairo_clip(cairo);
        cairo_paint_with_alpha(cairo, placing.alpha);
    } else {
        cairo_fill(cairo);
    }
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

void ClipForPlacing(TKGraphicsContext& context, const Placing& placing) {
    if (placing.quarterTurned) {
        context.concatCTM(AffineTransform{0, 1, -1, 0, 520, 0});
    }
    if (placing.roundedClip) {
        context.addPath(*TKBezierPath::bezierPathWithRoundedRectCornerRadius(placing.destination.insetBy(4.3, 2.1), 19.5));
        context.clip();
    }
}

// Each placing of each image drawn by the context, into a new context,
// shows the pixels the compositor draws of it.
void ExpectCompositorPixels(const std::vector<std::shared_ptr<TKImage>>& images, const std::vector<Placing>& placings) {
    for (const Placing& placing : placings) {
        for (const auto& image : images) {
            auto expected = Context(520, 460);
            ClipForPlacing(*expected, placing);
            expected->drawWithCairo([&](cairo_t* cairo) { CompositorDrawing(*image, placing, cairo); });
            auto drawn = Context(520, 460);
            ClipForPlacing(*drawn, placing);
            drawn->setAlpha(placing.alpha);
            drawn->drawImageFromRectInRect(*image, placing.source, placing.destination);
            EXPECT_EQ(drawn->pixelBuffer(), expected->pixelBuffer())
                << "into " << placing.destination.description() << " at alpha " << placing.alpha;
        }
    }
}

} // namespace

// A small image filtered up many times (a blurred copy of the wallpaper
// under the dock) is kept filtered up in the target's pixels; what the frames
// show from that copy is, pixel for pixel, what the compositor draws of the
// image itself: at fractional places and scales, under a rounded clip and a
// quarter turn, drawn again from the copy, and beside another image drawn the
// same way.
TEST_F(TKGraphicsContextTests, AMagnifiedImageShowsTheSamePixelsAsTheCompositorDrawsOfIt) {
    const auto first = NoiseImage(7, 60, 20);
    ExpectCompositorPixels({first, NoiseImage(11, 60, 20), first},
                           {
                               {{{0, 0}, {60, 20}}, {{3.25, 7.5}, {400.3, 183.7}}, false},
                               {{{0, 4.37}, {60, 15.63}}, {{0, 301.1}, {520, 148.9}}, true},
                               {{{0, 2.5}, {60, 15}}, {{10.4, 20.7}, {118.3, 117.6}}, true, true},
                               {{{3.1, 0}, {40, 20}}, {{200.6, 33.2}, {90.5, 61.3}}, false, true},
                           });
}

// A large image drawn below three quarters of its size (a snapshot on a card
// of the switcher at rest) is kept filtered in the target's pixels from its
// second drawing in the same place; what is drawn from that copy is, pixel for
// pixel, what the compositor draws of the image itself: at fractional places
// and scales, under a rounded clip, partly past the target's edge, and beside
// another image drawn the same way.
TEST_F(TKGraphicsContextTests, AnImageDrawnMuchSmallerAtRestShowsTheSamePixelsAsTheCompositorDrawsOfIt) {
    TKResampledImages::letGoOfAll();
    const auto first = NoiseImage(13, 700, 600, false);
    ExpectCompositorPixels({first, NoiseImage(17, 700, 600), first, first},
                           {
                               {{{0, 0}, {700, 600}}, {{3.25, 7.5}, {400.3, 343.7}}, false},
                               {{{0, 4.37}, {700, 560.6}}, {{10.4, 20.7}, {350.5, 300.2}}, true},
                               {{{0, 0}, {700, 600}}, {{250.6, 180.2}, {400.5, 343.1}}, false},
                           });
    EXPECT_GT(TKResampledImages::count(), 0U) << "drawn from copies";

    // Under a quick reduction the image is filtered from two by two, and kept so nowhere.
    TKResampledImages::letGoOfAll();
    const TKQuickReduction quick;
    for (int time = 0; time < 3; ++time) {
        Context(520, 460)->drawImageInRect(*first, {{3.25, 7.5}, {400.3, 343.7}});
    }
    EXPECT_EQ(TKResampledImages::count(), 0U);
}

// An opaque image lands, pixel for pixel, as the compositor draws it as it
// is (with alpha or without): an image without alpha faded (an
// application's picture fading as it zooms) or whole, and the same pixels in
// an image with alpha; at
// the cards' scales and fractional places, through rounded and plain clips,
// over what is drawn already, at opacities from a trace to whole, and below
// three quarters of its size.
TEST_F(TKGraphicsContextTests, AnOpaqueImageShowsTheSamePixelsAsTheCompositorDrawsOfIt) {
    const auto withAlpha = NoiseImage(19, 300, 400);
    const auto withoutAlpha = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        withAlpha->pixelBuffer(), 1, TKImageOrientation::Up, TKImageAlphaInfo::None);
    const auto under = NoiseImage(23, 520, 460, false);
    for (const double alpha : {0.02, 0.3, 0.821, 0.998, 1.0}) {
        for (const Placing& placing : std::vector<Placing>{
                 {{{0, 0}, {300, 400}}, {{3.25, 7.5}, {279.1, 372.2}}, true, false, alpha},
                 {{{0, 0}, {300, 400}}, {{100.7, 20.3}, {296.4, 395.3}}, false, false, alpha},
                 {{{0, 0}, {300, 400}}, {{-40.6, 11.1}, {330.2, 440.3}}, true, false, alpha},
                 {{{0, 12.5}, {300, 375}}, {{20, 30}, {300, 375}}, false, false, alpha},
                 {{{0, 0}, {300, 400}}, {{250.6, 80.2}, {213.9, 285.2}}, true, false, alpha},
             }) {
            for (const auto& image : {withAlpha, withoutAlpha}) {
                auto expected = Context(520, 460);
                expected->drawImageInRect(*under, {{0, 0}, {520, 460}});
                ClipForPlacing(*expected, placing);
                expected->drawWithCairo([&](cairo_t* cairo) { CompositorDrawing(*image, placing, cairo); });
                auto drawn = Context(520, 460);
                drawn->drawImageInRect(*under, {{0, 0}, {520, 460}});
                ClipForPlacing(*drawn, placing);
                drawn->setAlpha(alpha);
                drawn->drawImageFromRectInRect(*image, placing.source, placing.destination);
                EXPECT_EQ(drawn->pixelBuffer(), expected->pixelBuffer())
                    << "into " << placing.destination.description() << " at alpha " << alpha
                    << (image == withAlpha ? " with alpha" : " without alpha");
            }
        }
    }
}

// While a quick reduction is in force, an image drawn below three quarters of
// its size is filtered from its nearest two by two pixels, not from all it
// covers; drawn nearer its size or magnified it shows the same pixels as
// without one.
TEST_F(TKGraphicsContextTests, AQuickReductionChangesOnlyWhatIsDrawnBelowThreeQuartersOfItsSize) {
    const auto image = NoiseImage(5, 200, 120);
    const auto drawn = [&](const Rect& destination, bool quick) {
        std::optional<TKQuickReduction> reduction;
        if (quick) {
            reduction.emplace();
        }
        EXPECT_EQ(TKQuickReduction::isInForce(), quick);
        auto context = Context(420, 260);
        context->drawImageInRect(*image, destination);
        return TKPixelBuffer(context->pixelBuffer());
    };
    const struct {
        Rect destination;
        bool differs;
    } cases[] = {
        {{{3.25, 7.5}, {120.5, 70.3}}, true},   // 0.6 of its size
        {{{10, 10}, {50, 30}}, true},           // a quarter
        {{{3.25, 7.5}, {160.5, 100.3}}, false}, // 0.8
        {{{0.5, 1.5}, {400.3, 250.7}}, false},  // magnified
    };
    for (const auto& each : cases) {
        EXPECT_EQ(!(drawn(each.destination, true) == drawn(each.destination, false)), each.differs)
            << each.destination.description();
    }
    EXPECT_FALSE(TKQuickReduction::isInForce());
}

// The copies let go of (the screen gone dark) are made again the next time
// an image is drawn so twice, and show the same pixels.
TEST_F(TKGraphicsContextTests, CopiesLetGoOfAreMadeAgainAndShowTheSamePixels) {
    const auto image = NoiseImage(7, 60, 20);
    const Rect destination{{3.25, 7.5}, {400.3, 183.7}};
    const auto drawnTwice = [&] {
        std::shared_ptr<TKGraphicsContext> context;
        for (int time = 0; time < 2; ++time) {
            context = Context(520, 460);
            context->drawImageInRect(*image, destination);
        }
        return TKPixelBuffer(context->pixelBuffer());
    };
    TKResampledImages::letGoOfAll();
    const TKPixelBuffer before = drawnTwice();
    ASSERT_GT(TKResampledImages::count(), 0U) << "the second drawing made a copy";

    TKResampledImages::letGoOfAll();
    EXPECT_EQ(TKResampledImages::count(), 0U);
    const TKPixelBuffer after = drawnTwice();
    EXPECT_GT(TKResampledImages::count(), 0U);
    EXPECT_TRUE(after == before);
}

// A large image drawn turned off the pixel grid at rest (a wallpaper on a
// turned window) keeps one copy for its transform; another drawn under a new
// turn at every drawing (the screen's content as the device rotates) is drawn
// itself, keeps no copy and pushes out none: the one at rest is drawn from
// its copy throughout, the same pixels.
TEST_F(TKGraphicsContextTests, AnImageTurningAtEveryDrawingKeepsNoCopyAndLeavesTheOthers) {
    TKResampledImages::letGoOfAll();
    const auto resting = NoiseImage(3, 400, 300);
    const auto turning = NoiseImage(9, 400, 300);
    const auto drawnAt = [](const TKImage& image, double angle) {
        auto context = Context(520, 460);
        context->translateCTM(260, 230);
        context->rotateCTM(angle);
        context->drawImageInRect(image, {{-200.5, -150.25}, image.size()});
        return TKPixelBuffer(context->pixelBuffer());
    };
    const TKPixelBuffer atRest = drawnAt(*resting, 0.3);
    ASSERT_EQ(TKResampledImages::count(), 1U) << "the image at rest keeps its copy";
    for (int step = 1; step <= 6; ++step) {
        drawnAt(*turning, 0.05 * step);
        EXPECT_TRUE(drawnAt(*resting, 0.3) == atRest) << "step " << step;
    }
    EXPECT_EQ(TKResampledImages::count(), 1U) << "only the image at rest has a copy";
    // Come to rest, the turning image keeps a copy again.
    drawnAt(*turning, 0.5);
    drawnAt(*turning, 0.5);
    EXPECT_EQ(TKResampledImages::count(), 2U);
}

// An image at its own size placed between pixels (an icon on a page being
// scrolled) is drawn from a copy kept for that fraction of a pixel wherever
// it lands moved by whole pixels; every place shows the pixels the
// compositor draws there: the first, places moved by whole pixels (the copy
// again), another fraction, under a rounded clip, partly past the target's
// edge and then whole again, under a quarter turn, and another image at the
// same places.
TEST_F(TKGraphicsContextTests, AnImageMovedBetweenPixelsShowsTheSamePixelsAsTheCompositorDrawsOfIt) {
    const Rect whole{{0, 0}, {48, 36}};
    const auto at = [&](double x, double y, bool roundedClip = false, bool quarterTurned = false) {
        return Placing{whole, {{x, y}, whole.size}, roundedClip, quarterTurned};
    };
    const auto first = NoiseImage(5, 48, 36, false);
    ExpectCompositorPixels({first, NoiseImage(9, 48, 36, false), first},
                           {at(10.3333, 20.5), at(51.3333, 20.5), at(11.3333, 97.5), at(200.75, 300.25),
                            at(51.3333, 20.5, true), at(-20.6667, 20.5), at(480.3333, 440.5), at(90.3333, 40.5),
                            // Turned, as on a turned screen.
                            at(10.3333, 20.5, false, true), at(71.3333, 5.5, false, true), at(71.3333, 5.5, true, true)});
}

// An image turned off the pixel grid (an icon as the device rotates) shows the
// pixels the compositor draws of it through its turned rectangle: an image
// with a clear edge (painted over every pixel its rectangle touches) and one
// without, drawn near its size and much smaller, whole and in part; copied,
// it leaves what lies past its rectangle as it was.
TEST_F(TKGraphicsContextTests, AnImageTurnedOffThePixelGridShowsThePixelsTheCompositorDrawsOfIt) {
    const auto withClearEdge = [](const std::shared_ptr<TKImage>& image) {
        TKPixelBuffer pixels = *image->pixelBuffer();
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (x < 2 || y < 2 || x >= pixels.width() - 2 || y >= pixels.height() - 2) {
                    pixels.setPixelAt(x, y, kClear);
                }
            }
        }
        return ImageWith(pixels);
    };
    struct Case {
        const char* name;
        std::shared_ptr<TKImage> image;
        Rect source;
        Rect destination;
        TKBlendMode blendMode = TKBlendMode::Normal;
    };
    const auto noise = NoiseImage(3, 60, 40, false);
    const auto clearEdged = withClearEdge(noise);
    const Case cases[] = {
        {"a clear edge", clearEdged, {{0, 0}, {60, 40}}, {{10.25, 5.5}, {60, 40}}},
        {"a clear edge, at 0.8 of its size", clearEdged, {{0, 0}, {60, 40}}, {{10.25, 5.5}, {48, 32}}},
        {"a clear edge, magnified", clearEdged, {{0, 0}, {60, 40}}, {{-3.75, 5.5}, {90.5, 70}}},
        {"a clear edge, at half its size", clearEdged, {{0, 0}, {60, 40}}, {{10.25, 5.5}, {30, 20}}},
        {"a clear edge, a part", clearEdged, {{6.5, 4}, {30, 20}}, {{10.25, 5.5}, {30, 20}}},
        {"no clear edge", noise, {{0, 0}, {60, 40}}, {{10.25, 5.5}, {60, 40}}},
        {"a clear edge, copied", clearEdged, {{0, 0}, {60, 40}}, {{10.25, 5.5}, {60, 40}}, TKBlendMode::Copy},
    };
    const AffineTransform turn =
        AffineTransform::makeRotation(0.5).concat(AffineTransform::makeTranslation(80.3, 20.7));
    const AffineTransform back = turn.invert();
    const auto onBlue = [&](const std::function<void(TKGraphicsContext&)>& draw) {
        auto context = Context(160, 160);
        context->setFillColor(*TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
        context->fillRect({{0, 0}, {160, 160}});
        context->concatCTM(turn);
        draw(*context);
        return context;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = onBlue([&](TKGraphicsContext& context) {
            context.setBlendMode(c.blendMode);
            context.drawImageFromRectInRect(*c.image, c.source, c.destination);
        });
        if (c.blendMode == TKBlendMode::Normal) {
            const auto expected = onBlue([&](TKGraphicsContext& context) {
                context.drawWithCairo([&](cairo_t* cairo) {
                    CompositorDrawing(*c.image, Placing{c.source, c.destination, false}, cairo);
                });
            });
            EXPECT_EQ(drawn->pixelBuffer(), expected->pixelBuffer());
            continue;
        }
        for (int ty = 0; ty < 160; ++ty) {
            for (int tx = 0; tx < 160; ++tx) {
                const Point at = back.applyToPoint({tx + 0.5, ty + 0.5});
                const Rect& d = c.destination;
                if (std::min({at.x - d.minX(), d.maxX() - at.x, at.y - d.minY(), d.maxY() - at.y}) <= -1.5) {
                    EXPECT_TRUE(PixelNear(drawn->pixelBuffer(), tx, ty, kBlue)) << "past it, at " << tx << ", " << ty;
                }
            }
        }
    }
}

TEST_F(TKGraphicsContextTests, ResizableImagesKeepTheirCaps) {
    // Red corners, green edges, a blue middle, one pixel each, caps of one.
    auto image =
        ImageWith(PixelBufferWith(3, 3, {kRed, kGreen, kRed, kGreen, kBlue, kGreen, kRed, kGreen, kRed}))
            ->resizableImageWithCapInsets({1, 1, 1, 1});
    auto context = Context(9, 7);
    TKGraphicsPushContext(context);
    image->drawInRect(Rect::make(0, 0, 9, 7));
    TKGraphicsPopContext();
    const TKPixelBuffer& pixels = context->pixelBuffer();
    EXPECT_TRUE(PixelNear(pixels, 0, 0, kRed));
    EXPECT_TRUE(PixelNear(pixels, 8, 6, kRed));
    EXPECT_TRUE(PixelNear(pixels, 4, 0, kGreen));
    EXPECT_TRUE(PixelNear(pixels, 0, 3, kGreen));
    EXPECT_TRUE(PixelNear(pixels, 4, 3, kBlue));
}

TEST_F(TKGraphicsContextTests, CapsThatMeetStretchThePixelsAtTheirSeam) {
    // A rounded plate drawn at twice its radius, made resizable by the radius:
    // nothing lies between the caps, yet the rect drawn has no gaps.
    auto image = ImageWith(PixelBufferWith(2, 2, {kRed, kGreen, kGreen, kBlue}))
                     ->resizableImageWithCapInsets({1, 1, 1, 1});
    auto context = Context(7, 5);
    TKGraphicsPushContext(context);
    image->drawInRect(Rect::make(0, 0, 7, 5));
    TKGraphicsPopContext();
    const TKPixelBuffer& pixels = context->pixelBuffer();
    EXPECT_TRUE(PixelNear(pixels, 0, 0, kRed));
    EXPECT_TRUE(PixelNear(pixels, 6, 4, kBlue));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(pixels.pixelAt(x, y).alpha, 255) << x << ", " << y;
        }
    }
}

TEST_F(TKGraphicsContextTests, GrayContextsHoldGreys) {
    auto context = Context(3, 1, 1, TKBitmapColorModel::Gray);
    context->setFillColor(TKColor(1, 0, 0, 1));
    context->fillRect(Rect::make(0, 0, 1, 1));
    context->drawImageInRect(*ImageWith(PixelBufferWith(1, 1, {kBlue})), Rect::make(1, 0, 1, 1));
    context->clipToRect(Rect::make(2, 0, 1, 1));
    context->drawLinearGradient(
        *TKGradient::withColorsLocations({TKColor::withRedGreenBlueAlpha(0, 1, 0, 1)}), {0, 0}, {3, 0});
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 0, 0, {76, 76, 76, 255}, 1)) << "a red fill";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 1, 0, {29, 29, 29, 255}, 1)) << "a blue image";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 2, 0, {150, 150, 150, 255}, 1)) << "a green gradient";
}

TEST_F(TKGraphicsContextTests, TransformsMoveWhatIsDrawn) {
    auto context = Context(20, 20);
    context->setFillColor(*TKColor::blackColor());
    context->saveGState();
    context->translateCTM(10, 5);
    context->scaleCTM(2, 1);
    EXPECT_EQ(context->ctm(), (AffineTransform{2, 0, 0, 1, 10, 5}));
    context->fillRect(Rect::make(0, 0, 2, 2));
    context->restoreGState();
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 13, 6, kBlack));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 14, 6, kClear));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 1, 1, kClear));

    context->saveGState();
    context->translateCTM(10, 10);
    context->rotateCTM(std::numbers::pi / 2);
    context->fillRect(Rect::make(0, 0, 5, 1));
    context->restoreGState();
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 9, 13, kBlack)) << "a quarter turn clockwise points down";

    context->saveGState();
    context->scaleCTM(0, 1);
    EXPECT_EQ(context->ctm().a, 0);
    context->fillRect(Rect::make(0, 0, 20, 20));
    context->restoreGState();
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 1, 1, kClear)) << "a flattened plane draws nothing";
    context->fillRect(Rect::make(0, 0, 2, 2));
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 1, 1, kBlack)) << "and the context draws again after it";

    context->restoreGState();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("restoreGState without a matching saveGState").size(),
              1u);
}

TEST_F(TKGraphicsContextTests, PathsWithArcsAndCurves) {
    auto context = Context(40, 40);
    context->setFillColor(*TKColor::blackColor());
    TKGraphicsPushContext(context);
    // A quarter pie from twelve o'clock clockwise to three.
    auto pie = TKBezierPath::bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise(
        {20, 20}, 15, -std::numbers::pi / 2, 0, true);
    pie->addLineToPoint({20, 20});
    pie->closePath();
    pie->fill();
    TKGraphicsPopContext();
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 27, 12, kBlack)) << "top right quarter";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 12, 12, kClear)) << "top left stays empty";
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 27, 27, kClear));

    // A square whose top right corner is rounded by a tangent arc.
    auto rounded = Context(20, 20);
    rounded->setFillColor(*TKColor::blackColor());
    rounded->moveToPoint({0, 0});
    rounded->addArcToPoint({20, 0}, {20, 20}, 10);
    rounded->addLineToPoint({20, 20});
    rounded->addLineToPoint({0, 20});
    rounded->closePath();
    rounded->fillPath();
    EXPECT_TRUE(PixelNear(rounded->pixelBuffer(), 18, 1, kClear)) << "cut off by the arc";
    EXPECT_TRUE(PixelNear(rounded->pixelBuffer(), 12, 2, kBlack));
    EXPECT_TRUE(PixelNear(rounded->pixelBuffer(), 1, 1, kBlack));

    // A quad curve bulging towards its control point, and an oval.
    auto curves = Context(40, 20);
    curves->setFillColor(*TKColor::blackColor());
    curves->moveToPoint({0, 20});
    curves->addQuadCurveToPoint({10, -20}, {20, 20});
    curves->fillPath();
    curves->addEllipseInRect(Rect::make(20, 0, 20, 20));
    curves->fillPath();
    EXPECT_TRUE(PixelNear(curves->pixelBuffer(), 10, 5, kBlack)) << "the curve's peak is at y = 0";
    EXPECT_TRUE(PixelNear(curves->pixelBuffer(), 2, 5, kClear));
    EXPECT_TRUE(PixelNear(curves->pixelBuffer(), 30, 10, kBlack));
    EXPECT_TRUE(PixelNear(curves->pixelBuffer(), 21, 1, kClear)) << "outside the oval";
}

TEST_F(TKGraphicsContextTests, CairoDrawingGoesThroughTheState) {
    auto context = Context(10, 1);
    context->setAlpha(0.5);
    context->drawWithCairo([](cairo_t* cairo) {
        cairo_set_source_rgb(cairo, 0, 0, 1);
        cairo_paint(cairo);
    });
    EXPECT_TRUE(PixelNear(context->pixelBuffer(), 5, 0, {0, 0, 128, 128}, 1));
}

TEST_F(TKGraphicsContextTests, TheContextStack) {
    EXPECT_EQ(TKGraphicsGetCurrentContext(), nullptr);
    auto outer = Context(1, 1);
    auto inner = Context(1, 1);
    TKGraphicsPushContext(outer);
    TKGraphicsPushContext(inner);
    EXPECT_EQ(TKGraphicsGetCurrentContext(), inner);
    EXPECT_EQ(TKGraphicsGetImageFromCurrentImageContext(), nullptr) << "a pushed context is no image context";
    TKGraphicsEndImageContext();
    EXPECT_EQ(TKGraphicsGetCurrentContext(), inner) << "and ending an image context leaves it";
    TKGraphicsPopContext();
    EXPECT_EQ(TKGraphicsGetCurrentContext(), outer);
    TKGraphicsPopContext();
    EXPECT_EQ(TKGraphicsGetCurrentContext(), nullptr);
    TKGraphicsPopContext();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("no context to pop").size(), 1u);

    TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<const TKPixelBuffer>(1, 1), 1,
                                                           TKImageOrientation::Up, TKImageAlphaInfo::None)
        ->drawInRect(Rect::make(0, 0, 1, 1));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("no current context").size(), 1u);
}

TEST_F(TKGraphicsContextTests, ImageContextsMakeImagesAtTheirScale) {
    TKGraphicsBeginImageContextWithOptions({10, 5}, false, 2);
    auto context = TKGraphicsGetCurrentContext();
    ASSERT_TRUE(context);
    context->setFillColor(TKColor(0, 1, 0, 1));
    context->fillRect(Rect::make(0, 0, 5, 5));
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    EXPECT_EQ(TKGraphicsGetCurrentContext(), nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{10, 5}));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixelHeight(), 10);
    EXPECT_EQ(image->alphaInfo(), TKImageAlphaInfo::PremultipliedFirst);
    EXPECT_TRUE(PixelNear(*image->pixelBuffer(), 9, 9, kGreen));
    EXPECT_TRUE(PixelNear(*image->pixelBuffer(), 10, 0, kClear));

    TKGraphicsBeginImageContextWithOptions({3, 3}, true, 0);
    auto opaque = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    EXPECT_EQ(opaque->alphaInfo(), TKImageAlphaInfo::None);
    EXPECT_EQ(opaque->scale(), 1) << "no scale means 1";
    EXPECT_TRUE(PixelNear(*opaque->pixelBuffer(), 1, 1, kBlack));

    TKGraphicsBeginImageContextWithOptions({0, 3}, false, 1);
    EXPECT_EQ(TKGraphicsGetCurrentContext(), nullptr) << "no pixels, no context";
    TKGraphicsEndImageContext();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("TKGraphicsEndImageContext").size(), 1u);
}

TEST_F(TKGraphicsContextTests, WhatDrawingMayHaveChangedHoldsEveryPixelItChangedAndLittleMore) {
    // The smallest rectangle holding every pixel that is not clear.
    const auto notClear = [](const TKPixelBuffer& pixels) {
        Rect bounds = Rect::null();
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (pixels.pixelAt(x, y).alpha != 0 || pixels.pixelAt(x, y).red != 0) {
                    bounds = bounds.unionWith(Rect::make(x, y, 1, 1));
                }
            }
        }
        return bounds;
    };
    const std::shared_ptr<TKImage> image = NoiseImage(3, 40, 30);
    const struct {
        const char* name;
        std::function<void(TKGraphicsContext&)> draw;
        bool upright = true;
    } cases[] = {
        {"nothing", [](TKGraphicsContext&) {}},
        {"a rectangle between pixels", [](TKGraphicsContext& c) { c.fillRect(Rect::make(10.3, 5.5, 20.2, 7.1)); }},
        {"an ellipse turned and moved",
         [](TKGraphicsContext& c) {
             c.translateCTM(60, 40);
             c.rotateCTM(0.4);
             c.addEllipseInRect(Rect::make(-20, -8, 40, 16));
             c.fillPath();
         },
         false},
        {"a wide stroke",
         [](TKGraphicsContext& c) {
             c.setLineWidth(9);
             c.moveToPoint({20, 20});
             c.addLineToPoint({70, 50});
             c.strokePath();
         }},
        {"an image scaled down", [&](TKGraphicsContext& c) { c.drawImageInRect(*image, Rect::make(33.5, 44.25, 27, 19)); }},
        {"an image at an alpha",
         [&](TKGraphicsContext& c) {
             c.setAlpha(0.5);
             c.drawImageInRect(*image, Rect::make(-10, -10, 40, 30));
         }},
        {"two apart", [](TKGraphicsContext& c) {
             c.fillRect(Rect::make(2, 3, 4, 4));
             c.fillRect(Rect::make(80, 60, 5, 5));
         },
         false},
        {"clipped", [](TKGraphicsContext& c) {
             c.clipToRect(Rect::make(0, 0, 30, 30));
             c.fillRect(Rect::make(20, 20, 50, 50));
         }},
        {"clipped away", [](TKGraphicsContext& c) {
             c.clipToRect(Rect::make(0, 0, 10, 10));
             c.fillRect(Rect::make(20, 20, 50, 50));
         }},
        {"outside the pixels", [](TKGraphicsContext& c) { c.fillRect(Rect::make(-30, -30, 20, 20)); }},
        {"with cairo", [](TKGraphicsContext& c) {
             c.drawWithCairo([](cairo_t* cairo) {
                 cairo_set_source_rgb(cairo, 1, 0, 0);
                 cairo_rectangle(cairo, 40, 10, 8, 8);
                 cairo_fill(cairo);
             });
         },
         false},
    };
    for (const auto& each : cases) {
        // At scale 2, so that points and pixels differ.
        auto context = Context(50, 40, 2);
        context->setFillColor(TKColor(0, 0, 1, 1));
        context->setStrokeColor(TKColor(0, 1, 0, 1));
        each.draw(*context);
        const Rect changed = notClear(context->pixelBuffer());
        const Rect noted = context->changedPixelBounds();
        if (changed.isNull()) {
            EXPECT_TRUE(noted.isNull()) << each.name << ": nothing could have changed";
            continue;
        }
        ASSERT_FALSE(noted.isNull()) << each.name;
        EXPECT_EQ(noted.intersection(changed), changed) << each.name << ": holds every pixel changed";
        EXPECT_EQ(noted, noted.integral()) << each.name << ": whole pixels";
        // Upright drawings are held closely; cairo's own drawing may reach the
        // whole clip, two drawings apart what lies between them, and a turned
        // one the upright rectangle around its own.
        if (each.upright) {
            EXPECT_EQ(noted.intersection(changed.insetBy(-2, -2)), noted) << each.name << ": and little more";
        }
    }
}
