#include "sillwork/SWGeometry.h"

#include "sillwork/SWFloat.h"

namespace {

double interpolate(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}

} // namespace

bool SWPointEqualToPoint(const Point& a, const Point& b) {
    return SWFloatEqualToFloat(a.x, b.x) && SWFloatEqualToFloat(a.y, b.y);
}

bool SWSizeEqualToSize(const Size& a, const Size& b) {
    return SWFloatEqualToFloat(a.width, b.width) && SWFloatEqualToFloat(a.height, b.height);
}

Point SWPointRoundForScale(const Point& point, double scale) {
    return RoundToScale(point, scale);
}

Size SWSizeRoundForScale(const Size& size, double scale) {
    return RoundToScale(size, scale);
}

Rect SWRectRoundForScale(const Rect& rect, double scale) {
    return RoundToScale(rect, scale);
}

Rect SWRectByLinearlyInterpolatingRects(const Rect& from, const Rect& to, double fraction) {
    if (from.isNull() || to.isNull()) {
        return Rect::null();
    }
    return Rect::make(interpolate(from.origin.x, to.origin.x, fraction),
                      interpolate(from.origin.y, to.origin.y, fraction),
                      interpolate(from.size.width, to.size.width, fraction),
                      interpolate(from.size.height, to.size.height, fraction));
}
