#pragma once

#include "graphics/Geometry.h"

// Where a display's picture lies in its desktop window. The window shows the
// display's pixels at the display's own scale, one to a pixel of the desktop,
// so it is as sharp as the display on a desktop of any density; only when that
// does not fit the room the desktop has is it drawn at the smaller scale that
// fits. It is never drawn larger.
class WindowGeometry {
public:
    // `room`: the desktop's usable area, in its pixels. The display's size and
    // scale are positive (a device profile's are).
    static WindowGeometry fitting(const Size& displaySize, double displayScale, const Size& room);

    // In points, portrait.
    const Size& displaySize() const { return _displaySize; }
    // Pixels of the window to a point of the display.
    double scale() const { return _scale; }
    // The window's size in pixels: the size of the display's picture at that scale.
    int pixelWidth() const;
    int pixelHeight() const;

    // The display's point under a pixel of the window, kept on the display.
    Point pointAtPixel(const Point& pixel) const;

private:
    WindowGeometry(const Size& displaySize, double scale) : _displaySize(displaySize), _scale(scale) {}

    Size _displaySize;
    double _scale;
};
