#include "toolkit/TKDistanceFieldLayer.h"

#include "graphics/TKColor.h"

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
    _foregroundColor = std::move(color);
    _didChangeProperty();
}

void TKDistanceFieldLayer::setOffset(double offset) {
    if (offset != _offset) {
        _offset = offset;
        _didChangeProperty();
    }
}

void TKDistanceFieldLayer::setSharpness(double sharpness) {
    if (sharpness != _sharpness) {
        _sharpness = sharpness;
        _didChangeProperty();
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
    layer->_copyModelValuesFrom(*this);
    layer->_renderMode = _renderMode;
    layer->_invertsShape = _invertsShape;
    layer->_foregroundColor = _foregroundColor;
    layer->_offset = _offset;
    layer->_sharpness = _sharpness;
    layer->_lineWidth = _lineWidth;
    return layer;
}
