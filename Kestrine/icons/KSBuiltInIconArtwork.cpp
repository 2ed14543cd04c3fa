/*
 * Looks up the library's variant for the format and scale on each call and reads the size, the
 * visible bounds or the default icon from it; without a variant the answer is a
 * default-constructed size or rectangle, or a null image.
 */
#include "icons/KSBuiltInIconArtwork.h"

#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"

Size KSBuiltInIconArtwork::imageSizeForFormatScale(int format, double scale) const {
    const auto variant = IAIconVariant::forFormatScale(format, scale);
    return variant ? variant->imageSize() : Size();
}

Rect KSBuiltInIconArtwork::visibleImageBoundsForFormatScale(int format, double scale) const {
    const auto variant = IAIconVariant::forFormatScale(format, scale);
    return variant ? variant->visibleBounds() : Rect();
}

std::shared_ptr<TKImage> KSBuiltInIconArtwork::defaultIconForFormatScale(int format, double scale) const {
    const auto variant = IAIconVariant::forFormatScale(format, scale);
    return variant ? IAIconImageMaker::defaultIconForVariant(*variant) : nullptr;
}
