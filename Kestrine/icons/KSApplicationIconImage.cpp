/*
 * Turns artwork into a finished icon image of a given format. Both public functions share one
 * path: the format and its scale select a variant, a callback supplies artwork for that variant,
 * and the image maker applies the options. They differ only in the callback, and no state is kept
 * between calls.
 */
#include "icons/KSApplicationIconImage.h"

#include "applications/KSApplication.h"
#include "graphics/TKImage.h"
#include "iconartwork/IABundleIconArtwork.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "sillwork/SWBundle.h"

namespace {

// The artwork that `artworkForVariant` gives for the format's variant, made into an icon.
template <class ArtworkForVariant>
std::shared_ptr<TKImage> iconImageForFormatOptions(int format, std::uint32_t options, ArtworkForVariant artworkForVariant) {
    // The variant is settled first because it is needed twice: to choose the artwork and to make
    // the icon from it. Without one, the callback is not run at all.
    const auto variant = IAIconVariant::forFormatScale(format, KSScaleForIconImageFormat(format));
    if (!variant) {
        return nullptr;
    }
    const std::shared_ptr<TKImage> artwork = artworkForVariant(*variant);
    return artwork ? IAIconImageMaker::iconForImageVariantOptions(*artwork, *variant, options) : nullptr;
}

} // namespace

std::shared_ptr<TKImage> KSApplicationIconImageForFormatOptions(const KSApplication& application, int format,
                                                                std::uint32_t options) {
    // Capturing by reference is sound because the callback runs before this call returns; it must
    // not be stored or queued.
    return iconImageForFormatOptions(format, options, [&application](const IAIconVariant& variant) {
        const auto bundle = application.bundle();
        return bundle ? IABundleIconArtwork::bestImageForVariantFromBundle(variant, *bundle)
                      : IAIconImageMaker::glyphArtworkForIdentifierVariant(application.bundleIdentifier(), variant);
    });
}

std::shared_ptr<TKImage> KSGlyphIconImageForIdentifierFormatOptions(std::string_view identifier, int format,
                                                                    std::uint32_t options) {
    return iconImageForFormatOptions(format, options, [identifier](const IAIconVariant& variant) {
        return IAIconImageMaker::glyphArtworkForIdentifierVariant(identifier, variant);
    });
}
