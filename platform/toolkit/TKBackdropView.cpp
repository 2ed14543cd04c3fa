#include "toolkit/TKBackdropView.h"

#include "graphics/TKColor.h"

#include <algorithm>
#include <cmath>

TKBackdropView::TKBackdropView() : TKBackdropView(Rect{}) {}

TKBackdropView::TKBackdropView(const Rect& frame) : TKView(frame) {}

void TKBackdropView::setBlurRadius(double radius) {
    _blurRadius = std::isfinite(radius) ? std::max(radius, 0.0) : 0;
}
