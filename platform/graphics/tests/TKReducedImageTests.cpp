/*
 * Compares a faster way of drawing reduced images with cairo's own painting, byte for byte. Random
 * images are drawn through the same pattern both by TKCreateReducedImageSurface and by cairo, and
 * the two results are compared pixel by pixel over the target box. A second test gives draws for
 * which the function must return null, leaving the painting to cairo. The random generators have
 * fixed seeds, so a failure repeats with the same pixels.
 */
#include "graphics/TKReducedImage.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

namespace {

// Lets a unique_ptr drop its cairo reference on every way out, including a failed ASSERT that
// returns early.
struct SurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;

struct PatternDestroyer {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDestroyer>;

// Random premultiplied pixels; an opaque image's unused byte random too, as
// the filter must ignore it.
Surface RandomImage(int width, int height, bool opaque, std::mt19937& random) {
    // Both formats take 4 bytes a pixel. RGB24 leaves the top byte unused, where ARGB32 keeps
    // alpha.
    Surface image(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height));
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = random();
            if (!opaque) {
                const std::uint32_t alpha = pixel >> 24;
                pixel = alpha << 24;
                // Premultiplied colour may not exceed alpha, so each channel is drawn from 0 to
                // alpha: for alpha 128 the remainder by 129 gives 0 to 128. The added one also
                // keeps alpha 0 from dividing by zero.
                for (int channel = 0; channel < 3; ++channel) {
                    pixel |= (random() % (alpha + 1)) << (8 * channel);
                }
            }
            // Rows are found by the stride, which cairo chooses. The pixel is copied as a whole
            // 32-bit value because cairo defines these formats in native byte order.
            std::memcpy(data + std::ptrdiff_t(y) * stride + x * 4, &pixel, 4);
        }
    }
    // Cairo must be told of bytes written behind its back before it next uses the surface.
    cairo_surface_mark_dirty(image.get());
    return image;
}

// The copy as cairo paints it: the box of the target clipped, the source operator.
Surface CairoCopy(cairo_pattern_t* pattern, const cairo_matrix_t& userToTarget, int x, int y, int width,
                  int height, cairo_format_t format) {
    // Large enough to reach from the origin to the box's far corner, so cairo paints at the true
    // target coordinates. Moving the box to the origin instead would alter the matrix and could
    // change the rounding being compared.
    Surface reach(cairo_image_surface_create(format, x + width, y + height));
    cairo_t* cairo = cairo_create(reach.get());
    // Set before the matrix, so the clip is in whole target pixels and not in points.
    cairo_rectangle(cairo, x, y, width, height);
    cairo_clip(cairo);
    cairo_set_matrix(cairo, &userToTarget);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cairo, pattern);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(reach.get());
    Surface copy(cairo_image_surface_create(format, width, height));
    // Cuts the box out row by row, since the narrower copy can have a different stride from the
    // surface painted.
    for (int row = 0; row < height; ++row) {
        std::memcpy(cairo_image_surface_get_data(copy.get()) + std::ptrdiff_t(row) * cairo_image_surface_get_stride(copy.get()),
                    cairo_image_surface_get_data(reach.get()) +
                        std::ptrdiff_t(row + y) * cairo_image_surface_get_stride(reach.get()) + x * 4,
                    std::size_t(width) * 4);
    }
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

// One draw to compare. The ratio of the source size to the target size times the scale tells how
// many image pixels a target pixel spans: 750 / (225 * 2) is about 1.67.
struct Case {
    const char* name;
    int imageWidth;
    int imageHeight;
    bool opaque;
    // The part of the image drawn, and the target rect it is drawn into, at
    // the target's `scale` (device pixels a point).
    double sourceX, sourceY, sourceWidth, sourceHeight;
    double x, y, width, height;
    double scale;
};

// Target pixels from the rect's edges rounded outward, so that its edge
// pixels are partly covered.
struct Box {
    int x, y, width, height;
};

