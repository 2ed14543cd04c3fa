#pragma once

#include "graphics/Geometry.h"

#include <memory>

class TKImage;

// The source of icon artwork: for each icon image format (0 to 16) and the
// scale it is drawn at, the size of its images, the visible part of them, and
// the generic icon shown when an icon has no image of its own.
class KSIconArtwork {
public:
    virtual ~KSIconArtwork() = default;

    virtual Size imageSizeForFormatScale(int format, double scale) const = 0;
    virtual Rect visibleImageBoundsForFormatScale(int format, double scale) const = 0;
    // nullptr when there is no generic icon for the format.
    virtual std::shared_ptr<TKImage> defaultIconForFormatScale(int format, double scale) const = 0;
};
