#pragma once

#include "graphics/Geometry.h"

#include <memory>
#include <optional>

class TKImage;

// One size variant of icon artwork: an icon image format (0 to 16) drawn at a
// whole scale of 1, 2 or 3 pixels per point. Every variant's image is a
// square whose visible part, a rounded square, sits inside a transparent
// margin; the metrics are in points and do not depend on the scale.
class IAIconVariant {
public:
    static constexpr int kFormatCount = 17;
    static constexpr double kMarginWidth = 2;

    // The variant of `format` at `scale`, the scale rounded to the nearest of
    // 1, 2 and 3; nothing for a format outside 0 to 16 or a scale that is not
    // a positive, finite number.
    static std::optional<IAIconVariant> forFormatScale(int format, double scale);

    int format() const { return _format; }
    double scale() const { return _scale; }

    Size imageSize() const;
    // The visible rounded square, in the image's own coordinates.
    Rect visibleBounds() const;
    // The pixels of artwork that fill the visible square at the variant's
    // scale without being scaled: the size artwork is best drawn at.
    Size expectedInputPixelSize() const;
    double cornerRadius() const;
    // The visible rounded square as an opaque shape on a transparent image of
    // imageSize, at the variant's scale.
    std::shared_ptr<TKImage> mask() const;

    friend bool operator==(const IAIconVariant&, const IAIconVariant&) = default;

private:
    IAIconVariant(int format, double scale) : _format(format), _scale(scale) {}

    double visibleSide() const;

    int _format;
    double _scale;
};
