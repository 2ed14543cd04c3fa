#include "icons/KSApplicationIconImage.h"

#include "applications/KSApplication.h"
#include "graphics/TKImage.h"
#include "iconartwork/IABundleIconArtwork.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "sillwork/SWBundle.h"

std::shared_ptr<TKImage> KSApplicationIconImageForFormatOptions(const KSApplication& application, int format,
                                                                std::uint32_t options) {
    const auto variant = IAIconVariant::forFormatScale(format, KSScaleForIconImageFormat(format));
    if (!variant) {
        return nullptr;
    }
    const auto bundle = application.bundle();
    const auto artwork =
        bundle ? IABundleIconArtwork::bestImageForVariantFromBundle(*variant, *bundle)
               : IAIconImageMaker::glyphArtworkForIdentifierVariant(application.bundleIdentifier(), *variant);
    return artwork ? IAIconImageMaker::iconForImageVariantOptions(*artwork, *variant, options) : nullptr;
}
