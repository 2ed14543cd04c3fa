/*
 * Holds a fixed-size block of four-byte pixels, either in memory of its own or in a slot borrowed
 * from a pool. `_data` points at whichever holds the bytes, so pixel access goes the same way for
 * both. The constructors check the size through byteCountForPixelSize, and single-pixel access
 * goes through offsetOf, which checks the coordinates.
 */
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
    // The sides are checked before the multiplication, which keeps the product small. 16384 x 4096
    // is exactly the pixel limit and passes; 16384 x 16384 passes the side checks but has four
    // times too many pixels.
    return width > 0 && height > 0 && width <= kMaximumSide && height <= kMaximumSide &&
           width * height <= kMaximumPixelCount;
}

std::size_t TKPixelBuffer::byteCountForPixelSize(int width, int height) {
    KS_PARAMETER_ASSERT(isValidPixelSize(width, height));
    return static_cast<std::size_t>(width) * kBytesPerPixel * static_cast<std::size_t>(height);
}

// make_unique zeroes the array, which is what makes the new buffer transparent black.
TKPixelBuffer::TKPixelBuffer(int width, int height)
    : _width(width), _height(height), _bytesPerRow(static_cast<std::size_t>(width) * kBytesPerPixel),
      _bytes(std::make_unique<std::uint8_t[]>(byteCountForPixelSize(width, height))), _data(_bytes.get()),
      _byteCount(byteCountForPixelSize(width, height)) {}

TKPixelBuffer::TKPixelBuffer(int width, int height, Unpainted)
    : _width(width), _height(height), _bytesPerRow(static_cast<std::size_t>(width) * kBytesPerPixel),
      _bytes(std::make_unique_for_overwrite<std::uint8_t[]>(byteCountForPixelSize(width, height))),
      _data(_bytes.get()), _byteCount(byteCountForPixelSize(width, height)) {}

TKPixelBuffer::TKPixelBuffer(int width, int height, const std::shared_ptr<TKMemoryPool>& pool)
    : _width(width), _height(height), _bytesPerRow(static_cast<std::size_t>(width) * kBytesPerPixel),
      _data(nullptr), _byteCount(byteCountForPixelSize(width, height)) {
    KS_PARAMETER_ASSERT(pool != nullptr);
    // A slot may be longer than needed; only the first `_byteCount` bytes are used.
    KS_PARAMETER_ASSERT(_byteCount <= pool->slotLength());
    _slot = pool->checkOutSlot();
    _data = _slot.data();
    // A reused slot still holds its last holder's pixels, so it is cleared here.
    std::fill_n(_data, _byteCount, std::uint8_t{0});
}

TKPixelBuffer::TKPixelBuffer(const TKPixelBuffer& other)
    : _width(other._width), _height(other._height), _bytesPerRow(other._bytesPerRow),
      _bytes(std::make_unique_for_overwrite<std::uint8_t[]>(other._byteCount)), _data(_bytes.get()),
      _byteCount(other._byteCount) {
    // The copy gets its own allocation even when the source sits in a pool slot, so it neither
    // uses up a slot nor reports a pool.
    std::copy_n(other._data, other._byteCount, _data);
}

// Moving passes on ownership without moving the bytes, so the old `_data` address stays right for
// the new buffer. The source keeps its width and height but has no bytes, so its pixels must not
// be read or written afterwards.
TKPixelBuffer::TKPixelBuffer(TKPixelBuffer&& other) noexcept
    : _width(other._width), _height(other._height), _bytesPerRow(other._bytesPerRow),
      _bytes(std::move(other._bytes)), _slot(std::move(other._slot)), _data(other._data),
      _byteCount(other._byteCount) {
    other._data = nullptr;
    other._byteCount = 0;
}

std::size_t TKPixelBuffer::offsetOf(int x, int y) const {
    KS_PARAMETER_ASSERT(x >= 0 && x < _width && y >= 0 && y < _height);
    // In a buffer 10 pixels wide, x = 2, y = 1 gives 1 * 40 + 2 * 4 = 48.
    return static_cast<std::size_t>(y) * _bytesPerRow + static_cast<std::size_t>(x) * kBytesPerPixel;
}

TKPixel TKPixelBuffer::pixelAt(int x, int y) const {
    const std::uint8_t* pixel = _data + offsetOf(x, y);
    return {pixel[kRed], pixel[kGreen], pixel[kBlue], pixel[kAlpha]};
}

void TKPixelBuffer::setPixelAt(int x, int y, const TKPixel& pixel) {
    std::uint8_t* target = _data + offsetOf(x, y);
    target[kRed] = pixel.red;
    target[kGreen] = pixel.green;
    target[kBlue] = pixel.blue;
    target[kAlpha] = pixel.alpha;
}

// Writes the first row pixel by pixel, then copies it whole into each row below.
void TKPixelBuffer::fill(const TKPixel& pixel) {
    for (int x = 0; x < _width; ++x) {
        setPixelAt(x, 0, pixel);
    }
    for (int y = 1; y < _height; ++y) {
        std::copy_n(_data, _bytesPerRow, _data + static_cast<std::size_t>(y) * _bytesPerRow);
    }
}
