#include "toolkit/TKPixelFilters.h"
#include "toolkit/TKPixelFiltersTestApi.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The rounded mean (sum + count / 2) / count of `count` bytes, as a
// multiplication and a shift: a division per byte was the slowest part of a
// blur. With the factor rounded up the quotient is exact while
// sum * count < 2^40, which holds for every count below 2^16 (a sum is at
// most 255 * count).
class RoundedMean {
public:
    explicit RoundedMean(int count)
        : _count(count), _multiplies(count < (1 << 16)),
          _factor(((std::uint64_t(1) << kShift) + std::uint64_t(count) - 1) / std::uint64_t(count)) {}

    std::uint8_t operator()(int sum) const {
        const int rounded = sum + _count / 2;
        return std::uint8_t(_multiplies ? (std::uint64_t(rounded) * _factor) >> kShift
                                        : std::uint64_t(rounded / _count));
    }

private:
    static constexpr int kShift = 40;
    int _count;
    bool _multiplies;
    std::uint64_t _factor;
};

// The same quotient for a box of fewer than 4096 bytes, as a 32-bit
// multiplication and shift, with no test per byte, so that the compiler can
// take several bytes at once. With the factor f = ceil(2^32 / count), f *
// count = 2^32 + e with e < count, and the quotient is exact while the
// rounded sum times e stays below 2^32: a sum is at most 255 * count, so it
// holds while 256 * count^2 < 2^32.
class BoxMean {
public:
    static constexpr int kMostCount = 4095;

    explicit BoxMean(int count)
        : _half(count / 2), _factor(std::uint32_t(((std::uint64_t(1) << 32) + std::uint64_t(count) - 1) / std::uint64_t(count))) {
        KS_PARAMETER_ASSERT(count >= 2 && count <= kMostCount);
    }

    std::uint8_t operator()(int sum) const {
        return std::uint8_t((std::uint64_t(std::uint32_t(sum + _half)) * _factor) >> 32);
    }

private:
    int _half;
    std::uint32_t _factor;
};

