#pragma once

#include "icons/KSIconArtwork.h"

// The icon artwork of the platform's artwork library (IAIconVariant,
// IAIconImageMaker): every format's image is its visible rounded square in a
// transparent margin; the generic icon is a plain grey one.
class KSBuiltInIconArtwork final : public KSIconArtwork {
public:
    Size imageSizeForFormatScale(int format, double scale) const override;
    Rect visibleImageBoundsForFormatScale(int format, double scale) const override;
    std::shared_ptr<TKImage> defaultIconForFormatScale(int format, double scale) const override;
};
