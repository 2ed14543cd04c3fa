#include "graphics/TKPixelBuffer.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

static_assert(std::endian::native == std::endian::little,
              "pixels are stored as the native ARGB word in blue, green, red, alpha byte order");

namespace {

// Byte offsets of the components inside a pixel.
constexpr std::size_t kBlue = 0;
constexpr std::size_t kGreen = 1;
constexpr std::size_t kRed = 2;
constexpr std::size_t kAlpha = 3;

} // namespace

std::string TKPixel::description() const {
    return fmt::format("({}, {}, {}, {})", red, green, blue, alpha);
}

bool TKPixelBuffer::isValidPixelSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaximumSide && height <= kMaximumSide &&
           width * height <= kMaximumPixelCount;
}

TKPixelBuffer::TKPixelBuffer(int width, int height)
    : _width(width), _height(height), _bytesPerRow(static_cast<std::size_t>(width) * kBytesPerPixel) {
    KS_PARAMETER_ASSERT(isValidPixelSize(width, height));
    _bytes.resize(_bytesPerRow * static_cast<std::size_t>(height));
}

std::size_t TKPixelBuffer::offsetOf(int x, int y) const {
    KS_PARAMETER_ASSERT(x >= 0 && x < _width && y >= 0 && y < _height);
    return static_cast<std::size_t>(y) * _bytesPerRow + static_cast<std::size_t>(x) * kBytesPerPixel;
}

TKPixel TKPixelBuffer::pixelAt(int x, int y) const {
    const std::uint8_t* pixel = _bytes.data() + offsetOf(x, y);
    return {pixel[kRed], pixel[kGreen], pixel[kBlue], pixel[kAlpha]};
}

void TKPixelBuffer::setPixelAt(int x, int y, const TKPixel& pixel) {
    std::uint8_t* target = _bytes.data() + offsetOf(x, y);
    target[kRed] = pixel.red;
    target[kGreen] = pixel.green;
    target[kBlue] = pixel.blue;
    target[kAlpha] = pixel.alpha;
}

void TKPixelBuffer::fill(const TKPixel& pixel) {
    for (int x = 0; x < _width; ++x) {
        setPixelAt(x, 0, pixel);
    }
    for (int y = 1; y < _height; ++y) {
        std::copy_n(_bytes.begin(), _bytesPerRow, _bytes.begin() + static_cast<std::ptrdiff_t>(y * _bytesPerRow));
    }
}
