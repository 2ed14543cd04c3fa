#pragma once

#include "graphics/Geometry.h"

// Points, sizes and rects: tolerant comparisons (by SWFloatEqualToFloat on
// each coordinate), rounding to the pixel grid of a scale (as
// SWFloatRoundForScale), and interpolation.

bool SWPointEqualToPoint(const Point& a, const Point& b);
bool SWSizeEqualToSize(const Size& a, const Size& b);

Point SWPointRoundForScale(const Point& point, double scale);
Size SWSizeRoundForScale(const Size& size, double scale);
// Origin and size rounded apart, so both edges land on pixels; the null rect stays null.
Rect SWRectRoundForScale(const Rect& rect, double scale);

// Each of origin and size moved `fraction` of the way from `from` to `to`
// (not clamped: a spring may overshoot). The null rect when either is null.
Rect SWRectByLinearlyInterpolatingRects(const Rect& from, const Rect& to, double fraction);
