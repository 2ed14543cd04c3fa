/*
 * Holds the picture a client last drew, and works out which of its rows hold anything when first
 * asked, keeping the answer until a different surface arrives.
 */
#include "welkin/WKSceneLayer.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKContextIdentifier.h"

#include <cmath>
#include <utility>

WKSceneLayer::WKSceneLayer(double level) : _contextID(TKMakeContextIdentifier()), _level(level) {}

void WKSceneLayer::setSurfaceScale(std::shared_ptr<TKPixelSurface> surface, double scale) {
    // Pixel sizes are divided by the scale to get points, so zero, negative, infinite and NaN
    // values are refused.
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
    // Compared by pointer. The rows are read from the surface alone, so the same surface with a
    // new scale keeps them.
    if (surface != _surface) {
        _drawnRows.reset();
    }
    _surface = std::move(surface);
    _scale = scale;
}

WKSceneContent::Rows WKSceneLayer::drawnRows() const {
    if (!_surface) {
        return {};
    }
    if (!_drawnRows) {
        _drawnRows = WKSceneContent::drawnRowsOfSurface(*_surface);
    }
    return *_drawnRows;
}

std::string WKSceneLayer::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_contextID, "contextID");
    builder.appendStringWithName(SWDescriptionBuilder::stringForDouble(_level), "level");
    builder.appendStringWithName(_surface ? "{" + std::to_string(_surface->width()) + ", " +
                                                std::to_string(_surface->height()) + "}"
                                          : "(none)",
                                 "surface");
    return builder.build();
}