// The same quotient in sixteen bits, for a box small enough that its sum plus
// half its count fits in them (at most 256 bytes): (x * factor) >> (16 +
// shift) with a factor of sixteen bits, so that eight bytes are taken at
// once. With factor * count = 2^(16 + shift) + e, the quotient is exact while
// x * e < 2^(16 + shift) for the largest x; the largest shift that keeps the
// factor in sixteen bits is tried, and a box for which none holds has no
// such mean.
class ShortBoxMean {
public:
    static std::optional<ShortBoxMean> of(int count) {
        const std::uint32_t most = 255u * std::uint32_t(count) + std::uint32_t(count) / 2;
        if (count < 2 || most > 0xffff) {
            return std::nullopt;
        }
        for (int shift = 15; shift >= 0; --shift) {
            const std::uint64_t power = std::uint64_t(1) << (16 + shift);
            const std::uint64_t factor = (power + std::uint64_t(count) - 1) / std::uint64_t(count);
            if (factor > 0xffff) {
                continue;
            }
            const std::uint64_t excess = factor * std::uint64_t(count) - power;
            if (std::uint64_t(most) * excess < power) {
                return ShortBoxMean(std::uint16_t(count / 2), std::uint16_t(factor), shift);
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::uint8_t operator()(std::uint16_t sum) const {
        return std::uint8_t((std::uint32_t(std::uint16_t(sum + half)) * factor) >> (16 + shift));
    }

    std::uint16_t half;
    std::uint16_t factor;
    int shift;

private:
    ShortBoxMean(std::uint16_t half, std::uint16_t factor, int shift) : half(half), factor(factor), shift(shift) {}
};

// Element `index` of `count` elements `step` bytes apart from `source`;
// past the ends: nothing (zeros) or the end element repeated.
const std::uint8_t* elementAt(const std::uint8_t* source, int count, std::size_t step, TKPixelFilters::Edges edges,
                              const std::vector<std::uint8_t>& zeros, int index) {
    if (index < 0 || index >= count) {
        if (edges == TKPixelFilters::Edges::Transparent) {
            return zeros.data();
        }
        index = std::clamp(index, 0, count - 1);
    }
    return source + std::size_t(index) * step;
}

// The sums of each of the `length` bytes over the box around the first
// element.
template <class Sum, class Element>
Sum* firstBoxSums(const Element& element, std::size_t length, int radius, std::vector<Sum>& sums) {
    sums.assign(length, 0);
    Sum* sum = sums.data();
    for (int index = -radius; index <= radius; ++index) {
        const std::uint8_t* bytes = element(index);
        for (std::size_t byte = 0; byte < length; ++byte) {
            sum[byte] = Sum(sum[byte] + bytes[byte]);
        }
    }
    return sum;
}

// One box pass over `count` elements `step` bytes apart, each `length` bytes
// long (one pixel, or a whole row of pixels), from `source` into `target`:
// every byte becomes the rounded mean of the bytes at its place in the
// 2 * radius + 1 elements around it. Passing whole rows at once keeps the
// vertical pass in memory order.
template <class Mean>
void boxPassAlong(const std::uint8_t* source, std::uint8_t* target, int count, std::size_t step,
                  std::size_t length, int radius, TKPixelFilters::Edges edges, std::vector<int>& sums,
                  const std::vector<std::uint8_t>& zeros, const Mean& mean) {
    const auto element = [&](int index) { return elementAt(source, count, step, edges, zeros, index); };
    int* sum = firstBoxSums(element, length, radius, sums);
    // Each element's means, then the box moved on by one: one pass over the
    // bytes of each element.
    for (int index = 0; index < count; ++index) {
        std::uint8_t* out = target + std::size_t(index) * step;
        const std::uint8_t* entering = element(index + radius + 1);
        const std::uint8_t* leaving = element(index - radius);
        for (std::size_t byte = 0; byte < length; ++byte) {
            out[byte] = mean(sum[byte]);
            sum[byte] += int(entering[byte]) - int(leaving[byte]);
        }
    }
}

// The same along a row of `count` pixels, four bytes each: the box's four
// sums kept apart, and no bound checked but at the row's two ends.
template <class Mean>
void boxPassAlongPixels(const std::uint8_t* source, std::uint8_t* target, int count, int radius,
                        TKPixelFilters::Edges edges, const std::uint8_t* zeros, const Mean& mean) {
    constexpr int kBytes = int(TKPixelBuffer::kBytesPerPixel);
    static_assert(kBytes == 4, "a pixel's four bytes are written out below");
    const bool clamped = edges == TKPixelFilters::Edges::Clamped;
    const std::uint8_t* first = clamped ? source : zeros;
    const std::uint8_t* last = clamped ? source + std::size_t(count - 1) * kBytes : zeros;
    const auto element = [&](int index) {
        return index < 0 ? first : index >= count ? last : source + std::size_t(index) * kBytes;
    };
    int sum[kBytes] = {};
    for (int index = -radius; index <= radius; ++index) {
        const std::uint8_t* bytes = element(index);
        for (int byte = 0; byte < kBytes; ++byte) {
            sum[byte] += bytes[byte];
        }
    }
    // The four bytes written out, so that their sums stay in registers.
    int sum0 = sum[0];
    int sum1 = sum[1];
    int sum2 = sum[2];
    int sum3 = sum[3];
    const auto step = [&](int index, const std::uint8_t* entering, const std::uint8_t* leaving) {
        std::uint8_t* out = target + std::size_t(index) * kBytes;
        out[0] = mean(sum0);
        out[1] = mean(sum1);
        out[2] = mean(sum2);
        out[3] = mean(sum3);
        sum0 += int(entering[0]) - int(leaving[0]);
        sum1 += int(entering[1]) - int(leaving[1]);
        sum2 += int(entering[2]) - int(leaving[2]);
        sum3 += int(entering[3]) - int(leaving[3]);
    };
    // Where both ends of the box lie in the row, no end is looked for.
    const int inFrom = std::min(count, radius);
    const int inTo = std::max(inFrom, count - radius - 1);
    int index = 0;
    for (; index < inFrom; ++index) {
        step(index, element(index + radius + 1), element(index - radius));
    }
    for (; index < inTo; ++index) {
        step(index, source + std::size_t(index + radius + 1) * kBytes, source + std::size_t(index - radius) * kBytes);
    }
    for (; index < count; ++index) {
        step(index, element(index + radius + 1), element(index - radius));
    }
}

#if defined(__SSE2__)

// Eight sums of sixteen bits at once.
class ShortMeans {
public:
    explicit ShortMeans(const ShortBoxMean& mean)
        : _half(_mm_set1_epi16(short(mean.half))), _factor(_mm_set1_epi16(short(mean.factor))),
          _shift(_mm_cvtsi32_si128(mean.shift)) {}

    __m128i operator()(__m128i sums) const {
        return _mm_srl_epi16(_mm_mulhi_epu16(_mm_add_epi16(sums, _half), _factor), _shift);
    }

private:
    __m128i _half;
    __m128i _factor;
    __m128i _shift;
};

// A box pass down the columns with the short sums: as boxPassAlong, sixteen
// bytes of a row at a time.
void shortBoxPassDown(const std::uint8_t* source, std::uint8_t* target, int count, std::size_t step,
                      std::size_t length, int radius, TKPixelFilters::Edges edges, std::vector<std::uint16_t>& sums,
                      const std::vector<std::uint8_t>& zeros, const ShortBoxMean& mean) {
    const auto element = [&](int index) { return elementAt(source, count, step, edges, zeros, index); };
    std::uint16_t* sum = firstBoxSums(element, length, radius, sums);
    const ShortMeans means(mean);
    const __m128i zero = _mm_setzero_si128();
    const std::size_t whole = length / 16 * 16;
    for (int index = 0; index < count; ++index) {
        std::uint8_t* out = target + std::size_t(index) * step;
        const std::uint8_t* entering = element(index + radius + 1);
        const std::uint8_t* leaving = element(index - radius);
        for (std::size_t byte = 0; byte < whole; byte += 16) {
            auto* sumsAt = reinterpret_cast<__m128i*>(sum + byte);
            __m128i low = _mm_loadu_si128(sumsAt);
            __m128i high = _mm_loadu_si128(sumsAt + 1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + byte), _mm_packus_epi16(means(low), means(high)));
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + byte));
            const __m128i gone = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + byte));
            low = _mm_sub_epi16(_mm_add_epi16(low, _mm_unpacklo_epi8(in, zero)), _mm_unpacklo_epi8(gone, zero));
            high = _mm_sub_epi16(_mm_add_epi16(high, _mm_unpackhi_epi8(in, zero)), _mm_unpackhi_epi8(gone, zero));
            _mm_storeu_si128(sumsAt, low);
            _mm_storeu_si128(sumsAt + 1, high);
        }
        for (std::size_t byte = whole; byte < length; ++byte) {
            out[byte] = mean(sum[byte]);
            sum[byte] = std::uint16_t(sum[byte] + entering[byte] - leaving[byte]);
        }
    }
}

