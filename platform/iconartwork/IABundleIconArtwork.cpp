/*
 * Looks for the bundle's own image first and otherwise draws a glyph, so a missing file and one
 * that does not decode end the same way, except that the second is logged.
 */
#include "iconartwork/IABundleIconArtwork.h"

#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "iconartwork/IALog.h"
#include "sillwork/SWBundle.h"

std::shared_ptr<TKImage> IABundleIconArtwork::bestImageForVariantFromBundle(const IAIconVariant& variant,
                                                                            const SWBundle& bundle) {
    if (const auto path = bundle.pathForResourceOfType(kIconFileName, kIconFileType)) {
        // The image is returned as decoded, not fitted to the variant, which matters to the glyph
        // alone.
        if (auto image = TKImage::imageWithContentsOfFile(*path, StoredFileKind::IconImage)) {
            return image;
        }
        IALogArtwork().error("The icon image %@ does not decode; drawing a glyph instead", *path);
    }
    return IAIconImageMaker::glyphArtworkForIdentifierVariant(
        bundle.bundleIdentifier().value_or(bundle.bundlePath()), variant);
}
