#pragma once

// What every image decoder's data must keep as icons and wallpaper previews
// read it: a thumbnail is made of data that decodes in full, and of other
// data only when it decodes at the reduced size the thumbnail is made from;
// it is never larger than asked.

#include "graphics/TKImage.h"
#include "harness/FuzzInput.h"

#include <algorithm>

namespace fuzzing {

constexpr int kThumbnailSide = 64;

inline void checkThumbnail(const TKImage::Bytes& bytes, bool decodesInFull, bool decodesReduced) {
    const auto thumbnail = TKImage::thumbnailWithDataMaxPixelSize(bytes, kThumbnailSide);
    FuzzRequire(thumbnail != nullptr || !decodesInFull, "data that decodes gives no thumbnail");
    FuzzRequire(thumbnail == nullptr || decodesReduced, "a thumbnail is made of data that does not decode");
    if (thumbnail) {
        FuzzRequire(std::max(thumbnail->pixelWidth(), thumbnail->pixelHeight()) <= kThumbnailSide,
                    "a thumbnail is larger than asked");
    }
}

} // namespace fuzzing
