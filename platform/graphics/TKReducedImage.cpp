#include "graphics/TKReducedImage.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Below this many image pixels a target pixel the good filter is a plain
// bilinear one; beyond the other it stops widening.
constexpr double kLeastReduction = 1.0 / 0.75;
constexpr double kMostReduction = 16.0;
// Halved, or within a rounding of it, on a pixel boundary, an image is
// sampled bilinearly between each two by two pixels, the same average in
// fewer steps: such a draw, and any near it, is left to cairo.
constexpr double kHalving = 2.0;
constexpr double kHalvingSlack = 1e-3;

// A 16.16 fixed-point number from a double, rounded to the nearest (ties to
// even), as the compositor converts its matrices.
std::int32_t fixedFromDouble(double value) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(std::nearbyint(value * 65536.0)));
}

// The filter along one axis: `taps` weights for each of 2^`phaseBits` phases
// of a sample's position within an image pixel, each phase's summing to one.
struct AxisFilter {
    int taps = 1;
    int phaseBits = 0;
    std::vector<std::int32_t> weights;
};

// A box as wide as `reduction` image pixels, seen through a box one pixel
// wide: the weight of the image pixel whose centre is `x` from the sample.
double boxWeight(double x, double reduction) {
    return std::max(0.0, std::min(std::min(reduction, 1.0),
                                  std::min((reduction + 1) / 2 - x, (reduction + 1) / 2 + x)));
}

AxisFilter axisFilter(double reduction) {
    AxisFilter filter;
    filter.taps = reduction < 1.0 ? 2 : static_cast<int>(std::ceil(reduction + 1));
    while (reduction * (1 << filter.phaseBits) <= 128.0) {
        ++filter.phaseBits;
    }
    const int phases = 1 << filter.phaseBits;
    filter.weights.resize(std::size_t(phases) * filter.taps);
    const double step = 1.0 / phases;
    for (int phase = 0; phase < phases; ++phase) {
        std::int32_t* weights = filter.weights.data() + std::size_t(phase) * filter.taps;
        const double fraction = (phase + 0.5) * step;
        // The centre of the first pixel weighed, from the sample.
        const double first = std::ceil(fraction - filter.taps / 2.0 - 0.5) - fraction + 0.5;
        double total = 0;
        for (int tap = 0; tap < filter.taps; ++tap) {
            const double weight = boxWeight(first + tap, reduction);
            total += weight;
            weights[tap] = static_cast<std::int32_t>(weight * 65536.0);
        }
        total = 1 / total;
        std::int32_t sum = 0;
        for (int tap = 0; tap < filter.taps; ++tap) {
            weights[tap] = static_cast<std::int32_t>(weights[tap] * total);
            sum += weights[tap];
        }
        // What rounding left over goes to the middle tap.
        weights[filter.taps / 2] += 65536 - sum;
    }
    return filter;
}

// The compositor's fixed-point map from target pixels to image pixels for a
// draw over `width` by `height` pixels from (`x`, `y`), and the whole pixels
// taken out of its translation to keep it in range (the map applies to the
// target pixel plus those).
struct FixedMap {
    pixman_transform_t transform{};
    int xOffset = 0;
    int yOffset = 0;
};

