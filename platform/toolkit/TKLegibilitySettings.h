#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TKColor;

// How text and glyphs drawn over a background stay legible: the legibility
// style of the background they sit on (0 the default, 1 a dark background
// under light content, 2 a light one under dark content) and the colour of
// the content. Immutable; settings compare by value, and only with settings
// of the same class. Subclasses add what their own screens need.
class TKLegibilitySettings : public Object {
public:
    TKLegibilitySettings(std::int64_t style, std::shared_ptr<const TKColor> contentColor);

    std::int64_t style() const { return _style; }
    // nullptr when the style's own colour applies.
    const std::shared_ptr<const TKColor>& contentColor() const { return _contentColor; }
    // The colour the content is drawn in: its own when it has one, else the
    // style's, black over a light background (style 2) and white over a dark
    // one (style 1); none for the default style, whose content keeps its colour.
    std::shared_ptr<const TKColor> primaryColor() const;
    // The colour of content that stands back from it (chevrons, hints): the
    // primary colour at kSecondaryAlpha of its alpha; none without one.
    static constexpr double kSecondaryAlpha = 0.5;
    std::shared_ptr<const TKColor> secondaryColor() const;
    // The colour of the shadow that sets the content off its background:
    // white behind dark content (style 2), black behind any other.
    std::shared_ptr<const TKColor> shadowColor() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<TKLegibilitySettings: 0x...; style = 1; contentColor = TKColor WA 1 1>"
    std::string description() const override;

private:
    std::int64_t _style;
    std::shared_ptr<const TKColor> _contentColor;
};
