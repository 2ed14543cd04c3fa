#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>

// An immutable colour: red, green, blue and alpha components in 0...1 (values
// outside are clamped). Colours compare by their components. Held as
// std::shared_ptr<const TKColor>; a view without a colour has nullptr.
class TKColor final : public Object {
public:
    TKColor(double red, double green, double blue, double alpha);
    // A grey: red, green and blue all `white`.
    TKColor(double white, double alpha);

    static std::shared_ptr<const TKColor> withRedGreenBlueAlpha(double red, double green, double blue,
                                                                double alpha);
    static std::shared_ptr<const TKColor> withWhiteAlpha(double white, double alpha);
    static std::shared_ptr<const TKColor> clearColor();
    static std::shared_ptr<const TKColor> blackColor();
    static std::shared_ptr<const TKColor> whiteColor();

    double red() const { return _red; }
    double green() const { return _green; }
    double blue() const { return _blue; }
    double alpha() const { return _alpha; }

    // The same colour with another alpha.
    std::shared_ptr<const TKColor> colorWithAlphaComponent(double alpha) const;

    // "TKColor RGBA 1 0.5 0 1".
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    friend bool operator==(const TKColor& a, const TKColor& b) {
        return a._red == b._red && a._green == b._green && a._blue == b._blue && a._alpha == b._alpha;
    }

private:
    double _red;
    double _green;
    double _blue;
    double _alpha;
};