FixedMap fixedMap(const cairo_matrix_t& targetToPixels, int x, int y, int width, int height) {
    FixedMap map;
    cairo_matrix_t m = targetToPixels;
    if (m.x0 != 0.0 || m.y0 != 0.0) {
        // Of the points the map moves by no more than a whole pixel on each
        // axis, the one nearest the origin.
        double tx = m.x0;
        double ty = m.y0;
        double norm = std::max(std::abs(tx), std::abs(ty));
        for (int i = -1; i < 2; i += 2) {
            for (int j = -1; j < 2; j += 2) {
                double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
                if (std::abs(den) < 2.220446049250313e-16) {
                    continue;
                }
                double px = m.y0 * m.xy - m.x0 * (m.yy + j);
                double py = m.x0 * m.yx - m.y0 * (m.xx + i);
                den = 1 / den;
                px *= den;
                py *= den;
                const double newNorm = std::max(std::abs(px), std::abs(py));
                if (norm > newNorm) {
                    norm = newNorm;
                    tx = px;
                    ty = py;
                }
            }
        }
        tx = std::floor(tx);
        ty = std::floor(ty);
        map.xOffset = static_cast<int>(-tx);
        map.yOffset = static_cast<int>(-ty);
        cairo_matrix_translate(&m, tx, ty);
    }
    pixman_transform_t& t = map.transform;
    t.matrix[0][0] = fixedFromDouble(m.xx);
    t.matrix[0][1] = fixedFromDouble(m.xy);
    t.matrix[0][2] = fixedFromDouble(m.x0);
    t.matrix[1][0] = fixedFromDouble(m.yx);
    t.matrix[1][1] = fixedFromDouble(m.yy);
    t.matrix[1][2] = fixedFromDouble(m.y0);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = 1 << 16;
    // The rounded scale moves far pixels off: the translation is set right
    // again at the middle of the draw.
    cairo_matrix_t inverse = m;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        return map;
    }
    const double xc = x + width / 2.;
    const double yc = y + height / 2.;
    for (int iteration = 0; iteration < 5; ++iteration) {
        pixman_vector_t vector{{fixedFromDouble(xc), fixedFromDouble(yc), 1 << 16}};
        if (!pixman_transform_point_3d(&t, &vector)) {
            break;
        }
        double ex = pixman_fixed_to_double(vector.vector[0]);
        double ey = pixman_fixed_to_double(vector.vector[1]);
        cairo_matrix_transform_point(&inverse, &ex, &ey);
        ex -= xc;
        ey -= yc;
        cairo_matrix_transform_distance(&m, &ex, &ey);
        const std::int32_t dx = fixedFromDouble(ex);
        const std::int32_t dy = fixedFromDouble(ey);
        t.matrix[0][2] -= dx;
        t.matrix[1][2] -= dy;
        if (dx == 0 && dy == 0) {
            break;
        }
    }
    return map;
}

// Where each target pixel along one axis samples the image: the first image
// pixel weighed (its edge pixel wherever the filter reaches past the edge,
// for each tap) and the phase of its weights.
struct AxisSamples {
    std::vector<std::int32_t> sources; // `taps` a target pixel
    std::vector<std::int32_t> phases;
};

// `first` is the sample position of the first target pixel in 16.16 image
// pixels, `step` the distance between two.
AxisSamples axisSamples(const AxisFilter& filter, pixman_fixed_t first, pixman_fixed_t step, int count,
                        int imageLength) {
    AxisSamples samples;
    samples.sources.resize(std::size_t(count) * filter.taps);
    samples.phases.resize(std::size_t(count));
    const int phaseShift = 16 - filter.phaseBits;
    const std::int32_t reach = ((filter.taps << 16) - pixman_fixed_1) >> 1;
    // Stepped in unsigned arithmetic, so that a position far past the image
    // wraps as the compositor's does rather than overflowing.
    auto position = static_cast<std::uint32_t>(first);
    for (int i = 0; i < count; ++i) {
        // Rounded to the middle of the nearest phase, which the weights are for.
        const auto at = static_cast<pixman_fixed_t>(
            ((static_cast<std::uint32_t>(static_cast<pixman_fixed_t>(position) >> phaseShift) << phaseShift) +
             ((1u << phaseShift) >> 1)));
        samples.phases[std::size_t(i)] = (at & 0xffff) >> phaseShift;
        const int start = static_cast<pixman_fixed_t>(static_cast<std::uint32_t>(at) - pixman_fixed_e -
                                                      static_cast<std::uint32_t>(reach)) >>
                          16;
        for (int tap = 0; tap < filter.taps; ++tap) {
            samples.sources[std::size_t(i) * filter.taps + tap] = std::clamp(start + tap, 0, imageLength - 1);
        }
        position += static_cast<std::uint32_t>(step);
    }
    return samples;
}

#if defined(__SSE2__)
// A tap's weight as four pairs of halves, one pair a channel: a pixel's
// channels, each twice, multiplied pairwise by them and the pairs summed
// give each channel's weighted value (a weight reaches 2^16, past a signed
// 16-bit half).
struct TapWeight {
    __m128i halves;
};

TapWeight tapWeight(std::uint32_t weight) {
    const auto half = static_cast<std::int16_t>(weight >> 1);
    const auto rest = static_cast<std::int16_t>(weight - (weight >> 1));
    return {_mm_set_epi16(rest, half, rest, half, rest, half, rest, half)};
}

struct Sums {
    __m128i channels = _mm_setzero_si128();

