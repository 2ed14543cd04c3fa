/*
 * Draws a circled cross into a transparent bitmap with two separate strokes, the ring first and
 * then both arms of the cross.
 */
#include "notifications/KSNotificationsClearButton.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

// In points; the ring and the cross are both derived from it.
constexpr double kCircleSide = 26;

} // namespace

std::shared_ptr<TKImage> KSNotificationsClearButton::compositeCircleXImageWithGraphicsQuality(long) {
    return TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        {kCircleSide, kCircleSide}, TKScreen::mainScreen()->scale(), TKBitmapColorModel::RGB, false, nullptr,
        [](TKGraphicsContext& context) {
            const double half = kCircleSide * 0.5;
            context.setStrokeColor(*TKColor::whiteColor());
            context.setLineWidth(1.5);
            context.beginPath();
            context.addArc({half, half}, half - 1, 0, 2 * M_PI, false);
            context.strokePath();
            // 13 * 0.4 is 5.2, so the arms run from 7.8 to 18.2 on both axes, clear of the ring.
            const double arm = half * 0.4;
            context.beginPath();
            context.moveToPoint({half - arm, half - arm});
            context.addLineToPoint({half + arm, half + arm});
            context.moveToPoint({half + arm, half - arm});
            context.addLineToPoint({half - arm, half + arm});
            context.strokePath();
        });
}
