#pragma once

#include "graphics/TKMemoryPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One pixel as 8-bit components with premultiplied alpha (each colour
// component is at most the alpha).
struct TKPixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    // "(r, g, b, a)", for test failures.
    std::string description() const;
    friend bool operator==(const TKPixel&, const TKPixel&) = default;
};

// A block of pixels in the one format the graphics library uses everywhere:
// 8 bits per component in the byte order blue, green, red, alpha, alpha
// premultiplied, rows top to bottom, each row `bytesPerRow` bytes long. It is
// the native 32-bit ARGB word on the little-endian machines the platform runs
// on, which cairo draws into directly, so images, contexts and pixel surfaces
// share pixels without conversion.
//
// The size is fixed when the buffer is made and the bytes never move (a
// buffer can be copied but not assigned), so a context may draw into one for
// as long as it lives. A new buffer is transparent black, unless made Unpainted. The bytes are the
// buffer's own, or a slot borrowed from a memory pool until the buffer goes;
// a copy always has bytes of its own.
class TKPixelBuffer {
public:
    // Sides above this are refused by every decoder and factory, and so are
    // buffers of more than kMaximumPixelCount pixels.
    static constexpr int kMaximumSide = 16384;
    static constexpr std::int64_t kMaximumPixelCount = std::int64_t{1} << 26;
    static constexpr int kBytesPerPixel = 4;

    // True for a size that a buffer can have: both sides positive and within
    // the limits above.
    static bool isValidPixelSize(std::int64_t width, std::int64_t height);

    // The bytes a buffer of a valid pixel size holds.
    static std::size_t byteCountForPixelSize(int width, int height);

    // The bytes of a buffer whose maker paints every pixel before anyone
    // reads one: they are left as they come, not cleared.
    struct Unpainted {};

    // Requires a valid pixel size.
    TKPixelBuffer(int width, int height);
    TKPixelBuffer(int width, int height, Unpainted);
    // In a slot of `pool`; requires a valid pixel size whose bytes fit a slot.
    TKPixelBuffer(int width, int height, const std::shared_ptr<TKMemoryPool>& pool);
    TKPixelBuffer(const TKPixelBuffer& other);
    TKPixelBuffer(TKPixelBuffer&& other) noexcept;
    TKPixelBuffer& operator=(const TKPixelBuffer&) = delete;
    TKPixelBuffer& operator=(TKPixelBuffer&&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    std::size_t bytesPerRow() const { return _bytesPerRow; }
    std::size_t byteCount() const { return _byteCount; }
    std::uint8_t* data() { return _data; }
    const std::uint8_t* data() const { return _data; }
    // The pool whose slot holds the bytes; nullptr for bytes of its own.
    const std::shared_ptr<TKMemoryPool>& memoryPool() const { return _slot.pool(); }

    // Requires 0 <= x < width and 0 <= y < height.
    TKPixel pixelAt(int x, int y) const;
    void setPixelAt(int x, int y, const TKPixel& pixel);
    // Every pixel set to `pixel`.
    void fill(const TKPixel& pixel);

    friend bool operator==(const TKPixelBuffer& a, const TKPixelBuffer& b) {
        return a._width == b._width && a._height == b._height &&
               std::equal(a._data, a._data + a._byteCount, b._data);
    }

private:
    std::size_t offsetOf(int x, int y) const;

    const int _width;
    const int _height;
    const std::size_t _bytesPerRow;
    std::unique_ptr<std::uint8_t[]> _bytes;
    TKMemoryPoolSlot _slot;
    std::uint8_t* _data;
    std::size_t _byteCount;
};
