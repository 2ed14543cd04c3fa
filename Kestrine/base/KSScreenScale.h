#pragma once

#include "graphics/Geometry.h"

#include <memory>
#include <string>

class TKLayer;

// The main screen's scale, cached once for the process, and the helpers that
// turn points into pixels with it.

// Caches the main screen's scale. The start-up's common initializer
// (KSCommonInitialize) calls it once. Main thread.
void KSCacheMainScreenScale();

// The main screen's scale as cached by KSCacheMainScreenScale. Reading it, or
// the helpers built on it, before then is a programming error.
double KSScreenScale();
// Whether the screen scale has been cached.
bool KSScreenScaleIsKnown();
Point KSScaledPoint(const Point& point);
Size KSScaledSize(const Size& size);
// "@2x" or "@3x" for scales above 1 up to 3 (rounded to the nearest whole
// scale), else "".
std::string KSScaleSuffixForScale(double scale);
// The layer rasterizes, when it does, at the main screen's scale. An absent layer is left alone.
void KSSetShouldRasterizeLayer(const std::shared_ptr<TKLayer>& layer, bool shouldRasterize);
