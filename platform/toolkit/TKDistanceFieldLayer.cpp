/*
 * Holds the drawing properties of a distance field layer and rasterises the field into a
 * premultiplied image. The setters ignore equal values and report real changes through
 * _didChangeProperty(); colour, offset and sharpness first pass through a helper that may animate
 * them. The rasteriser samples the field at each output pixel, divides by the local slope to get a
 * distance in output pixels, and turns that into coverage of the foreground colour.
 */
#include "toolkit/TKDistanceFieldLayer.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKPropertyAnimating.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

void TKDistanceFieldLayer::setRenderMode(std::string mode) {
    if (mode != _renderMode) {
        _renderMode = std::move(mode);
        _didChangeProperty();
    }
}

void TKDistanceFieldLayer::setInvertsShape(bool inverts) {
    if (inverts != _invertsShape) {
        _invertsShape = inverts;
        _didChangeProperty();
    }
}

void TKDistanceFieldLayer::setForegroundColor(std::shared_ptr<const TKColor> color) {
    // Distinct objects holding equal colours count as no change, so they cause neither a redraw
    // nor an animation.
    if (color == _foregroundColor || (color && _foregroundColor && color->isEqual(*_foregroundColor))) {
        return;
    }
    _changeAnimatableProperty("foregroundColor", [&] { _foregroundColor = std::move(color); });
}

void TKDistanceFieldLayer::setOffset(double offset) {
    if (offset != _offset) {
        _changeAnimatableProperty("offset", [&] { _offset = offset; });
    }
}

void TKDistanceFieldLayer::setSharpness(double sharpness) {
    if (sharpness != _sharpness) {
        _changeAnimatableProperty("sharpness", [&] { _sharpness = sharpness; });
    }
}

void TKDistanceFieldLayer::_changeAnimatableProperty(const char* keyPath,
                                                     const std::function<void()>& change) {
    // The change and its notice form one step, so both paths perform them together and in this
    // order. The change refers to the setter's own argument, so it must run before the setter
    // returns.
    const auto changeAndTell = [&] {
        change();
        _didChangeProperty();
    };
    if (_isViewBacked() && TKAnimatesLayerChangeOfView(*this, keyPath)) {
        TKPerformLayerChangeOfView(*this, keyPath, changeAndTell);
    } else {
        changeAndTell();
    }
}

void TKDistanceFieldLayer::setLineWidth(double width) {
    if (width != _lineWidth) {
        _lineWidth = width;
        _didChangeProperty();
    }
}

std::shared_ptr<TKLayer> TKDistanceFieldLayer::_newLayerWithModelValues() const {
    auto layer = std::make_shared<TKDistanceFieldLayer>();
    // The base class's values come first, then the ones added here. A new property needs its own
    // line below, or the new layer would show the default instead.
    layer->_copyModelValuesFrom(*this);
    layer->_renderMode = _renderMode;
    layer->_invertsShape = _invertsShape;
    layer->_foregroundColor = _foregroundColor;
    layer->_offset = _offset;
    layer->_sharpness = _sharpness;
    layer->_lineWidth = _lineWidth;
    return layer;
}

namespace {

// The field's value under a point of its upright pixels, read between the
// four nearest pixel centres; points beyond the edge read the edge.
double fieldValueAt(const TKPixelBuffer& field, double x, double y) {
    const auto valueOf = [&](int column, int row) {
        const TKPixel pixel =
            field.pixelAt(std::clamp(column, 0, field.width() - 1), std::clamp(row, 0, field.height() - 1));
        return TKColor::whiteForRedGreenBlue(pixel.red, pixel.green, pixel.blue) / 255;
    };
    // Pixel centres lie at half coordinates, hence the shift. At x = 2.75, left is 2 and across is
    // 0.25, so column 2 (centre 2.5) weighs 0.75 and column 3 weighs 0.25.
    const double left = std::floor(x - 0.5);
    const double top = std::floor(y - 0.5);
    const double across = x - 0.5 - left;
    const double down = y - 0.5 - top;
    const int column = static_cast<int>(left);
    const int row = static_cast<int>(top);
    const double upper = valueOf(column, row) * (1 - across) + valueOf(column + 1, row) * across;
    const double lower = valueOf(column, row + 1) * (1 - across) + valueOf(column + 1, row + 1) * across;
    return upper * (1 - down) + lower * down;
}

} // namespace

