// Reads any bytes as a PNG file, as wallpapers, launch images and icons are
// read. What decodes holds premultiplied pixels (opaque without alpha),
// encodes again and decodes back to the same pixels; a thumbnail is made
// exactly when the data decodes, never larger than asked.

#include "ThumbnailCheck.h"

#include "graphics/PNGCodec.h"
#include "harness/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <variant>

namespace {

void checkPixels(const TKPixelBuffer& pixels, bool hasAlpha) {
    const std::uint8_t* byte = pixels.data();
    for (std::size_t index = 0; index < pixels.byteCount(); index += TKPixelBuffer::kBytesPerPixel) {
        const std::uint8_t alpha = byte[index + 3];
        FuzzRequire(std::max({byte[index], byte[index + 1], byte[index + 2]}) <= alpha,
                    "a decoded pixel is not premultiplied");
        FuzzRequire(hasAlpha || alpha == 255, "a PNG without alpha decodes to a pixel that is not opaque");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input;
    const PNGCodec::Bytes bytes(data, data + size);
    const auto decoded = PNGCodec::decode(bytes);
    const auto* image = std::get_if<PNGCodec::DecodedImage>(&decoded);
    if (image) {
        checkPixels(image->pixels, image->hasAlpha);
        const auto encoded = PNGCodec::encode(image->pixels, image->hasAlpha);
        FuzzRequire(std::holds_alternative<PNGCodec::Bytes>(encoded), "decoded pixels do not encode");
        const auto again = PNGCodec::decode(std::get<PNGCodec::Bytes>(encoded));
        const auto* reread = std::get_if<PNGCodec::DecodedImage>(&again);
        FuzzRequire(reread != nullptr, "encoded pixels do not decode");
        FuzzRequire(reread->pixels == image->pixels, "encoded pixels decode to other pixels");
        FuzzRequire(reread->hasAlpha == image->hasAlpha, "encoded pixels decode with another alpha");
    }
    fuzzing::checkThumbnail(bytes, image != nullptr, image != nullptr);
    return 0;
}
