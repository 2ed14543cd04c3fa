/*
 * Hands out the image it was given, or redraws it into a new bitmap when the factor is not 1.
 * Nothing is cached, so each scaled fetch draws again.
 */
#include "applications/KSUIImageDataProvider.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "sillwork/SWFloat.h"

KSUIImageDataProvider::KSUIImageDataProvider(std::shared_ptr<TKImage> image,
                                             std::shared_ptr<KSSnapshotDataProviderContext> context,
                                             double scaleFactor)
    : _image(std::move(image)), _context(std::move(context)), _scaleFactor(scaleFactor) {
    // Checks the member, since the parameter has already been moved from.
    KS_ASSERT(_image != nullptr, "Invalid parameter not satisfying: image");
}

std::shared_ptr<TKImage> KSUIImageDataProvider::fetchImage() {
    if (SWFloatIsOne(_scaleFactor)) {
        return _image;
    }
    const Size size = _image->size();
    // The size changes and the image's own scale is kept: 100 x 200 points at a factor of 0.5
    // become 50 x 100 points at the same scale.
    const Rect target{{0, 0}, Size{size.width * _scaleFactor, size.height * _scaleFactor}};
    std::shared_ptr<TKGraphicsContext> context =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(target.size, _image->scale(),
                                                                      TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    context->drawImageInRect(*_image, target);
    return context->makeImage();
}
