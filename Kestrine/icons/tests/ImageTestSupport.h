#pragma once

#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

// The pixel of the image that covers most: where a soft label or shadow
// shows its colour at full strength.
inline TKPixel mostOpaquePixel(const TKImage& image) {
    const auto& pixels = *image.pixelBuffer();
    TKPixel strongest;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const TKPixel pixel = pixels.pixelAt(x, y);
            if (pixel.alpha > strongest.alpha) strongest = pixel;
        }
    }
    return strongest;
}
