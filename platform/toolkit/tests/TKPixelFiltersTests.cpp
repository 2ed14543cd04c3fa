#include "toolkit/TKPixelFilters.h"
#include "toolkit/TKPixelFiltersTestApi.h"

#include "graphics/TKPixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Every pixel of `pixels` the grey `value`, opaque.
void fill(TKPixelBuffer& pixels, std::uint8_t value) {
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            pixels.setPixelAt(x, y, {value, value, value, 255});
        }
    }
}

} // namespace

TEST(TKPixelFiltersTests, ABlurOfOneColourKeepsItAtEveryValueAndWidth) {
    // Each box's mean of equal bytes is the byte itself: no value may drift,
    // at the top of the range least of all, whatever the box's width.
    for (const double sigma : {0.8, 6.0, 30.0, 120.0, 3000.0}) {
        for (int value = 0; value <= 255; ++value) {
            TKPixelBuffer pixels(9, 5);
            fill(pixels, std::uint8_t(value));
            TKPixelFilters::gaussianBlur(pixels, sigma, TKPixelFilters::Edges::Clamped);
            const TKPixel expected{std::uint8_t(value), std::uint8_t(value), std::uint8_t(value), 255};
            ASSERT_EQ(pixels.pixelAt(0, 0), expected) << "sigma " << sigma << ", value " << value;
            ASSERT_EQ(pixels.pixelAt(8, 4), expected) << "sigma " << sigma << ", value " << value;
        }
    }
}

TEST(TKPixelFiltersTests, ABlurIsTheRoundedMeanOfEachBox) {
    // A blur this narrow is one box of three pixels along each axis. On one
    // row with its edges repeated, the vertical box changes nothing, so each
    // byte is (left + middle + right + 1) / 3, rounded half up; with nothing
    // past the edges, the neighbours past the row's ends are 0 and the
    // vertical box, whose other two rows are nothing, takes a third of that.
    constexpr int width = 256;
    TKPixelBuffer pixels(width, 1);
    for (int x = 0; x < width; ++x) {
        // Neighbours far apart and close together, so that every remainder of
        // the division comes up, near 0 and near 255.
        const auto value = std::uint8_t((x * 97 + (x % 3) * 85) % 256);
        pixels.setPixelAt(x, 0, {value, std::uint8_t(255 - value), std::uint8_t(x), 255});
    }
    const auto mean = [](int a, int b, int c) { return std::uint8_t((a + b + c + 1) / 3); };
    for (const auto edges : {TKPixelFilters::Edges::Clamped, TKPixelFilters::Edges::Transparent}) {
        const bool clamped = edges == TKPixelFilters::Edges::Clamped;
        TKPixelBuffer blurred(pixels);
        TKPixelFilters::gaussianBlur(blurred, 0.8, edges);
        const TKPixel none{};
        for (int x = 0; x < width; ++x) {
            const TKPixel left = x > 0 ? pixels.pixelAt(x - 1, 0) : clamped ? pixels.pixelAt(0, 0) : none;
            const TKPixel middle = pixels.pixelAt(x, 0);
            const TKPixel right = x < width - 1 ? pixels.pixelAt(x + 1, 0) : clamped ? middle : none;
            const TKPixel across{mean(left.red, middle.red, right.red), mean(left.green, middle.green, right.green),
                                 mean(left.blue, middle.blue, right.blue), mean(left.alpha, middle.alpha, right.alpha)};
            const auto down = [&](std::uint8_t value) { return clamped ? value : mean(0, value, 0); };
            const TKPixel expected{down(across.red), down(across.green), down(across.blue), down(across.alpha)};
            ASSERT_EQ(blurred.pixelAt(x, 0), expected) << x << (clamped ? " clamped" : " transparent");
        }
    }
}

