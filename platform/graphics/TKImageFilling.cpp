#include "graphics/TKImageFilling.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"

std::shared_ptr<TKImage> TKImageFilledWithColor(const TKImage& image, const TKColor& color) {
    const Size size = image.size();
    TKGraphicsBeginImageContextWithOptions(size, false, image.scale());
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    context->drawImageInRect(image, {{0, 0}, size});
    context->setBlendMode(TKBlendMode::SourceAtop);
    context->setFillColor(color);
    context->fillRect({{0, 0}, size});
    std::shared_ptr<TKImage> filled = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return filled;
}