// A box pass along the rows with the short sums, two rows at a time: the
// four bytes of a pixel of each in the eight lanes.
void shortBoxPassAcross(const std::uint8_t* source, std::uint8_t* target, int width, int height, std::size_t row,
                        int radius, TKPixelFilters::Edges edges, const std::uint8_t* zeros, const ShortBoxMean& mean) {
    constexpr int kBytes = int(TKPixelBuffer::kBytesPerPixel);
    static_assert(kBytes == 4, "a pixel is read and written as one 32-bit word");
    const bool clamped = edges == TKPixelFilters::Edges::Clamped;
    const ShortMeans means(mean);
    const __m128i zero = _mm_setzero_si128();
    const auto word = [](const std::uint8_t* bytes) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    };
    const auto store = [](std::uint8_t* bytes, std::int32_t value) { std::memcpy(bytes, &value, sizeof value); };
    for (int y = 0; y < height; y += 2) {
        // An odd last row is taken with itself.
        const std::uint8_t* first = source + std::size_t(y) * row;
        const std::uint8_t* second = y + 1 < height ? first + row : first;
        std::uint8_t* firstOut = target + std::size_t(y) * row;
        std::uint8_t* secondOut = y + 1 < height ? firstOut + row : firstOut;
        const auto pixels = [&](int index) {
            const auto at = [&](const std::uint8_t* line) {
                if (index >= 0 && index < width) {
                    return line + std::size_t(index) * kBytes;
                }
                return !clamped ? zeros : index < 0 ? line : line + std::size_t(width - 1) * kBytes;
            };
            return _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(word(at(first))), _mm_cvtsi32_si128(word(at(second)))), zero);
        };
        const auto inside = [&](int index) {
            return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(word(first + std::size_t(index) * kBytes)),
                                                        _mm_cvtsi32_si128(word(second + std::size_t(index) * kBytes))),
                                     zero);
        };
        __m128i sums = zero;
        for (int index = -radius; index <= radius; ++index) {
            sums = _mm_add_epi16(sums, pixels(index));
        }
        const auto step = [&](int index, __m128i entering, __m128i leaving) {
            const __m128i out = _mm_packus_epi16(means(sums), zero);
            store(firstOut + std::size_t(index) * kBytes, _mm_cvtsi128_si32(out));
            store(secondOut + std::size_t(index) * kBytes, _mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
            sums = _mm_sub_epi16(_mm_add_epi16(sums, entering), leaving);
        };
        // Where both ends of the box lie in the row, no end is looked for.
        const int inFrom = std::min(width, radius);
        const int inTo = std::max(inFrom, width - radius - 1);
        int index = 0;
        for (; index < inFrom; ++index) {
            step(index, pixels(index + radius + 1), pixels(index - radius));
        }
        for (; index < inTo; ++index) {
            step(index, inside(index + radius + 1), inside(index - radius));
        }
        for (; index < width; ++index) {
            step(index, pixels(index + radius + 1), pixels(index - radius));
        }
    }
}

