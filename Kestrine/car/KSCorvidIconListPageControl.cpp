/*
 * Draws a page dot into an offscreen bitmap at the control's current scale and returns it as an
 * image.
 */
#include "car/KSCorvidIconListPageControl.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"

std::shared_ptr<TKImage> KSCorvidIconListPageControl::_iconListIndicatorImage(bool current) const {
    // The diameter is in points, so scale 2 gives a 14-pixel bitmap for the 7-point dot.
    TKGraphicsBeginImageContextWithOptions({kIndicatorDiameter, kIndicatorDiameter}, false, _scale);
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    context->setFillColor(*TKColor::withWhiteAlpha(1, current ? 1 : kOtherPagesAlpha));
    context->addEllipseInRect({{0, 0}, {kIndicatorDiameter, kIndicatorDiameter}});
    context->fillPath();
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    // The image has to be taken before this call, which ends the context.
    TKGraphicsEndImageContext();
    return image;
}
