#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class IAIconVariant;
class TKImage;

// Option bits of iconForImageVariantOptions. With none, the icon is masked:
// the artwork fills the visible rounded square of the variant's image and
// the margin stays transparent.
inline constexpr std::uint32_t IAIconOptionUnmaskedSquare = 32; // the whole visible square, corners and all

// Icons drawn from artwork: from an artwork image, the generic icon shown
// where an icon has nothing of its own, and a glyph for artwork that has no
// image. Each answer is a new image at the variant's scale, nullptr when no
// drawing context could be made. Safe from any thread: nothing here lays out
// text.
class IAIconImageMaker {
public:
    // The artwork scaled to fill (keeping its aspect, centred, cut at the
    // edges): masked into an image of the variant's image size, or unmasked
    // as an image of the visible square's size.
    static std::shared_ptr<TKImage>
    iconForImageVariantOptions(const TKImage& artwork, const IAIconVariant& variant, std::uint32_t options);
    // A light grey rounded square filling the visible part.
    static std::shared_ptr<TKImage> defaultIconForVariant(const IAIconVariant& variant);
    // Square artwork of the visible square's size for something without an
    // image of its own: a gradient in a colour of the identifier's own and a
    // white symbol picked by it, the same on every run.
    static std::shared_ptr<TKImage> glyphArtworkForIdentifierVariant(std::string_view identifier,
                                                                     const IAIconVariant& variant);
};