#endif

// One box pass of `radius` over the picture's pixels at `source` into
// `target` (another picture of the same size), along its rows or down its
// columns.
void boxPass(const TKPixelBuffer& pixels, const std::uint8_t* source, std::uint8_t* target, std::vector<int>& sums,
             std::vector<std::uint16_t>& shortSums, const std::vector<std::uint8_t>& zeros, int radius, bool horizontal,
             TKPixelFilters::Edges edges, bool shortSumsAllowed) {
    const std::size_t row = pixels.bytesPerRow();
    const std::size_t pixel = TKPixelBuffer::kBytesPerPixel;
    const int count = 2 * radius + 1;
#if defined(__SSE2__)
    if (const std::optional<ShortBoxMean> mean = shortSumsAllowed ? ShortBoxMean::of(count) : std::nullopt) {
        if (horizontal) {
            shortBoxPassAcross(source, target, pixels.width(), pixels.height(), row, radius, edges, zeros.data(), *mean);
        } else {
            shortBoxPassDown(source, target, pixels.height(), row, std::size_t(pixels.width()) * pixel, radius, edges,
                             shortSums, zeros, *mean);
        }
        return;
    }
#else
    (void)shortSums;
    (void)shortSumsAllowed;
#endif
    const auto pass = [&](const auto& mean) {
        if (horizontal) {
            for (int y = 0; y < pixels.height(); ++y) {
                boxPassAlongPixels(source + std::size_t(y) * row, target + std::size_t(y) * row, pixels.width(), radius,
                                   edges, zeros.data(), mean);
            }
        } else {
            boxPassAlong(source, target, pixels.height(), row, std::size_t(pixels.width()) * pixel, radius, edges,
                         sums, zeros, mean);
        }
    };
    if (count <= BoxMean::kMostCount) {
        pass(BoxMean(count));
    } else {
        pass(RoundedMean(count));
    }
}

// The three box passes each way, alternating, each from one picture into
// the other (the pixels and a second picture of their size), so that none is
// copied before it is passed over.
void blurByBoxes(TKPixelBuffer& pixels, double sigma, TKPixelFilters::Edges edges, bool shortSumsAllowed) {
    if (!(sigma >= 0.2)) {
        return;
    }
    std::vector<std::uint8_t> other(pixels.byteCount());
    std::vector<int> sums;
    std::vector<std::uint16_t> shortSums;
    // What lies past a transparent edge: a row's worth of nothing.
    const std::vector<std::uint8_t> zeros(pixels.bytesPerRow());
    const std::uint8_t* source = pixels.data();
    std::uint8_t* target = other.data();
    for (int radius : boxRadiiForSigma(sigma)) {
        if (radius <= 0) {
            continue;
        }
        for (const bool horizontal : {true, false}) {
            boxPass(pixels, source, target, sums, shortSums, zeros, radius, horizontal, edges, shortSumsAllowed);
            source = target;
            target = target == other.data() ? pixels.data() : other.data();
        }
    }
    if (source != pixels.data()) {
        std::memcpy(pixels.data(), source, pixels.byteCount());
    }
}

