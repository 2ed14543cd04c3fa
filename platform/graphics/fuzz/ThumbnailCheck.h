#pragma once

// What every image decoder's data must keep as icons and wallpaper previews
// read it: a thumbnail is made exactly when the data decodes, and never
// larger than asked.

#include "graphics/TKImage.h"
#include "harness/FuzzInput.h"

#include <algorithm>

namespace fuzzing {

inline void checkThumbnail(const TKImage::Bytes& bytes, bool decodes) {
    constexpr int kThumbnailSide = 64;
    const auto thumbnail = TKImage::thumbnailWithDataMaxPixelSize(bytes, kThumbnailSide);
    FuzzRequire((thumbnail != nullptr) == decodes, "a thumbnail is made exactly when the data decodes");
    if (thumbnail) {
        FuzzRequire(std::max(thumbnail->pixelWidth(), thumbnail->pixelHeight()) <= kThumbnailSide,
                    "a thumbnail is larger than asked");
    }
}

} // namespace fuzzing
