#pragma once

#include "toolkit/TKLayer.h"

#include <functional>
#include <memory>
#include <string>

class TKColor;
class TKImage;

// A layer whose contents image is read as a signed distance field and drawn
// as the shape it describes, in place of the image itself.
//
// The field's value at a point is the image's grey level there (with its
// alpha premultiplied: the alpha of a white image, the grey of an opaque
// one), 0.5 on the shape's edge, more inside and less outside. The shape is
// drawn in `foregroundColor` (opaque black when none): filled, or, with the
// render mode "stroke", outlined `lineWidth` points wide along the edge.
// `offset` moves the edge by that much of the field's range (positive grows
// the shape); `sharpness` (0 to 1) hardens it, from a ramp as wide as the
// whole field at 0 to a one-pixel antialiased edge at 1; `invertsShape`
// turns it inside out. Distances come from the field's slope, so a field of
// any resolution draws a sharp edge at any size.
//
// "foregroundColor", "offset" and "sharpness" are key paths of the layer
// (TKLayer::valueForKeyPath), so animations reach them; a change of one
// made on a view's layer animates in a view animation block when the view
// lets it (TKPropertyAnimating).
class TKDistanceFieldLayer final : public TKLayer {
public:
    static constexpr const char* kRenderModeStroke = "stroke";

    const std::string& renderMode() const { return _renderMode; }
    void setRenderMode(std::string mode);
    bool invertsShape() const { return _invertsShape; }
    void setInvertsShape(bool inverts);
    const std::shared_ptr<const TKColor>& foregroundColor() const { return _foregroundColor; }
    void setForegroundColor(std::shared_ptr<const TKColor> color);
    double offset() const { return _offset; }
    void setOffset(double offset);
    double sharpness() const { return _sharpness; }
    void setSharpness(double sharpness);
    double lineWidth() const { return _lineWidth; }
    void setLineWidth(double width);

    // For the renderer: the shape of `field`'s part at `source` (in the
    // image's points, as it is shown) as premultiplied pixels `width` x
    // `height` large, `pixelsPerPoint` of them to a point of the layer.
    // Requires a positive size.
    std::shared_ptr<TKImage> _shapeImageOfFieldSourcePixelSize(const TKImage& field, const Rect& source,
                                                               int width, int height,
                                                               double pixelsPerPoint) const;

protected:
    std::shared_ptr<TKLayer> _newLayerWithModelValues() const override;

private:
    // Makes a change of an animatable property, animated when the layer's
    // view lets it.
    void _changeAnimatableProperty(const char* keyPath, const std::function<void()>& change);

    std::string _renderMode;
    bool _invertsShape = false;
    std::shared_ptr<const TKColor> _foregroundColor;
    double _offset = 0;
    double _sharpness = 0;
    double _lineWidth = 0;
};
