#include "toolkit/TKPixelFilters.h"

#include "graphics/TKColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Luminance weights of the colour filters (Rec. 709).
constexpr double kRedWeight = 0.2126;
constexpr double kGreenWeight = 0.7152;
constexpr double kBlueWeight = 0.0722;

// The half-widths of three box passes whose sum approaches a Gaussian of
// standard deviation `sigma` (boxes of two neighbouring odd widths).
std::array<int, 3> boxRadiiForSigma(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double mIdeal =
        (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4);
    const int smaller = int(std::lround(mIdeal));
    std::array<int, 3> radii{};
    for (int pass = 0; pass < passes; ++pass) {
        radii[std::size_t(pass)] = ((pass < smaller ? lower : upper) - 1) / 2;
    }
    return radii;
}

// One box pass over `count` elements `step` bytes apart, each `length` bytes
// long (one pixel, or a whole row of pixels), from `source` into `target`:
// every byte becomes the rounded mean of the bytes at its place in the
// 2 * radius + 1 elements around it. Passing whole rows at once keeps the
// vertical pass in memory order.
void boxPassAlong(const std::uint8_t* source, std::uint8_t* target, int count, std::size_t step,
                  std::size_t length, int radius, TKPixelFilters::Edges edges, std::vector<int>& sums) {
    const auto element = [&](int index) -> const std::uint8_t* {
        if (index < 0 || index >= count) {
            if (edges == TKPixelFilters::Edges::Transparent) {
                return nullptr;
            }
            index = std::clamp(index, 0, count - 1);
        }
        return source + std::size_t(index) * step;
    };
    const auto add = [&](const std::uint8_t* bytes) {
        if (bytes) {
            for (std::size_t byte = 0; byte < length; ++byte) {
                sums[byte] += bytes[byte];
            }
        }
    };
    const auto subtract = [&](const std::uint8_t* bytes) {
        if (bytes) {
            for (std::size_t byte = 0; byte < length; ++byte) {
                sums[byte] -= bytes[byte];
            }
        }
    };
    sums.assign(length, 0);
    for (int index = -radius; index <= radius; ++index) {
        add(element(index));
    }
    const int width = 2 * radius + 1;
    // The rounded mean (sum + width / 2) / width as a multiplication and a
    // shift: a division per byte was the slowest part of a blur. With the
    // factor rounded up the quotient is exact while sum * width < 2^40, which
    // holds for every width below 2^16 (a sum is at most 255 * width).
    constexpr int shift = 40;
    const bool multiplies = width < (1 << 16);
    const std::uint64_t factor = ((std::uint64_t(1) << shift) + std::uint64_t(width) - 1) / std::uint64_t(width);
    const auto mean = [&](int sum) {
        const int rounded = sum + width / 2;
        return std::uint8_t(multiplies ? (std::uint64_t(rounded) * factor) >> shift : std::uint64_t(rounded / width));
    };
    for (int index = 0; index < count; ++index) {
        std::uint8_t* out = target + std::size_t(index) * step;
        for (std::size_t byte = 0; byte < length; ++byte) {
            out[byte] = mean(sums[byte]);
        }
        add(element(index + radius + 1));
        subtract(element(index - radius));
    }
}

void boxPass(TKPixelBuffer& pixels, std::vector<std::uint8_t>& scratch, std::vector<int>& sums, int radius,
             bool horizontal, TKPixelFilters::Edges edges) {
    if (radius <= 0) {
        return;
    }
    std::memcpy(scratch.data(), pixels.data(), pixels.byteCount());
    const std::size_t row = pixels.bytesPerRow();
    const std::size_t pixel = TKPixelBuffer::kBytesPerPixel;
    if (horizontal) {
        for (int y = 0; y < pixels.height(); ++y) {
            boxPassAlong(scratch.data() + std::size_t(y) * row, pixels.data() + std::size_t(y) * row,
                         pixels.width(), pixel, pixel, radius, edges, sums);
        }
    } else {
        boxPassAlong(scratch.data(), pixels.data(), pixels.height(), row, std::size_t(pixels.width()) * pixel,
                     radius, edges, sums);
    }
}

