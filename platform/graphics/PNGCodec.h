#pragma once

#include "graphics/TKPixelBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// PNG files to pixels and back: read through libpng, written with libdeflate.
// Any PNG libpng reads (grey, palette, 16-bit, with or without alpha or a
// transparent colour) decodes to the premultiplied pixels of TKPixelBuffer;
// encoding writes 8-bit RGB, or RGBA for pixels with alpha. A pixel buffer
// survives a round trip exactly.
class PNGCodec {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct DecodedImage {
        TKPixelBuffer pixels;
        // False when the file has no alpha channel and no transparent colour.
        bool hasAlpha;
    };

    static bool isPNGData(const Bytes& data);

    // The pixels, or the reason the data was refused (not a PNG, damaged,
    // truncated, or larger than TKPixelBuffer allows).
    static std::variant<DecodedImage, std::string> decode(const Bytes& data);
    // Whether every pixel is opaque, so that the picture loses nothing
    // written without alpha.
    static bool isOpaque(const TKPixelBuffer& pixels);
    // Without alpha the alpha bytes are ignored (taken as opaque).
    static std::variant<Bytes, std::string> encode(const TKPixelBuffer& pixels, bool hasAlpha);
};
