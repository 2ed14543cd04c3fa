#pragma once

#include "icons/KSIconArtwork.h"

// The shell's own icon artwork. Every format's image is its visible square
// with a transparent margin of kMarginWidth points around it; the generic
// icon is a plain grey rounded square filling the visible part.
class KSBuiltInIconArtwork final : public KSIconArtwork {
public:
    static constexpr double kMarginWidth = 2;

    Size imageSizeForFormatScale(int format, double scale) const override;
    Rect visibleImageBoundsForFormatScale(int format, double scale) const override;
    std::shared_ptr<TKImage> defaultIconForFormatScale(int format, double scale) const override;
};
