// Reads any bytes as a JPEG file, as photos chosen for wallpapers and launch
// images are read, in full and scaled while decoding. What decodes is
// opaque, decodes scaled as well (never smaller than asked unless the full
// size is), encodes again and decodes back at its size; a thumbnail is made
// of data that decodes in full, or at the thumbnail's reduced size, and is
// never larger than asked.

#include "ThumbnailCheck.h"

#include "graphics/JPEGCodec.h"
#include "harness/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <variant>

namespace {

constexpr int kScaledSide = 40;

int longerSide(const TKPixelBuffer& pixels) {
    return std::max(pixels.width(), pixels.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input;
    const JPEGCodec::Bytes bytes(data, data + size);
    const auto decoded = JPEGCodec::decode(bytes);
    const auto* pixels = std::get_if<TKPixelBuffer>(&decoded);
    if (pixels) {
        for (std::size_t index = 3; index < pixels->byteCount(); index += TKPixelBuffer::kBytesPerPixel) {
            FuzzRequire(pixels->data()[index] == 255, "a decoded JPEG pixel is not opaque");
        }
        const auto scaled = JPEGCodec::decode(bytes, kScaledSide);
        const auto* smaller = std::get_if<TKPixelBuffer>(&scaled);
        FuzzRequire(smaller != nullptr, "data that decodes in full does not decode scaled");
        FuzzRequire(longerSide(*smaller) <= longerSide(*pixels), "a scaled decode is larger than the full one");
        FuzzRequire(longerSide(*smaller) >= std::min(kScaledSide, longerSide(*pixels)),
                    "a scaled decode is smaller than asked");
        const auto encoded = JPEGCodec::encode(*pixels, 0.9);
        FuzzRequire(std::holds_alternative<JPEGCodec::Bytes>(encoded), "decoded pixels do not encode");
        const auto again = JPEGCodec::decode(std::get<JPEGCodec::Bytes>(encoded));
        const auto* reread = std::get_if<TKPixelBuffer>(&again);
        FuzzRequire(reread != nullptr, "encoded pixels do not decode");
        FuzzRequire(reread->width() == pixels->width() && reread->height() == pixels->height(),
                    "encoded pixels decode at another size");
    }
    // A file too large to decode in full may still give a thumbnail, decoded at a fraction of its size.
    const auto reduced = JPEGCodec::decode(bytes, fuzzing::kThumbnailSide);
    fuzzing::checkThumbnail(bytes, pixels != nullptr, std::holds_alternative<TKPixelBuffer>(reduced));
    return 0;
}