    void add(std::uint32_t pixel, const TapWeight& weight) {
        const __m128i wide = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), _mm_setzero_si128());
        channels = _mm_add_epi32(channels, _mm_madd_epi16(_mm_unpacklo_epi16(wide, wide), weight.halves));
    }

    std::uint32_t pixel() const {
        const __m128i rounded = _mm_srai_epi32(_mm_add_epi32(channels, _mm_set1_epi32(0x8000)), 16);
        const __m128i narrow = _mm_packs_epi32(rounded, rounded);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(narrow, narrow)));
    }
};
#else
using TapWeight = std::uint64_t;

TapWeight tapWeight(std::uint32_t weight) {
    return weight;
}

// The four channels of a pixel spread two to a 64-bit word, 32 bits apart,
// so that each word sums two channels' weighted values at once: the weights
// of a pixel sum to about 2^16, so no channel's sum reaches past its lane.
struct Sums {
    static constexpr std::uint64_t kLanes = 0x000000ff000000ffULL;
    std::uint64_t blueRed = 0;
    std::uint64_t greenAlpha = 0;

    void add(std::uint32_t pixel, TapWeight weight) {
        const std::uint64_t value = pixel;
        blueRed += ((value | (value << 16)) & kLanes) * weight;
        greenAlpha += (((value >> 8) | (value << 8)) & kLanes) * weight;
    }

    static std::uint32_t channel(std::uint64_t sum) {
        return std::min<std::uint32_t>((static_cast<std::uint32_t>(sum) + 0x8000) >> 16, 0xff);
    }

    std::uint32_t pixel() const {
        return channel(blueRed) | channel(blueRed >> 32) << 16 | channel(greenAlpha) << 8 |
               channel(greenAlpha >> 32) << 24;
    }
};
#endif

// What one row of target pixels is filtered from: the image rows its taps
// reach, each column's taps, and each tap's weight for every column phase.
struct RowTaps {
    const std::uint32_t* const* sourceRows;
    const AxisSamples& columns;
    const TapWeight* weights;
    std::uint32_t opaque;
};

// The row's pixels, with the numbers of taps known to the compiler for the
// usual reductions (from no reduction on one axis to a third): the sums
// unrolled. `XTaps` and `YTaps` zero stand for any others.
template <int XTaps, int YTaps>
void filterRow(int xTaps, int yTaps, const RowTaps& taps, std::uint32_t* out, int width) {
    if constexpr (XTaps != 0) {
        xTaps = XTaps;
    }
    if constexpr (YTaps != 0) {
        yTaps = YTaps;
    }
    const std::size_t perPhase = std::size_t(xTaps) * yTaps;
    for (int column = 0; column < width; ++column) {
        const TapWeight* weights = taps.weights + std::size_t(taps.columns.phases[std::size_t(column)]) * perPhase;
        const std::int32_t* sources = taps.columns.sources.data() + std::size_t(column) * xTaps;
        Sums sums;
#pragma GCC unroll 8
        for (int i = 0; i < yTaps; ++i) {
            const std::uint32_t* pixels = taps.sourceRows[i];
#pragma GCC unroll 8
            for (int j = 0; j < xTaps; ++j) {
                sums.add(pixels[sources[j]] | taps.opaque, weights[std::size_t(i) * xTaps + j]);
            }
        }
        out[column] = sums.pixel();
    }
}

template <int XTaps, int... YTaps>
bool filterRowWith(int xTaps, int yTaps, const RowTaps& taps, std::uint32_t* out, int width,
                   std::integer_sequence<int, YTaps...>) {
    return xTaps == XTaps && ((yTaps == YTaps && (filterRow<XTaps, YTaps>(xTaps, yTaps, taps, out, width), true)) || ...);
}

template <int... XTaps>
void filterRow(int xTaps, int yTaps, const RowTaps& taps, std::uint32_t* out, int width,
               std::integer_sequence<int, XTaps...>) {
    using Usual = std::integer_sequence<int, 2, 3, 4, 5>;
    if (!(filterRowWith<XTaps>(xTaps, yTaps, taps, out, width, Usual{}) || ...)) {
        filterRow<0, 0>(xTaps, yTaps, taps, out, width);
    }
}