// Rounds both edges and subtracts, as rounding the width alone could lose a partly covered pixel.
// For x 10.3 and width 120.3 at scale 1, the edges 10.3 and 130.6 become 10 and 131, a width of
// 121.
Box BoxUnder(const Case& test) {
    const int x = static_cast<int>(std::floor(test.x * test.scale));
    const int y = static_cast<int>(std::floor(test.y * test.scale));
    return {x, y, static_cast<int>(std::ceil((test.x + test.width) * test.scale)) - x,
            static_cast<int>(std::ceil((test.y + test.height) * test.scale)) - y};
}

class TKReducedImageTests : public testing::TestWithParam<Case> {};

TEST_P(TKReducedImageTests, PaintsTheBytesCairoPaints) {
    const Case& test = GetParam();
    // Seeded from the image's size, so a case gets the same pixels on every run whatever the order
    // of the tests.
    std::mt19937 random(test.imageWidth * 31 + test.imageHeight);
    const Surface image = RandomImage(test.imageWidth, test.imageHeight, test.opaque, random);
    const Pattern pattern(cairo_pattern_create_for_surface(image.get()));
    // The pattern maps the drawing's user space (points) to the image's
    // pixels, as a context draws a part of an image into a rect.
    cairo_matrix_t pixelsToUser;
    // Cairo applies the transform added last first: a point is moved by minus the source origin,
    // then scaled, then moved to the target rect. In PartOfTheImage, (40.5, 13) goes to (17.125,
    // 9.875), and the scale across is 120 / 400 = 0.3.
    cairo_matrix_init_translate(&pixelsToUser, test.x, test.y);
    cairo_matrix_scale(&pixelsToUser, test.width / test.sourceWidth, test.height / test.sourceHeight);
    cairo_matrix_translate(&pixelsToUser, -test.sourceX, -test.sourceY);
    cairo_matrix_t userToPixels = pixelsToUser;
    ASSERT_EQ(cairo_matrix_invert(&userToPixels), CAIRO_STATUS_SUCCESS);
    // A cairo pattern matrix goes from user space to the pattern, hence the inverse.
    cairo_pattern_set_matrix(pattern.get(), &userToPixels);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
    // Samples past the image repeat its edge pixels. PartReachingPastItsEdge relies on this,
    // reading from 150 to 240 across an image 200 wide.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_matrix_t userToTarget;
    cairo_matrix_init_scale(&userToTarget, test.scale, test.scale);
    cairo_matrix_t targetToUser = userToTarget;
    ASSERT_EQ(cairo_matrix_invert(&targetToUser), CAIRO_STATUS_SUCCESS);
    cairo_matrix_t targetToPixels;
    // Cairo's product applies its second argument first and its third after: target pixel to
    // point, then point to image pixel. With scale 2 and 0.3 as above, one target pixel steps 0.5
    // / 0.3, about 1.67 image pixels.
    cairo_matrix_multiply(&targetToPixels, &targetToUser, &userToPixels);

    const Box box = BoxUnder(test);
    const Surface ours(
        TKCreateReducedImageSurface(pattern.get(), targetToPixels, box.x, box.y, box.width, box.height));
    ASSERT_TRUE(ours);
    const cairo_format_t format = test.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    EXPECT_EQ(cairo_image_surface_get_format(ours.get()), format);
    const Surface theirs = CairoCopy(pattern.get(), userToTarget, box.x, box.y, box.width, box.height, format);
    int differing = 0;
    for (int row = 0; row < box.height; ++row) {
        const unsigned char* a =
            cairo_image_surface_get_data(ours.get()) + std::ptrdiff_t(row) * cairo_image_surface_get_stride(ours.get());
        const unsigned char* b = cairo_image_surface_get_data(theirs.get()) +
                                 std::ptrdiff_t(row) * cairo_image_surface_get_stride(theirs.get());
        for (int column = 0; column < box.width; ++column) {
            // All four bytes count, so an opaque result must match cairo in its unused byte too.
            // The first mismatch is reported by place and the rest are just counted, which keeps a
            // wholly wrong image from flooding the log.
            if (std::memcmp(a + column * 4, b + column * 4, 4) != 0 && differing++ == 0) {
                ADD_FAILURE() << "first differing pixel at " << column << ", " << row;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Fractional origins and sizes make the sampling phase vary from pixel to pixel. One axis need not
// be reduced if the other is: ReducedDownOnly steps about 1.03 across and 2.57 down, and
// MagnifiedAcrossReducedDown about 0.66 across and 3 down.
const Case kCases[] = {
    {"EvenPhoneCardAtRest", 750, 1334, false, 0, 0, 750, 1334, 31.5, 80.25, 225, 400.2, 2},
    {"OddOpaqueImage", 401, 299, true, 0, 0, 401, 299, 10.3, 7.7, 120.3, 89.7, 1},
    {"ThirdOfItsSize", 320, 240, false, 0, 0, 320, 240, 3.4, 5.6, 96, 72, 1},
    {"NearlyThreeQuartersAcross", 257, 300, false, 0, 0, 257, 300, 0.5, 0.25, 190.18, 120, 1},
    {"ReducedDownOnly", 300, 257, true, 0, 0, 300, 257, 2.75, 0.5, 290, 100, 1},
    {"PartOfTheImage", 640, 480, false, 40.5, 13, 400, 300.5, 17.125, 9.875, 120, 90, 2},
    {"PartReachingPastItsEdge", 200, 160, true, 150, 100, 90, 80, 0.3, 0.6, 30, 25, 2},
    {"MagnifiedAcrossReducedDown", 100, 300, false, 0, 0, 100, 300, 5.5, 3.25, 150.5, 100, 1},
    {"FarFromTheOrigin", 500, 400, false, 0, 0, 500, 400, 1733.33, 2411.7, 200, 160, 1.5},
};

// GoogleTest builds test names from these, so they must be unique and hold no spaces or
// punctuation, unlike the free text in the table of the test below.
INSTANTIATE_TEST_SUITE_P(Draws, TKReducedImageTests, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Where the road does not apply, cairo paints the image itself.
TEST(TKReducedImage, LeavesOtherDrawsToCairo) {
    std::mt19937 random(7);
    const Surface image = RandomImage(64, 64, false, random);
    const Surface gray(cairo_image_surface_create(CAIRO_FORMAT_A8, 64, 64));
    struct Other {
        const char* what;
        cairo_surface_t* surface;
        cairo_matrix_t targetToPixels;
        cairo_filter_t filter;
        cairo_extend_t extend;
    };
    // The matrices list xx, yx, xy, yy, x0, y0 and map target pixels to image pixels. The mirrored
    // one starts at 64 so that its 16 columns run from 64 down to 40 and stay on the image,
    // leaving the negative scale as the reason to decline. The last four share a plain 2.5
    // reduction and vary the filter, the extend mode or the surface format.
    const Other others[] = {
        {"turned", image.get(), {1.5, 0.2, -0.2, 1.5, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD},
        {"mirrored", image.get(), {-1.5, 0, 0, 1.5, 64, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD},
        {"nearly its size", image.get(), {1.2, 0, 0, 1.3, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD},
        {"halved", image.get(), {2, 0, 0, 1.5, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD},
        {"beyond the filter's reach", image.get(), {20, 0, 0, 2, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD},
        {"bilinear", image.get(), {2.5, 0, 0, 2.5, 0, 0}, CAIRO_FILTER_BILINEAR, CAIRO_EXTEND_PAD},
        {"repeated", image.get(), {2.5, 0, 0, 2.5, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_REPEAT},
        {"no extent", image.get(), {2.5, 0, 0, 2.5, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_NONE},
        {"alpha only", gray.get(), {2.5, 0, 0, 2.5, 0, 0}, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD},
    };
    for (const Other& other : others) {
        const Pattern pattern(cairo_pattern_create_for_surface(other.surface));
        cairo_pattern_set_filter(pattern.get(), other.filter);
        cairo_pattern_set_extend(pattern.get(), other.extend);
        EXPECT_EQ(TKCreateReducedImageSurface(pattern.get(), other.targetToPixels, 0, 0, 16, 16), nullptr)
            << other.what;
    }
    // A solid colour has no image surface behind it, so there is nothing to reduce even with an
    // otherwise suitable matrix.
    const Pattern solid(cairo_pattern_create_rgb(1, 0, 0));
    EXPECT_EQ(TKCreateReducedImageSurface(solid.get(), {2.5, 0, 0, 2.5, 0, 0}, 0, 0, 16, 16), nullptr);
}

} // namespace
