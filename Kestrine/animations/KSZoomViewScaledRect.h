#pragma once

#include "graphics/Geometry.h"

// `rect` scaled (unless the scale is 1) and moved by `offset`, on the main
// screen's pixel grid: where a compatibility application's frames land
// inside its compatibility frame.
Rect KSZoomViewScaledRect(const Rect& rect, double scale, const Point& offset);