TEST(TKPixelFiltersTests, TheShortBoxMeanIsTheRoundedMeanOfEverySum) {
    // Boxes summed in sixteen bits divide by a multiplication: every sum a
    // box can reach must come out as (sum + count / 2) / count.
    int taken = 0;
    for (int count = 2; count <= 300; ++count) {
        if (!TKPixelFiltersTestApi::shortBoxMean(count, 0)) {
            continue;
        }
        ++taken;
        for (int sum = 0; sum <= 255 * count; ++sum) {
            const auto expected = std::uint8_t((sum + count / 2) / count);
            ASSERT_EQ(TKPixelFiltersTestApi::shortBoxMean(count, sum), expected) << "count " << count << ", sum " << sum;
        }
    }
    // The narrow boxes of the switcher's and the backdrops' blurs take them.
    EXPECT_TRUE(TKPixelFiltersTestApi::shortBoxMean(3, 0));
    EXPECT_TRUE(TKPixelFiltersTestApi::shortBoxMean(31, 0));
    EXPECT_GT(taken, 0);
}

TEST(TKPixelFiltersTests, ABlurWithShortSumsIsTheBlurWithWideSums) {
    // Every width around the sixteen bytes taken at once, odd and even
    // heights (rows are taken two at a time), boxes from one pixel to past
    // what the short sums take, both edges; bytes from noise to all 255
    // (the largest sums) side by side.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return std::uint8_t(seed >> 24);
    };
    for (const auto edges : {TKPixelFilters::Edges::Transparent, TKPixelFilters::Edges::Clamped}) {
        for (const double sigma : {0.3, 0.8, 1.7, 2.2, 4.0, 8.5, 20.0, 45.0, 90.0}) {
            for (const auto& [width, height] : {std::pair{1, 1}, {1, 6}, {3, 2}, {4, 5}, {5, 3}, {7, 9}, {8, 4},
                                                {9, 1}, {17, 7}, {33, 2}, {203, 5}, {64, 64}}) {
                TKPixelBuffer pixels(width, height);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const bool full = (x / 5 + y / 3) % 2 == 0;
                        pixels.setPixelAt(x, y, full ? TKPixel{255, 255, 255, 255} : TKPixel{next(), next(), next(), next()});
                    }
                }
                TKPixelBuffer wide(pixels);
                TKPixelFilters::gaussianBlur(pixels, sigma, edges);
                TKPixelFiltersTestApi::gaussianBlurWithWideSums(wide, sigma, edges);
                ASSERT_TRUE(pixels == wide) << width << " x " << height << ", sigma " << sigma
                                            << (edges == TKPixelFilters::Edges::Clamped ? ", clamped" : ", transparent");
            }
        }
    }
}

