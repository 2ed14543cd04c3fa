/*
 * Makes, compares and prints immutable colours. Components are clamped once, in the four-component
 * constructor, and the grey constructor, the factories and the derived colours all end up there,
 * so readers can rely on the range. Equality and hash draw on the same four components.
 */
#include "toolkit/TKColor.h"

#include "graphics/GeometryHash.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

// Into 0...1; a NaN component becomes 0.
double clampComponent(double value) {
    // NaN is tested first because its comparisons are all false, so std::clamp would hand it back,
    // and a colour holding it would not equal itself.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

TKColor::TKColor(double red, double green, double blue, double alpha)
    : _red(clampComponent(red)), _green(clampComponent(green)), _blue(clampComponent(blue)),
      _alpha(clampComponent(alpha)) {}

TKColor::TKColor(double white, double alpha) : TKColor(white, white, white, alpha) {}

std::shared_ptr<const TKColor> TKColor::withRedGreenBlueAlpha(double red, double green, double blue,
                                                              double alpha) {
    return std::make_shared<const TKColor>(red, green, blue, alpha);
}

std::shared_ptr<const TKColor> TKColor::withWhiteAlpha(double white, double alpha) {
    return std::make_shared<const TKColor>(white, alpha);
}

std::shared_ptr<const TKColor> TKColor::clearColor() {
    return withWhiteAlpha(0, 0);
}

std::shared_ptr<const TKColor> TKColor::blackColor() {
    return withWhiteAlpha(0, 1);
}

std::shared_ptr<const TKColor> TKColor::whiteColor() {
    return withWhiteAlpha(1, 1);
}

std::shared_ptr<const TKColor> TKColor::colorWithAlphaComponent(double alpha) const {
    // The new alpha replaces the old one and is not multiplied with it: 0.5 applied to a colour at
    // 0.5 gives 0.5.
    return withRedGreenBlueAlpha(_red, _green, _blue, alpha);
}

std::string TKColor::description() const {
    return fmt::format("TKColor RGBA {} {} {} {}", _red, _green, _blue, _alpha);
}

bool TKColor::isEqual(const Object& other) const {
    // An object of another class yields nullptr here, and so compares as unequal.
    const auto* color = dynamic_cast<const TKColor*>(&other);
    return color != nullptr && *color == *this;
}

std::size_t TKColor::hash() const {
    std::size_t seed = 0;
    for (double component : {_red, _green, _blue, _alpha}) {
        GeometryHashCombine(seed, component);
    }
    return seed;
}
