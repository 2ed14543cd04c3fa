#include "graphics/TKImageFilling.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"

std::shared_ptr<TKImage> TKImageFilledWithColor(const TKImage& image, const TKColor& color) {
    const Size size = image.size();
    TKGraphicsBeginImageContextWithOptions(size, false, image.scale());
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    // The colour's alpha scales the image's coverage; the opaque colour then
    // replaces every pixel's own, so nothing of the image's colours shows
    // through a translucent fill.
    context->setAlpha(color.alpha());
    context->drawImageInRect(image, {{0, 0}, size});
    context->setAlpha(1);
    context->setBlendMode(TKBlendMode::SourceAtop);
    context->setFillColor(*color.colorWithAlphaComponent(1));
    context->fillRect({{0, 0}, size});
    std::shared_ptr<TKImage> filled = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return filled;
}
