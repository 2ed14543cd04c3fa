#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class KSApplication;
class TKImage;

// The application's artwork made into an icon of the image format at the
// format's scale: the bundle's best image (a glyph of the application's own
// when it has no bundle or no image), with the artwork library's options (0
// masked, IAIconOptionUnmaskedSquare the square without the mask). None for
// a format outside 0 to 16. Safe from any thread.
std::shared_ptr<TKImage> KSApplicationIconImageForFormatOptions(const KSApplication& application, int format,
                                                                std::uint32_t options);

// Artwork with no image of its own made into an icon of the image format: the
// glyph of the identifier, in its colour, with the same options. None for a
// format outside 0 to 16. Safe from any thread.
std::shared_ptr<TKImage> KSGlyphIconImageForIdentifierFormatOptions(std::string_view identifier, int format,
                                                                    std::uint32_t options);