TEST(TKPixelFiltersTests, APictureShrunkIsTheRoundedMeanOfEachBlockOrOfWhatOfItLiesInThePart) {
    // Sides that the factor divides and sides it leaves a part of a block
    // past, rows long enough to be summed many bytes at once, blocks too
    // large for the short means, translucent pixels among opaque ones: every
    // target byte is the mean of its block's bytes over black (of those in
    // the picture, for a block an edge cuts short), rounded half up, and
    // opaque.
    struct Case {
        int width, height, factor;
    };
    for (const Case& shape : {Case{8, 8, 4}, Case{9, 5, 4}, Case{7, 3, 2}, Case{3, 2, 4}, Case{5, 4, 1}, Case{41, 33, 16},
                              Case{203, 9, 2}, Case{64, 40, 3}, Case{50, 20, 17}}) {
        TKPixelBuffer pixels(shape.width, shape.height);
        for (int y = 0; y < shape.height; ++y) {
            for (int x = 0; x < shape.width; ++x) {
                const auto alpha = std::uint8_t((x + y) % 3 == 0 ? 128 : 255);
                const auto colour = [&](int seed) { return std::uint8_t((x * 37 + y * 101 + seed) % (alpha + 1)); };
                pixels.setPixelAt(x, y, {colour(0), colour(50), colour(200), alpha});
            }
        }
        const int f = shape.factor;
        // The whole picture over black, and a part of it (all but its first
        // column and row) with the mean of its alpha.
        for (const bool part : {false, true}) {
            const int left = part && shape.width > 1 ? 1 : 0;
            const int top = part && shape.height > 1 ? 1 : 0;
            const int width = shape.width - left;
            const int height = shape.height - top;
            const TKPixelBuffer shrunk =
                part ? TKPixelFilters::shrunk(pixels, left, top, width, height, f, TKPixelFilters::ShrunkAlpha::Mean)
                     : TKPixelFilters::shrunkOverBlack(pixels, f);
            ASSERT_EQ(shrunk.width(), (width + f - 1) / f);
            ASSERT_EQ(shrunk.height(), (height + f - 1) / f);
            for (int y = 0; y < shrunk.height(); ++y) {
                for (int x = 0; x < shrunk.width(); ++x) {
                    int red = 0, green = 0, blue = 0, alpha = 0, count = 0;
                    for (int row = y * f; row < std::min(height, (y + 1) * f); ++row) {
                        for (int column = x * f; column < std::min(width, (x + 1) * f); ++column) {
                            ++count;
                            const TKPixel pixel = pixels.pixelAt(left + column, top + row);
                            red += pixel.red;
                            green += pixel.green;
                            blue += pixel.blue;
                            alpha += pixel.alpha;
                        }
                    }
                    const auto mean = [&](int sum) { return std::uint8_t((sum + count / 2) / count); };
                    ASSERT_EQ(shrunk.pixelAt(x, y),
                              (TKPixel{mean(red), mean(green), mean(blue), part ? mean(alpha) : std::uint8_t(255)}))
                        << shape.width << " x " << shape.height << " by " << f << (part ? " (part)" : "") << " at "
                        << x << ", " << y;
                }
            }
        }
    }
}

TEST(TKPixelFiltersTests, ThePaintedBoundsHoldEveryPixelNotClearAndNoMore) {
    // A pixel is clear only when all its bytes are: one with colour and no
    // alpha (not premultiplied) counts as painted.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> painted;
        std::optional<Rect> bounds;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"one pixel inside", {{7, 3}}, Rect::make(7, 3, 1, 1)},
        {"the corners", {{0, 0}, {19, 10}}, Rect::make(0, 0, 20, 11)},
        {"the last pixel", {{19, 10}}, Rect::make(19, 10, 1, 1)},
        {"rows apart, the widest last", {{5, 2}, {6, 4}, {1, 8}, {15, 8}}, Rect::make(1, 2, 15, 7)},
    };
    for (const auto& each : cases) {
        TKPixelBuffer pixels(20, 11);
        for (const auto& [x, y] : each.painted) {
            pixels.setPixelAt(x, y, {0, 1, 0, 0});
        }
        EXPECT_EQ(TKPixelFilters::paintedBounds(pixels), each.bounds) << each.name;
        EXPECT_EQ(TKPixelFilters::paintedBounds(pixels, Rect::make(-4, -4, 30, 30)), each.bounds)
            << each.name << ", searched within more than the pixels";
    }
    // Searched within a part, what lies outside it is taken to be clear.
    TKPixelBuffer pixels(20, 11);
    for (const auto& [x, y] : {std::pair{5, 2}, {6, 4}, {1, 8}, {15, 8}, {19, 10}}) {
        pixels.setPixelAt(x, y, {0, 0, 0, 9});
    }
    EXPECT_EQ(TKPixelFilters::paintedBounds(pixels, Rect::make(4, 1, 14, 9)), Rect::make(5, 2, 11, 7));
    EXPECT_EQ(TKPixelFilters::paintedBounds(pixels, Rect::make(6, 5, 8, 3)), std::nullopt);
    EXPECT_EQ(TKPixelFilters::paintedBounds(pixels, Rect::null()), std::nullopt);
}
