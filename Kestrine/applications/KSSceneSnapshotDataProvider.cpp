/*
 * Turns a scene snapshot into the surface or image to be saved. The constructor copies scene,
 * scale and opacity out of the snapshot, because fetchImage() drops the snapshot once it has run.
 * PixelSurface() draws the snapshot on demand, and _makeImage() prefers that surface to the
 * snapshot's own image. Whoever wants the surface must therefore ask for it before fetching the
 * image.
 */
#include "applications/KSSceneSnapshotDataProvider.h"

#include "applications/KSSnapshotImageUtilities.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "sillwork/SWFloat.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"

KSSceneSnapshotDataProvider::KSSceneSnapshotDataProvider(std::shared_ptr<WKSceneSnapshot> snapshot,
                                                         double scaleFactor, WKSceneContent::Spare spare)
    : _snapshot(std::move(snapshot)), _context(std::make_shared<KSSnapshotDataProviderContext>()),
      _scaleFactor(scaleFactor), _spare(std::move(spare)) {
    KS_ASSERT(_snapshot != nullptr, "Invalid parameter not satisfying: snapshot");
    const WKSceneSnapshotContext& source = *_snapshot->context();
    _context->setSceneID(source.sceneID());
    _context->setScale(source.scale());
    _context->setOpaque(source.isOpaque());
}

std::shared_ptr<TKPixelSurface> KSSceneSnapshotDataProvider::PixelSurface() {
    std::lock_guard lock(_lock);
    if (!_snapshot) {
        return nullptr;
    }
    // Draws a snapshot not drawn yet, so it must come before the read of its surface.
    _snapshot->capture(_spare);
    std::shared_ptr<TKPixelSurface> surface = _snapshot->PixelSurface();
    if (!surface || SWFloatIsOne(_scaleFactor)) {
        return surface;
    }
    if (!_processedSurface) {
        _processedSurface = KSCreateScaledPixelSurface(surface, _scaleFactor);
    }
    return _processedSurface;
}

std::shared_ptr<TKImage> KSSceneSnapshotDataProvider::fetchImage() {
    {
        // The lock ends with this block: _makeImage() calls PixelSurface(), which takes the same
        // non-recursive mutex and would deadlock if it were still held.
        std::lock_guard lock(_lock);
        if (_cachedImage || !_snapshot) {
            return _cachedImage;
        }
    }
    std::shared_ptr<TKImage> image = _makeImage();
    std::lock_guard lock(_lock);
    // Kept even when nullptr: with the snapshot gone, later calls return nullptr without another
    // attempt.
    _cachedImage = image;
    _invalidateSnapshotData();
    return _cachedImage;
}

std::shared_ptr<TKImage> KSSceneSnapshotDataProvider::_makeImage() {
    const bool opaque = _context->isOpaque();
    const double scale = _context->scale();
    if (std::shared_ptr<TKPixelSurface> surface = PixelSurface()) {
        // The last argument is 1 because PixelSurface() has already applied _scaleFactor; passing
        // the factor here would scale twice.
        return KSCreateImageFromPixelSurface(surface, nullptr, opaque ? KSImageConversionOptionOpaque : 0,
                                             scale, 1);
    }
    std::shared_ptr<TKImage> image = _snapshot->image();
    if (!image || SWFloatIsOne(_scaleFactor)) {
        return image;
    }
    // Whole pixels at the context's scale.
    const Size size = image->size();
    const Rect pixels =
        Rect{{0, 0}, Size{size.width * _scaleFactor * scale, size.height * _scaleFactor * scale}};
    const Rect integral = pixels.integral();
    // Back from pixels to points: a width of 375 points at factor 0.5 and scale 2 is 375 pixels,
    // so the target is 187.5 points wide.
    const Rect target{{0, 0}, Size{integral.size.width / scale, integral.size.height / scale}};
    std::shared_ptr<TKGraphicsContext> context =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(target.size, scale,
                                                                      TKBitmapColorModel::RGB, opaque);
    if (!context) {
        return nullptr;
    }
    context->drawImageInRect(*image, target);
    return context->makeImage();
}

void KSSceneSnapshotDataProvider::_invalidateSnapshotData() {
    _processedSurface = nullptr;
    _snapshot = nullptr;
}
