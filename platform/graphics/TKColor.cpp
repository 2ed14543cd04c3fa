/*
 * Builds, compares and composites immutable colours. The factories end in the constructors, which
 * clamp what they are given, so code reading the stored components can count on finite values in
 * 0...1. A changed colour is a new object made through the same factories, and is clamped again on
 * the way.
 */
#include "graphics/TKColor.h"

#include "graphics/GeometryHash.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

// Into 0...1; a NaN component becomes 0.
double clampComponent(double value) {
    // std::clamp would hand a NaN back unchanged, and a colour holding one would not even equal
    // itself. Infinities clamp to 0 or 1.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

// Half of one step of an 8-bit component.
constexpr double kGrayscaleTolerance = 0.5 / 255;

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

double TKColor::whiteForRedGreenBlue(double red, double green, double blue) {
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

bool TKColor::isGrayscale() const {
    // The spread between the largest and smallest component decides: 0.5 and 0.501 count as grey,
    // while 128/255 and 129/255, a whole step apart, do not.
    return std::max({_red, _green, _blue}) - std::min({_red, _green, _blue}) <= kGrayscaleTolerance;
}

std::shared_ptr<const TKColor> TKColor::colorWithAlphaComponent(double alpha) const {
    return withRedGreenBlueAlpha(_red, _green, _blue, alpha);
}

std::shared_ptr<const TKColor> TKColor::colorByCompositingOverColor(const TKColor& background) const {
    // The background counts only as far as this colour lets it through. White at alpha 0.5 over
    // opaque black gives weight 0.5, alpha 1 and components (1 * 0.5 + 0 * 0.5) / 1 = 0.5.
    const double backgroundWeight = background._alpha * (1 - _alpha);
    const double alpha = _alpha + backgroundWeight;
    // Reached only when both colours are clear; the division in mix would then be 0 / 0.
    if (alpha == 0) {
        return clearColor();
    }
    auto mix = [&](double source, double destination) {
        return (source * _alpha + destination * backgroundWeight) / alpha;
    };
    return withRedGreenBlueAlpha(mix(_red, background._red), mix(_green, background._green),
                                 mix(_blue, background._blue), alpha);
}

std::string TKColor::description() const {
    // Exact equality, stricter than isGrayscale(): a nearly grey colour prints all its components.
    if (_red == _green && _green == _blue) {
        return fmt::format("TKColor WA {} {}", _red, _alpha);
    }
    return fmt::format("TKColor RGBA {} {} {} {}", _red, _green, _blue, _alpha);
}

bool TKColor::isEqual(const Object& other) const {
    const auto* color = dynamic_cast<const TKColor*>(&other);
    return color != nullptr && *color == *this;
}

std::size_t TKColor::hash() const {
    std::size_t seed = 0;
    // These are the components operator== compares; the two must stay in step so that equal
    // colours hash alike.
    for (double component : {_red, _green, _blue, _alpha}) {
        GeometryHashCombine(seed, component);
    }
    return seed;
}
