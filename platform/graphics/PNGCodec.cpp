#include "graphics/PNGCodec.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <fmt/format.h>

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The error libpng left in `image`, which is then released.
std::string failure(png_image& image, const char* what) {
    std::string reason = fmt::format("{}: {}", what, image.message[0] ? image.message : "unknown error");
    png_image_free(&image);
    return reason;
}

std::uint8_t premultiply(std::uint8_t component, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((component * alpha + 127) / 255);
}

std::uint8_t unpremultiply(std::uint8_t component, std::uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(255, (component * 255 + alpha / 2) / alpha));
}

// A pixel as its native word: alpha, red, green, blue from the high byte down.
std::uint32_t pixelWord(const std::uint8_t* pixel) {
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    return word;
}

// The longest chunk a PNG file may hold.
constexpr std::size_t kLargestChunk = 0x7fffffff;

struct CompressorFreer {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

void storeBigEndian(std::uint8_t* at, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        *at++ = static_cast<std::uint8_t>(value >> shift);
    }
}

void appendBigEndian(PNGCodec::Bytes& bytes, std::uint32_t value) {
    bytes.resize(bytes.size() + 4);
    storeBigEndian(bytes.data() + bytes.size() - 4, value);
}

// Completes the chunk at `start`, whose `length` bytes of data end `bytes`
// after the room left for its length and type: those, and its check value.
void finishChunk(PNGCodec::Bytes& bytes, std::size_t start, const char (&type)[5], std::size_t length) {
    storeBigEndian(bytes.data() + start, static_cast<std::uint32_t>(length));
    std::copy(type, type + 4, bytes.data() + start + 4);
    // The check value covers the type and the data.
    appendBigEndian(bytes, libdeflate_crc32(0, bytes.data() + start + 4, 4 + length));
}

void appendChunk(PNGCodec::Bytes& bytes, const char (&type)[5], const std::uint8_t* data, std::size_t length) {
    const std::size_t start = bytes.size();
    bytes.resize(start + 8);
    bytes.insert(bytes.end(), data, data + length);
    finishChunk(bytes, start, type, length);
}

} // namespace

bool PNGCodec::isPNGData(const Bytes& data) {
    return data.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

std::variant<PNGCodec::DecodedImage, std::string> PNGCodec::decode(const Bytes& data) {
    if (!isPNGData(data)) {
        return std::string("not PNG data");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        return failure(image, "unreadable PNG header");
    }
    if (!TKPixelBuffer::isValidPixelSize(image.width, image.height)) {
        png_image_free(&image);
        return fmt::format("PNG of {} x {} pixels is too large", image.width, image.height);
    }
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // 8-bit sRGB in the buffer's byte order, not yet premultiplied; every
    // byte is written, so none is cleared first.
    image.format = PNG_FORMAT_BGRA;
    TKPixelBuffer pixels(static_cast<int>(image.width), static_cast<int>(image.height), TKPixelBuffer::Unpainted{});
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(pixels.bytesPerRow()),
                               nullptr)) {
        return failure(image, "damaged PNG data");
    }
    png_image_free(&image);
    // Without alpha every pixel is opaque, which premultiplying leaves as it is.
    if (!hasAlpha) {
        return DecodedImage{std::move(pixels), hasAlpha};
    }
    std::uint8_t* byte = pixels.data();
    for (std::size_t index = 0; index < pixels.byteCount(); index += TKPixelBuffer::kBytesPerPixel) {
        const std::uint8_t alpha = byte[index + 3];
        for (std::size_t component = 0; component < 3; ++component) {
            byte[index + component] = premultiply(byte[index + component], alpha);
        }
    }
    return DecodedImage{std::move(pixels), hasAlpha};
}

bool PNGCodec::isOpaque(const TKPixelBuffer& pixels) {
    // Row by row, every pixel's word taken together, with no test inside a
    // row, so that the compiler can take many pixels at once.
    const std::size_t width = static_cast<std::size_t>(pixels.width());
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * pixels.bytesPerRow();
        std::uint32_t all = 0xffffffff;
        for (std::size_t x = 0; x < width; ++x) {
            all &= pixelWord(row + x * TKPixelBuffer::kBytesPerPixel);
        }
        if (all >> 24 != 255) {
            return false;
        }
    }
    return true;
}

std::variant<PNGCodec::Bytes, std::string> PNGCodec::encode(const TKPixelBuffer& pixels, bool hasAlpha) {
    const std::size_t width = static_cast<std::size_t>(pixels.width());
    const std::size_t height = static_cast<std::size_t>(pixels.height());
    const std::size_t channels = hasAlpha ? 4 : 3;
    const std::size_t rowLength = 1 + channels * width;
    // The image data the file compresses: each row its filter byte (none:
    // on pictures of the screen, flat colour beside smooth wallpaper,
    // unfiltered rows compress both faster and smaller at the fastest
    // level than rows taken as their difference from the row above), then
    // red, green, blue and alpha, alpha straight. Every byte is written
    // below, so none is cleared first.
    const std::size_t rowsLength = rowLength * height;
    const auto rows = std::make_unique_for_overwrite<std::uint8_t[]>(rowsLength);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.data() + y * pixels.bytesPerRow();
        std::uint8_t* out = rows.get() + y * rowLength;
        *out++ = 0;
        if (!hasAlpha) {
            for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
                const std::uint32_t pixel = pixelWord(in);
                out[0] = static_cast<std::uint8_t>(pixel >> 16);
                out[1] = static_cast<std::uint8_t>(pixel >> 8);
                out[2] = static_cast<std::uint8_t>(pixel);
            }
            continue;
        }
        for (std::size_t x = 0; x < width; ++x, in += 4, out += 4) {
            const std::uint32_t pixel = pixelWord(in);
            const auto alpha = static_cast<std::uint8_t>(pixel >> 24);
            if (alpha == 255) {
                out[0] = static_cast<std::uint8_t>(pixel >> 16);
                out[1] = static_cast<std::uint8_t>(pixel >> 8);
                out[2] = static_cast<std::uint8_t>(pixel);
            } else {
                out[0] = unpremultiply(in[2], alpha);
                out[1] = unpremultiply(in[1], alpha);
                out[2] = unpremultiply(in[0], alpha);
            }
            out[3] = alpha;
        }
    }
    // Speed over size: a picture of the screen is written whenever one is
    // asked for, so the data is compressed once, whole, at the fastest
    // level, into the file's one data chunk.
    const std::unique_ptr<libdeflate_compressor, CompressorFreer> compressor(libdeflate_alloc_compressor(1));
    if (!compressor) {
        return std::string("cannot encode PNG: out of memory");
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rowsLength);
    const auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t compressedLength =
        libdeflate_zlib_compress(compressor.get(), rows.get(), rowsLength, compressed.get(), bound);
    if (compressedLength == 0 || compressedLength > kLargestChunk) {
        return std::string("cannot encode PNG: the picture is too large");
    }
    Bytes encoded(std::begin(kSignature), std::end(kSignature));
    encoded.reserve(sizeof kSignature + 25 + 12 + compressedLength + 12);
    Bytes header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a component, RGB (2) or RGBA (6), deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(hasAlpha ? 6 : 2), 0, 0, 0});
    appendChunk(encoded, "IHDR", header.data(), header.size());
    appendChunk(encoded, "IDAT", compressed.get(), compressedLength);
    appendChunk(encoded, "IEND", nullptr, 0);
    return encoded;
}
