#pragma once

#include "toolkit/TKLayer.h"

#include <memory>
#include <string>

class TKColor;

// A layer whose contents are read as a distance field: a shape drawn in
// `foregroundColor`, filled or outlined `lineWidth` wide as `renderMode`
// says, its edge moved by `offset` and made harder by `sharpness`, inside
// out when `invertsShape`. The renderer here composites it as a plain layer:
// it keeps the values for whoever draws the field.
class TKDistanceFieldLayer final : public TKLayer {
public:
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

protected:
    std::shared_ptr<TKLayer> _newLayerWithModelValues() const override;

private:
    std::string _renderMode;
    bool _invertsShape = false;
    std::shared_ptr<const TKColor> _foregroundColor;
    double _offset = 0;
    double _sharpness = 0;
    double _lineWidth = 0;
};
