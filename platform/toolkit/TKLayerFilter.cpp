/*
 * Builds filter descriptions that are handed out as pointers to const and so are changed by
 * copying. The factories create a filter of one type and fill in its inputs; the with... methods
 * copy an existing filter, replace one field and return the copy. Numeric inputs can also be
 * reached by name, and numberForInput() decides which names a type accepts, for reading, replacing
 * and describing alike. Equality and hash work on the stored values, so separately built filters
 * can match.
 */
#include "toolkit/TKLayerFilter.h"

#include "graphics/TKColor.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>

namespace {

// The result depends on the order of the calls, because the shifted seed is mixed in each time.
// The same values combined in another order generally give another hash.
void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// The name starts as that of the type, and withName() can replace it later without touching the
// type.
TKLayerFilter::TKLayerFilter(TKLayerFilterType type) : _type(type), _name(nameOfType(type)) {}

std::shared_ptr<const TKLayerFilter> TKLayerFilter::gaussianBlurWithRadius(double inputRadius) {
    auto filter = std::make_shared<TKLayerFilter>(TKLayerFilterType::GaussianBlur);
    // A negative radius becomes 0, so -3 is stored as 0; withNumberForInput() applies the same
    // limit.
    filter->_inputRadius = std::max(inputRadius, 0.0);
    return filter;
}

std::shared_ptr<const TKLayerFilter> TKLayerFilter::colorMatrix(const TKColorMatrix& matrix) {
    auto filter = std::make_shared<TKLayerFilter>(TKLayerFilterType::ColorMatrix);
    filter->_inputColorMatrix = matrix;
    return filter;
}

std::shared_ptr<const TKLayerFilter> TKLayerFilter::colorSaturateWithAmount(double inputAmount) {
    auto filter = std::make_shared<TKLayerFilter>(TKLayerFilterType::ColorSaturate);
    // Stored as given, with no limit at either end, unlike the blur radius.
    filter->_inputAmount = inputAmount;
    return filter;
}

std::shared_ptr<const TKLayerFilter> TKLayerFilter::colorMonochrome(std::shared_ptr<const TKColor> inputColor,
                                                                    double inputAmount, double inputBias) {
    auto filter = std::make_shared<TKLayerFilter>(TKLayerFilterType::ColorMonochrome);
    // A null colour is replaced by an opaque default white level, so a filter fresh from this
    // factory has a colour whenever TKColor supplies one.
    filter->_inputColor =
        inputColor ? std::move(inputColor) : TKColor::withWhiteAlpha(kDefaultMonochromeWhite, 1);
    filter->_inputAmount = inputAmount;
    filter->_inputBias = inputBias;
    return filter;
}

std::shared_ptr<const TKLayerFilter> TKLayerFilter::multiplyColor(std::shared_ptr<const TKColor> inputColor) {
    auto filter = std::make_shared<TKLayerFilter>(TKLayerFilterType::MultiplyColor);
    filter->_inputColor = inputColor ? std::move(inputColor) : TKColor::whiteColor();
    return filter;
}

// Works on a filter of whatever type and stores the colour as given. Null is not replaced by a
// default here as it is in the factories; it leaves the copy without a colour, which description()
// and hash() then skip.
std::shared_ptr<const TKLayerFilter> TKLayerFilter::withInputColor(std::shared_ptr<const TKColor> inputColor) const {
    auto filter = std::make_shared<TKLayerFilter>(*this);
    filter->_inputColor = std::move(inputColor);
    return filter;
}

// Only the label changes: the accepted inputs still follow _type. The name counts in operator==,
// so a renamed copy differs from its source unless the name is the same.
std::shared_ptr<const TKLayerFilter> TKLayerFilter::withName(std::string name) const {
    auto filter = std::make_shared<TKLayerFilter>(*this);
    filter->_name = std::move(name);
    return filter;
}

// Passing nullopt removes bounds set earlier.
std::shared_ptr<const TKLayerFilter> TKLayerFilter::withInputBounds(std::optional<Rect> bounds) const {
    auto filter = std::make_shared<TKLayerFilter>(*this);
    filter->_inputBounds = bounds;
    return filter;
}

// The quality takes part in equality and hash but does not appear in description(), so two unequal
// filters can print the same text.
std::shared_ptr<const TKLayerFilter> TKLayerFilter::withInputQuality(std::string quality) const {
    auto filter = std::make_shared<TKLayerFilter>(*this);
    filter->_inputQuality = std::move(quality);
    return filter;
}

std::string TKLayerFilter::nameOfType(TKLayerFilterType type) {
    switch (type) {
    case TKLayerFilterType::GaussianBlur:
        return "gaussianBlur";
    case TKLayerFilterType::ColorMatrix:
        return "colorMatrix";
    case TKLayerFilterType::ColorSaturate:
        return "colorSaturate";
    case TKLayerFilterType::ColorMonochrome:
        return "colorMonochrome";
    case TKLayerFilterType::MultiplyColor:
        return "multiplyColor";
    }
    // Reached only for a value outside the enumerators above. With no default label in the switch,
    // a compiler can warn when a new type is not handled.
    return "unknown";
}

// Every filter object has all the numeric fields, but only those its type uses are reported.
// Asking a gaussian blur for kInputAmount gives nullopt, even though _inputAmount exists. A new
// numeric input has to be added here before withNumberForInput() or description() will see it.
std::optional<double> TKLayerFilter::numberForInput(const std::string& input) const {
    switch (_type) {
    case TKLayerFilterType::GaussianBlur:
        if (input == kInputRadius) {
            return _inputRadius;
        }
        break;
    case TKLayerFilterType::ColorSaturate:
        if (input == kInputAmount) {
            return _inputAmount;
        }
        break;
    case TKLayerFilterType::ColorMonochrome:
        if (input == kInputAmount) {
            return _inputAmount;
        }
        if (input == kInputBias) {
            return _inputBias;
        }
        break;
    case TKLayerFilterType::ColorMatrix:
    case TKLayerFilterType::MultiplyColor:
        break;
    }
    return std::nullopt;
}

std::shared_ptr<const TKLayerFilter> TKLayerFilter::withNumberForInput(double value,
                                                                       const std::string& input) const {
    // Tests whether the optional is empty, not whether the number is zero, so an input that is
    // currently 0 can still be replaced. A name the type does not accept gives a null pointer,
    // which callers must check for.
    if (!numberForInput(input)) {
        return nullptr;
    }
    auto filter = std::make_shared<TKLayerFilter>(*this);
    if (input == kInputRadius) {
        filter->_inputRadius = std::max(value, 0.0);
    } else if (input == kInputAmount) {
        filter->_inputAmount = value;
    } else {
        // Only kInputBias can get here, since numberForInput() accepts no name besides the three
        // constants. A fourth input would need its own branch, or its value would land in the
        // bias.
        filter->_inputBias = value;
    }
    return filter;
}

std::string TKLayerFilter::description() const {
    std::string text = fmt::format("<{}: {}", className(), _name);
    // Tries all three names and lets numberForInput() pick: a monochrome filter lists its amount
    // and then its bias, a colour matrix lists no number.
    for (const char* input : {kInputRadius, kInputAmount, kInputBias}) {
        if (std::optional<double> value = numberForInput(input)) {
            text += fmt::format("; {} = {}", input, *value);
        }
    }
    if (_inputColor) {
        text += "; inputColor = " + _inputColor->description();
    }
    if (_inputBounds) {
        text += "; inputBounds = " + _inputBounds->description();
    }
    return text + ">";
}

// Compares fields the type does not use as well, and compares the numbers exactly, with no
// tolerance: amounts of 0.5 and 0.5001 make two different filters.
bool operator==(const TKLayerFilter& a, const TKLayerFilter& b) {
    return a._type == b._type && a._name == b._name && a._inputRadius == b._inputRadius &&
           a._inputAmount == b._inputAmount && a._inputBias == b._inputBias &&
           ObjectsEqual(a._inputColor, b._inputColor) && a._inputColorMatrix == b._inputColorMatrix &&
           a._inputBounds == b._inputBounds && a._inputQuality == b._inputQuality;
}

bool TKLayerFilter::isEqual(const Object& other) const {
    // The cast gives null for an object of another class, which then counts as unequal.
    const auto* filter = dynamic_cast<const TKLayerFilter*>(&other);
    return filter && *this == *filter;
}

// Covers the same fields as operator==. Keep the two in step: a field hashed here but not compared
// there could give equal filters different hashes, which breaks lookup in hashed containers.
std::size_t TKLayerFilter::hash() const {
    std::size_t seed = std::hash<int>{}(static_cast<int>(_type));
    hashCombine(seed, std::hash<std::string>{}(_name));
    for (double value : {_inputRadius, _inputAmount, _inputBias}) {
        hashCombine(seed, std::hash<double>{}(value));
    }
    for (double value : _inputColorMatrix.m) {
        hashCombine(seed, std::hash<double>{}(value));
    }
    // A missing colour or missing bounds add nothing to the seed. That is enough, because a hash
    // may collide and operator== still tells such filters apart.
    if (_inputColor) {
        hashCombine(seed, _inputColor->hash());
    }
    if (_inputBounds) {
        for (double value : {_inputBounds->origin.x, _inputBounds->origin.y, _inputBounds->size.width,
                             _inputBounds->size.height}) {
            hashCombine(seed, std::hash<double>{}(value));
        }
    }
    hashCombine(seed, std::hash<std::string>{}(_inputQuality));
    return seed;
}
