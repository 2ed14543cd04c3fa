/*
 * Derives the text and shadow colours from a style number and an optional content colour. The
 * secondary colour builds on the primary one, while the shadow depends on the style alone.
 */
#include "toolkit/TKLegibilitySettings.h"

#include "graphics/TKColor.h"

#include <fmt/format.h>
#include <functional>
#include <typeinfo>
#include <utility>

TKLegibilitySettings::TKLegibilitySettings(std::int64_t style, std::shared_ptr<const TKColor> contentColor)
    : _style(style), _contentColor(std::move(contentColor)) {}

std::shared_ptr<const TKColor> TKLegibilitySettings::primaryColor() const {
    // A content colour overrides the style; without one, styles other than 1 and 2 have no primary
    // colour, and so no secondary.
    if (_contentColor) return _contentColor;
    if (_style == 2) return TKColor::blackColor();
    return _style == 1 ? TKColor::whiteColor() : nullptr;
}

std::shared_ptr<const TKColor> TKLegibilitySettings::secondaryColor() const {
    const std::shared_ptr<const TKColor> primary = primaryColor();
    // Multiplies the alpha instead of replacing it, so a translucent primary keeps its
    // translucency.
    return primary ? primary->colorWithAlphaComponent(primary->alpha() * kSecondaryAlpha) : nullptr;
}

std::shared_ptr<const TKColor> TKLegibilitySettings::shadowColor() const {
    return _style == 2 ? TKColor::whiteColor() : TKColor::blackColor();
}

bool TKLegibilitySettings::isEqual(const Object& other) const {
    const auto* settings = dynamic_cast<const TKLegibilitySettings*>(&other);
    // The exact type check keeps equality symmetric if a subclass is compared.
    return settings && typeid(*settings) == typeid(*this) && settings->_style == _style &&
           ObjectsEqual(settings->_contentColor.get(), _contentColor.get());
}

std::size_t TKLegibilitySettings::hash() const {
    // Settings that differ only in colour share a hash, which is allowed; equal ones must match,
    // and do.
    return std::hash<std::int64_t>()(_style);
}

std::string TKLegibilitySettings::description() const {
    return fmt::format("<{}: {}; style = {}; contentColor = {}>", className(), static_cast<const void*>(this),
                       _style, _contentColor ? _contentColor->description() : "(null)");
}
