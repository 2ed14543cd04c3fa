#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "icons/KSIconImageFormat.h"

#include <array>
#include <memory>

class KSIconArtwork;

// The image size and visible bounds of every icon image format, asked of the
// icon artwork at most once per format and kept (two tables of 17 entries,
// zero until asked). An answer narrower than one point is not kept, so it is
// asked again next time. Main thread only.
class KSIconImageFormatMetrics final : public Object {
public:
    static std::shared_ptr<KSIconImageFormatMetrics> create();

    // Starts with the shell's built-in artwork.
    KSIconImageFormatMetrics();

    const std::shared_ptr<KSIconArtwork>& artwork() const { return _artwork; }
    // Another source of artwork (which must be given); forgets every answer of the old one.
    void setArtwork(std::shared_ptr<KSIconArtwork> artwork);

    // Zero for a format outside 0 to 16.
    Size imageSizeForFormat(int format);
    Rect visibleBoundsForFormat(int format);

private:
    std::shared_ptr<KSIconArtwork> _artwork;
    std::array<Size, KSIconImageFormatCount> _imageSizes{};
    std::array<Rect, KSIconImageFormatCount> _visibleBounds{};
};