std::uint8_t toByte(double value) {
    return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

void TKPixelFilters::gaussianBlur(TKPixelBuffer& pixels, double sigma, Edges edges) {
    if (!(sigma >= 0.2)) {
        return;
    }
    std::vector<std::uint8_t> scratch(pixels.byteCount());
    std::vector<int> sums;
    for (int radius : boxRadiiForSigma(sigma)) {
        boxPass(pixels, scratch, sums, radius, true, edges);
        boxPass(pixels, scratch, sums, radius, false, edges);
    }
}

void TKPixelFilters::applyColorMatrix(TKPixelBuffer& pixels, const TKColorMatrix& matrix) {
    const auto& m = matrix.m;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const TKPixel in = pixels.pixelAt(x, y);
            const double alpha = in.alpha / 255.0;
            const std::array<double, 4> colour{alpha > 0 ? in.red / 255.0 / alpha : 0,
                                               alpha > 0 ? in.green / 255.0 / alpha : 0,
                                               alpha > 0 ? in.blue / 255.0 / alpha : 0, alpha};
            std::array<double, 4> out{};
            for (std::size_t row = 0; row < 4; ++row) {
                double value = m[row * 5 + 4];
                for (std::size_t column = 0; column < 4; ++column) {
                    value += m[row * 5 + column] * colour[column];
                }
                out[row] = std::clamp(value, 0.0, 1.0);
            }
            pixels.setPixelAt(
                x, y,
                {toByte(out[0] * out[3]), toByte(out[1] * out[3]), toByte(out[2] * out[3]), toByte(out[3])});
        }
    }
}

std::optional<TKColorMatrix> TKPixelFilters::colorMatrixOfFilter(const TKLayerFilter& filter) {
    const std::array<double, 3> weights{kRedWeight, kGreenWeight, kBlueWeight};
    TKColorMatrix matrix;
    switch (filter.type()) {
    case TKLayerFilterType::GaussianBlur:
        return std::nullopt;
    case TKLayerFilterType::ColorMatrix:
        return filter.inputColorMatrix();
    case TKLayerFilterType::ColorSaturate: {
        const double amount = filter.inputAmount();
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < 3; ++column) {
                matrix.m[row * 5 + column] = weights[column] * (1 - amount) + (row == column ? amount : 0);
            }
        }
        return matrix;
    }
    case TKLayerFilterType::ColorMonochrome: {
        // Towards the colour scaled by the luminance (lifted by the bias).
        const double amount = filter.inputAmount();
        const std::shared_ptr<const TKColor>& colour = filter.inputColor();
        const std::array<double, 3> tint =
            colour ? std::array<double, 3>{colour->red(), colour->green(), colour->blue()}
                   : std::array<double, 3>{TKLayerFilter::kDefaultMonochromeWhite,
                                           TKLayerFilter::kDefaultMonochromeWhite,
                                           TKLayerFilter::kDefaultMonochromeWhite};
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < 3; ++column) {
                matrix.m[row * 5 + column] =
                    (row == column ? 1 - amount : 0) + amount * tint[row] * weights[column];
            }
            matrix.m[row * 5 + 4] = amount * tint[row] * filter.inputBias();
        }
        return matrix;
    }
    case TKLayerFilterType::MultiplyColor: {
        const std::shared_ptr<const TKColor>& colour = filter.inputColor();
        if (!colour) return matrix;
        const std::array<double, 4> factors{colour->red(), colour->green(), colour->blue(), colour->alpha()};
        for (std::size_t channel = 0; channel < 4; ++channel) matrix.m[channel * 5 + channel] = factors[channel];
        return matrix;
    }
    }
    return std::nullopt;
}

void TKPixelFilters::tintAlpha(TKPixelBuffer& pixels, const TKColor& color, double opacity) {
    const double strength = std::clamp(color.alpha() * opacity, 0.0, 1.0);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const double alpha = pixels.pixelAt(x, y).alpha / 255.0 * strength;
            pixels.setPixelAt(x, y,
                              {toByte(color.red() * alpha), toByte(color.green() * alpha),
                               toByte(color.blue() * alpha), toByte(alpha)});
        }
    }
}

TKPixelBuffer TKPixelFilters::crop(const TKPixelBuffer& pixels, int x, int y, int width, int height) {
    TKPixelBuffer part(width, height);
    const std::size_t rowBytes = std::size_t(width) * TKPixelBuffer::kBytesPerPixel;
    for (int row = 0; row < height; ++row) {
        std::memcpy(part.data() + std::size_t(row) * part.bytesPerRow(),
                    pixels.data() + std::size_t(y + row) * pixels.bytesPerRow() +
                        std::size_t(x) * TKPixelBuffer::kBytesPerPixel,
                    rowBytes);
    }
    return part;
}