std::uint8_t toByte(double value) {
    return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

void TKPixelFilters::gaussianBlur(TKPixelBuffer& pixels, double sigma, Edges edges) {
    blurByBoxes(pixels, sigma, edges, true);
}

void TKPixelFiltersTestApi::gaussianBlurWithWideSums(TKPixelBuffer& pixels, double sigma,
                                                     TKPixelFilters::Edges edges) {
    blurByBoxes(pixels, sigma, edges, false);
}

std::optional<std::uint8_t> TKPixelFiltersTestApi::shortBoxMean(int count, int sum) {
    const std::optional<ShortBoxMean> mean = ShortBoxMean::of(count);
    if (!mean) {
        return std::nullopt;
    }
    return (*mean)(std::uint16_t(sum));
}

int TKPixelFilters::blurReach(double sigma) {
    if (!(sigma >= 0.2)) {
        return 0;
    }
    const std::array<int, 3> radii = boxRadiiForSigma(sigma);
    return radii[0] + radii[1] + radii[2];
}

TKPixelBuffer TKPixelFilters::shrunk(const TKPixelBuffer& pixels, int left, int top, int partWidth, int partHeight,
                                     int factor, ShrunkAlpha alpha) {
    KS_PARAMETER_ASSERT(factor >= 1 && factor <= 257);
    KS_PARAMETER_ASSERT(left >= 0 && top >= 0 && partWidth > 0 && partHeight > 0 &&
                        left + partWidth <= pixels.width() && top + partHeight <= pixels.height());
    const int width = (partWidth + factor - 1) / factor;
    const int height = (partHeight + factor - 1) / factor;
    TKPixelBuffer shrunk(width, height, TKPixelBuffer::Unpainted{});
    constexpr std::size_t bytesPerPixel = TKPixelBuffer::kBytesPerPixel;
    const std::size_t rowBytes = std::size_t(partWidth) * bytesPerPixel;
    const std::uint8_t* origin = pixels.data() + std::size_t(top) * pixels.bytesPerRow() + std::size_t(left) * bytesPerPixel;
    const RoundedMean mean(factor * factor);
    // Each byte of the part's rows summed down a target row's block of rows
    // (sixteen bits hold the sum of 257 bytes), then each target pixel's
    // bytes summed across its block's columns.
    std::vector<std::uint16_t> columnSums(rowBytes);
#if defined(__SSE2__)
    // A whole block of at most 256 pixels takes the short means, a pixel's
    // four bytes at once.
    const std::optional<ShortBoxMean> shortMean =
        factor * factor <= 256 ? ShortBoxMean::of(factor * factor) : std::nullopt;
#endif
    for (int y = 0; y < height; ++y) {
        const int firstRow = y * factor;
        const int lastRow = std::min(partHeight, firstRow + factor);
        std::fill(columnSums.begin(), columnSums.end(), std::uint16_t(0));
        for (int row = firstRow; row < lastRow; ++row) {
            const std::uint8_t* bytes = origin + std::size_t(row) * pixels.bytesPerRow();
            for (std::size_t byte = 0; byte < rowBytes; ++byte) {
                columnSums[byte] = std::uint16_t(columnSums[byte] + bytes[byte]);
            }
        }
        std::uint8_t* target = shrunk.data() + std::size_t(y) * shrunk.bytesPerRow();
        int x = 0;
#if defined(__SSE2__)
        if (shortMean && lastRow - firstRow == factor) {
            const ShortMeans means(*shortMean);
            const __m128i zero = _mm_setzero_si128();
            for (const int wholeBlocks = partWidth / factor; x < wholeBlocks; ++x) {
                const std::uint16_t* sums = columnSums.data() + std::size_t(x) * std::size_t(factor) * bytesPerPixel;
                __m128i sum = zero;
                for (int column = 0; column < factor; ++column) {
                    sum = _mm_add_epi16(sum, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + column * bytesPerPixel)));
                }
                const std::int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(means(sum), zero));
                std::memcpy(target + std::size_t(x) * bytesPerPixel, &word, sizeof word);
                if (alpha == ShrunkAlpha::OverBlack) {
                    target[std::size_t(x) * bytesPerPixel + 3] = 255;
                }
            }
        }