std::shared_ptr<TKImage>
TKDistanceFieldLayer::_shapeImageOfFieldSourcePixelSize(const TKImage& field, const Rect& source, int width,
                                                        int height, double pixelsPerPoint) const {
    KS_PARAMETER_ASSERT(width > 0 && height > 0);
    // The source rect is given in the image as shown, so sampling needs pixels that are already
    // turned upright.
    const std::shared_ptr<const TKPixelBuffer> values = field.uprightPixelBuffer();
    auto shape = std::make_shared<TKPixelBuffer>(width, height);
    const TKColor color = _foregroundColor ? *_foregroundColor : TKColor(0, 1);
    // An offset of 0.1 puts the edge at 0.4, so values from 0.4 to 0.5 move inside and the shape
    // grows.
    const double edge = 0.5 - _offset;
    const double softness = 1 - std::clamp(_sharpness, 0.0, 1.0);
    const bool strokes = _renderMode == kRenderModeStroke;
    // Field pixels per output pixel, across and down.
    const double stepX = source.width() * field.scale() / width;
    // For example, 20 points at field scale 2 drawn on 80 pixels give a step of 0.5 field pixels.
    const double stepY = source.height() * field.scale() / height;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The added half samples at the centre of the output pixel. With a step of 0.5, column
            // 0 reads 0.25 field pixels past the source's edge.
            const double x = (source.minX() * field.scale()) + (column + 0.5) * stepX;
            const double y = (source.minY() * field.scale()) + (row + 0.5) * stepY;
            const double value = fieldValueAt(*values, x, y);
            // The field's change per output pixel, which turns its values into distances.
            const double slope = std::max(
                std::hypot((fieldValueAt(*values, x + stepX, y) - fieldValueAt(*values, x - stepX, y)) / 2,
                           (fieldValueAt(*values, x, y + stepY) - fieldValueAt(*values, x, y - stepY)) / 2),
                1e-6);
            // Signed distance from the edge in output pixels, positive inside.
            double distance = (value - edge) / slope;
            // Half the line's width less the distance from the edge. At 4 points and 2 pixels per
            // point the half is 4, so a pixel 1 away gets 3 (inside the line) and one 6 away gets
            // -2.
            if (strokes) {
                distance = _lineWidth * pixelsPerPoint / 2 - std::abs(distance);
            }
            // Comes after the stroke step, so inverting a stroke paints everything except the
            // line.
            if (_invertsShape) {
                distance = -distance;
            }
            // The ramp's width in output pixels, never under one, so the edge stays antialiased.
            // With slope 0.05, sharpness 0 gives 20 pixels and sharpness 1 gives 1. A filled pixel
            // at distance 2 is then covered 0.5 + 2/20 = 0.6 in the first case and fully in the
            // second.
            const double ramp = std::max(1.0, softness / slope);
            const double coverage = std::clamp(0.5 + distance / ramp, 0.0, 1.0) * color.alpha();
            const auto component = [&](double c) {
                // Each component is multiplied by coverage, as the premultiplied format below
                // requires; component(1) is therefore the alpha itself. An opaque colour at
                // coverage 0.6 stores alpha 153.
                return static_cast<std::uint8_t>(std::lround(c * coverage * 255));
            };
            shape->setPixelAt(
                column, row,
                {component(color.red()), component(color.green()), component(color.blue()), component(1)});
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::move(shape), pixelsPerPoint, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
}
