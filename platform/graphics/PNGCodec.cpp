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
    const std::size_t components = hasAlpha ? 4 : 3;
    const std::size_t rowLength = components * static_cast<std::size_t>(pixels.width());
    Bytes rows(rowLength * static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t* out = rows.data() + static_cast<std::size_t>(y) * rowLength;
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * pixels.bytesPerRow();
        for (int x = 0; x < pixels.width(); ++x, in += TKPixelBuffer::kBytesPerPixel, out += components) {
            const std::uint8_t alpha = hasAlpha ? in[3] : 255;
            for (std::size_t component = 0; component < 3; ++component) {
                out[component] = unpremultiply(in[component], alpha);
            }
            if (hasAlpha) {
                out[3] = alpha;
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width());
    image.height = static_cast<png_uint_32>(pixels.height());
    image.format = hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(rowLength);
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), stride, nullptr)) {
        return failure(image, "cannot encode PNG");
    }
    Bytes encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rows.data(), stride, nullptr)) {
        return failure(image, "cannot encode PNG");
    }
    png_image_free(&image);
    encoded.resize(size);
    return encoded;
}
