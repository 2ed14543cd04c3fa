#pragma once

#include "graphics/TKPixelBuffer.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// JPEG files to pixels and back, through libjpeg. Decoded pixels are opaque.
// JPEG has no alpha, so encoding writes the premultiplied colour: transparent
// parts come out as if drawn over black.
class JPEGCodec {
public:
    using Bytes = std::vector<std::uint8_t>;

    static bool isJPEGData(const Bytes& data);

    // The pixels, or the reason the data was refused (not a JPEG, damaged,
    // truncated before its last scan line, a colour model other than grey or
    // colour, or larger than TKPixelBuffer allows).
    //
    // With a positive `minimumLongerSide` the decoder scales while it decodes,
    // by the smallest of 1/8, 2/8, ... 8/8 whose result still has a longer
    // side of at least that many pixels (the full size when none does), so a
    // thumbnail costs a fraction of a full decode and is never made from
    // fewer pixels than it shows.
    static std::variant<TKPixelBuffer, std::string> decode(const Bytes& data, int minimumLongerSide = 0);
    // `quality` in 0...1 (clamped), 1 the best.
    static std::variant<Bytes, std::string> encode(const TKPixelBuffer& pixels, double quality);
};
