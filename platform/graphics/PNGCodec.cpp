#include "graphics/PNGCodec.h"

#include <png.h>

#include <algorithm>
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
    // 8-bit sRGB in the buffer's byte order, not yet premultiplied.
    image.format = PNG_FORMAT_BGRA;
    TKPixelBuffer pixels(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(pixels.bytesPerRow()),
                               nullptr)) {
        return failure(image, "damaged PNG data");
    }
    png_image_free(&image);
    std::uint8_t* byte = pixels.data();
    for (std::size_t index = 0; index < pixels.byteCount(); index += TKPixelBuffer::kBytesPerPixel) {
        const std::uint8_t alpha = byte[index + 3];
        for (std::size_t component = 0; component < 3; ++component) {
            byte[index + component] = premultiply(byte[index + component], alpha);
        }
    }
    return DecodedImage{std::move(pixels), hasAlpha};
}

std::variant<PNGCodec::Bytes, std::string> PNGCodec::encode(const TKPixelBuffer& pixels, bool hasAlpha) {
    const std::size_t width = static_cast<std::size_t>(pixels.width());
    constexpr std::size_t kPixel = TKPixelBuffer::kBytesPerPixel;
    // A row whose pixels are all opaque is written straight from the buffer
    // (premultiplied and straight colour are then the same); any other row is
    // unpremultiplied into this one row first.
    Bytes row(kPixel * width);
    const auto rowToWrite = [&](int y) -> const std::uint8_t* {
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * pixels.bytesPerRow();
        if (!hasAlpha) {
            return in;
        }
        std::size_t x = 0;
        while (x < width && in[x * kPixel + 3] == 255) {
            ++x;
        }
        if (x == width) {
            return in;
        }
        std::copy(in, in + row.size(), row.begin());
        for (; x < width; ++x) {
            std::uint8_t* pixel = row.data() + x * kPixel;
            for (std::size_t component = 0; component < 3; ++component) {
                pixel[component] = unpremultiply(pixel[component], pixel[3]);
            }
        }
        return row.data();
    };
    Bytes encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::string("cannot encode PNG: out of memory");
    }
    // libpng reports a failure by jumping back here; nothing below needs unwinding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string("cannot encode PNG");
    }
    // One pass straight into the result, rather than a pass to learn the size and another to write.
    png_set_write_fn(
        png, &encoded,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(writer));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()), static_cast<png_uint_32>(pixels.height()), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed over size: a picture of the screen is written whenever one is
    // asked for. The fastest compression, and no row filter: on pictures of
    // the screen (flat colour beside smooth wallpaper) unfiltered rows
    // compress both faster and smaller at this level than rows taken as
    // their difference from the row above.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // The rows are in the buffer's order: blue, green, red, then alpha or a
    // byte that an opaque picture leaves out.
    png_set_bgr(png);
    png_write_info(png, info);
    if (!hasAlpha) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < pixels.height(); ++y) {
        png_write_row(png, rowToWrite(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return encoded;
}
