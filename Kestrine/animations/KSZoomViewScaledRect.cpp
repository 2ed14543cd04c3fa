/*
 * Maps a rectangle by scale, then offset, then rounding to screen pixels.
 */
#include "animations/KSZoomViewScaledRect.h"

#include "base/KSScreenScale.h"
#include "sillwork/SWFloat.h"

Rect KSZoomViewScaledRect(const Rect& rect, double scale, const Point& offset) {
    Rect result = rect;
    if (!SWFloatEqualToFloat(scale, 1)) {
        result = Rect::make(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                            rect.size.height * scale);
    }
    // The offset is not scaled itself: x 10 at scale 2 with offset 5 gives 25, not 30.
    result.origin.x += offset.x;
    result.origin.y += offset.y;
    return RoundToScale(result, KSScreenScale());
}