#endif
        for (; x < width; ++x) {
            const int firstColumn = x * factor;
            const int lastColumn = std::min(partWidth, firstColumn + factor);
            int blue = 0, green = 0, red = 0, opacity = 0;
            for (int column = firstColumn; column < lastColumn; ++column) {
                const std::uint16_t* sums = columnSums.data() + std::size_t(column) * bytesPerPixel;
                blue += sums[0];
                green += sums[1];
                red += sums[2];
                opacity += sums[3];
            }
            // A block an edge cuts short is the mean of what of it lies in the
            // part: nothing counted past the edge would darken the last column
            // and row wherever the shrunk picture is shown scaled up again.
            const int count = (lastRow - firstRow) * (lastColumn - firstColumn);
            const RoundedMean blockMean = count == factor * factor ? mean : RoundedMean(count);
            std::uint8_t* out = target + std::size_t(x) * bytesPerPixel;
            out[0] = blockMean(blue);
            out[1] = blockMean(green);
            out[2] = blockMean(red);
            out[3] = alpha == ShrunkAlpha::OverBlack ? 255 : blockMean(opacity);
        }
    }
    return shrunk;
}

TKPixelBuffer TKPixelFilters::shrunkOverBlack(const TKPixelBuffer& pixels, int factor) {
    return shrunk(pixels, 0, 0, pixels.width(), pixels.height(), factor, ShrunkAlpha::OverBlack);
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

std::optional<Rect> TKPixelFilters::paintedBounds(const TKPixelBuffer& pixels, const std::optional<Rect>& within) {
    const Rect searched = within ? within->intersection(Rect::make(0, 0, pixels.width(), pixels.height()))
                                 : Rect::make(0, 0, pixels.width(), pixels.height());
    if (searched.isNull() || searched.isEmpty()) {
        return std::nullopt;
    }
    const int originX = int(std::floor(searched.minX()));
    const int originY = int(std::floor(searched.minY()));
    const int width = int(std::ceil(searched.maxX())) - originX;
    const int height = int(std::ceil(searched.maxY())) - originY;
    // Row y and column x of the part searched.
    const auto row = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(pixels.data() + std::size_t(originY + y) * pixels.bytesPerRow()) +
               originX;
    };
    // Whether the pixels [from, to) of row y are all clear: a branch a block
    // of pixels, not a pixel, and eight pixels a step, in four words.
    const auto clear = [&](int y, int from, int to) {
        const std::uint32_t* pixel = row(y);
        std::uint64_t any = 0;
        int x = from;
        for (; x + 8 <= to; x += 8) {
            std::uint64_t words[4];
            std::memcpy(words, pixel + x, sizeof words);
            any |= (words[0] | words[1]) | (words[2] | words[3]);
        }
        for (; x < to; ++x) {
            any |= pixel[x];
        }
        return any == 0;
    };
    int top = 0;
    while (top < height && clear(top, 0, width)) {
        ++top;
    }
    if (top == height) {
        return std::nullopt;
    }
    int bottom = height;
    while (clear(bottom - 1, 0, width)) {
        --bottom;
    }
    // Each row narrows what is left to look at on either side.
    int left = width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* pixel = row(y);
        for (int x = 0; x < left; ++x) {
            if (pixel[x] != 0) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x >= right; --x) {
            if (pixel[x] != 0) {
                right = x + 1;
                break;
            }
        }
    }
    return Rect::make(originX + left, originY + top, right - left, bottom - top);
}

TKPixelBuffer TKPixelFilters::crop(const TKPixelBuffer& pixels, int x, int y, int width, int height) {
    KS_PARAMETER_ASSERT(x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= pixels.width() &&
                        y + height <= pixels.height());
    TKPixelBuffer part(width, height, TKPixelBuffer::Unpainted{});
    const std::size_t rowBytes = std::size_t(width) * TKPixelBuffer::kBytesPerPixel;
    for (int row = 0; row < height; ++row) {
        std::memcpy(part.data() + std::size_t(row) * part.bytesPerRow(),
                    pixels.data() + std::size_t(y + row) * pixels.bytesPerRow() +
                        std::size_t(x) * TKPixelBuffer::kBytesPerPixel,
                    rowBytes);
    }
    return part;
}

void TKPixelFilters::copyInto(const TKPixelBuffer& part, TKPixelBuffer& pixels, int x, int y) {
    KS_PARAMETER_ASSERT(x >= 0 && y >= 0 && x + part.width() <= pixels.width() && y + part.height() <= pixels.height());
    const std::size_t rowBytes = std::size_t(part.width()) * TKPixelBuffer::kBytesPerPixel;
    for (int row = 0; row < part.height(); ++row) {
        std::memcpy(pixels.data() + std::size_t(y + row) * pixels.bytesPerRow() +
                        std::size_t(x) * TKPixelBuffer::kBytesPerPixel,
                    part.data() + std::size_t(row) * part.bytesPerRow(), rowBytes);
    }
}
