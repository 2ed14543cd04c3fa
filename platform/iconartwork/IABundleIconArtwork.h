#pragma once

#include <memory>
#include <string_view>

class IAIconVariant;
class SWBundle;
class TKImage;

// The artwork of a bundle (an application's folder): the image "Icon.png" in
// it when there is one that decodes, else a glyph of the bundle's own
// (IAIconImageMaker::glyphArtworkForIdentifierVariant, by its bundle
// identifier, else its path). Safe from any thread.
class IABundleIconArtwork {
public:
    static constexpr std::string_view kIconFileName = "Icon";
    static constexpr std::string_view kIconFileType = "png";

    // The bundle's own image is logged and passed over when it does not decode.
    static std::shared_ptr<TKImage> bestImageForVariantFromBundle(const IAIconVariant& variant,
                                                                  const SWBundle& bundle);
};
