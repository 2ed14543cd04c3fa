#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>

// An immutable colour: red, green, blue and alpha components in 0...1 (values
// outside are clamped, NaN becomes 0), not premultiplied. A grey made from a
// white level has that level as each of its red, green and blue components.
// Colours compare by their components. Held as std::shared_ptr<const TKColor>;
// a view without a colour has nullptr.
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

    // The grey level of a colour: 0.299 red + 0.587 green + 0.114 blue, the
    // weights of the eye's brightness. Grey contexts and grey images use it.
    static double whiteForRedGreenBlue(double red, double green, double blue);

    double red() const { return _red; }
    double green() const { return _green; }
    double blue() const { return _blue; }
    double alpha() const { return _alpha; }
    // The grey level (exactly the component for a grey).
    double white() const { return whiteForRedGreenBlue(_red, _green, _blue); }

    // True when red, green and blue agree to within half an 8-bit step, so a
    // grey read back from 8-bit pixels still counts.
    bool isGrayscale() const;

    // The same colour with another alpha.
    std::shared_ptr<const TKColor> colorWithAlphaComponent(double alpha) const;
    // This colour drawn over `background` with the normal blend (source over):
    // alpha = a + b (1 - a), and the colour is the alpha-weighted mix. Clear
    // over clear is clear.
    std::shared_ptr<const TKColor> colorByCompositingOverColor(const TKColor& background) const;

    // "TKColor RGBA 1 0.5 0 1"; one whose three components are equal is
    // "TKColor WA 0.5 1".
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