void filterRow(int xTaps, int yTaps, const RowTaps& taps, std::uint32_t* out, int width) {
    filterRow(xTaps, yTaps, taps, out, width, std::integer_sequence<int, 2, 3, 4, 5>{});
}

} // namespace

cairo_surface_t* TKCreateReducedImageSurface(cairo_pattern_t* pattern, const cairo_matrix_t& targetToPixels, int x,
                                             int y, int width, int height) {
    cairo_surface_t* source = nullptr;
    if (width <= 0 || height <= 0 || cairo_pattern_get_surface(pattern, &source) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_pattern_get_filter(pattern) != CAIRO_FILTER_GOOD ||
        cairo_pattern_get_extend(pattern) != CAIRO_EXTEND_PAD) {
        return nullptr;
    }
    const cairo_format_t format = cairo_image_surface_get_format(source);
    const int imageWidth = cairo_image_surface_get_width(source);
    const int imageHeight = cairo_image_surface_get_height(source);
    const double xReduction = targetToPixels.xx;
    const double yReduction = targetToPixels.yy;
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || imageWidth < 2 || imageHeight < 2 ||
        targetToPixels.xy != 0 || targetToPixels.yx != 0 || !(xReduction > 0) || !(yReduction > 0) ||
        xReduction > kMostReduction || yReduction > kMostReduction ||
        (xReduction < kLeastReduction && yReduction < kLeastReduction) ||
        std::abs(xReduction - kHalving) < kHalvingSlack || std::abs(yReduction - kHalving) < kHalvingSlack) {
        return nullptr;
    }
    const FixedMap map = fixedMap(targetToPixels, x, y, width, height);
    const AxisFilter columns = axisFilter(xReduction < kLeastReduction ? 1.0 : xReduction);
    const AxisFilter rows = axisFilter(yReduction < kLeastReduction ? 1.0 : yReduction);

    // The compositor walks each row from its first pixel by the map's step;
    // the first pixel of each is mapped on its own.
    pixman_vector_t start{{pixman_int_to_fixed(x + map.xOffset) + pixman_fixed_1 / 2,
                           pixman_int_to_fixed(y + map.yOffset) + pixman_fixed_1 / 2, pixman_fixed_1}};
    if (!pixman_transform_point_3d(&map.transform, &start)) {
        return nullptr;
    }
    const AxisSamples across =
        axisSamples(columns, start.vector[0], map.transform.matrix[0][0], width, imageWidth);
    const AxisSamples down = axisSamples(rows, start.vector[1], map.transform.matrix[1][1], height, imageHeight);

    cairo_surface_flush(source);
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    const unsigned char* image = cairo_image_surface_get_data(source);
    const int imageStride = cairo_image_surface_get_stride(source);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    const std::uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xff000000u : 0;
    const int xTaps = columns.taps;
    const int yTaps = rows.taps;
    const int xPhases = 1 << columns.phaseBits;
    // Each tap's weight, the rounded product of its column's and row's, for
    // every column phase under the row's phase.
    std::vector<TapWeight> weights(std::size_t(xPhases) * xTaps * yTaps);
    std::vector<const std::uint32_t*> sourceRows(static_cast<std::size_t>(yTaps));
    for (int row = 0; row < height; ++row) {
        const std::int32_t* yWeights =
            rows.weights.data() + std::size_t(down.phases[std::size_t(row)]) * yTaps;
        for (int phase = 0; phase < xPhases; ++phase) {
            const std::int32_t* xWeights = columns.weights.data() + std::size_t(phase) * xTaps;
            TapWeight* into = weights.data() + std::size_t(phase) * xTaps * yTaps;
            for (int i = 0; i < yTaps; ++i) {
                for (int j = 0; j < xTaps; ++j) {
                    into[i * xTaps + j] = tapWeight(static_cast<std::uint32_t>(
                        (std::int64_t(xWeights[j]) * yWeights[i] + 0x8000) >> 16));
                }
            }
        }
        for (int i = 0; i < yTaps; ++i) {
            sourceRows[std::size_t(i)] = reinterpret_cast<const std::uint32_t*>(
                image + std::ptrdiff_t(down.sources[std::size_t(row) * yTaps + i]) * imageStride);
        }
        auto* out = reinterpret_cast<std::uint32_t*>(target + std::ptrdiff_t(row) * targetStride);
        filterRow(xTaps, yTaps, RowTaps{sourceRows.data(), across, weights.data(), opaque}, out, width);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}
