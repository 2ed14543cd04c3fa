#include "window/WindowGeometry.h"

#include <algorithm>
#include <cmath>

WindowGeometry WindowGeometry::fitting(const Size& displaySize, double displayScale, const Size& room) {
    const double fit = std::min({1.0, room.width / (displaySize.width * displayScale),
                                 room.height / (displaySize.height * displayScale)});
    // A desktop that tells of no room gets the display at its own scale.
    return WindowGeometry(displaySize, fit > 0 ? displayScale * fit : displayScale);
}

// As the renderer sizes a picture of the display.
int WindowGeometry::pixelWidth() const {
    return static_cast<int>(std::ceil(_displaySize.width * _scale));
}

int WindowGeometry::pixelHeight() const {
    return static_cast<int>(std::ceil(_displaySize.height * _scale));
}

Point WindowGeometry::pointAtPixel(const Point& pixel) const {
    return {std::clamp(pixel.x / _scale, 0.0, _displaySize.width),
            std::clamp(pixel.y / _scale, 0.0, _displaySize.height)};
}
