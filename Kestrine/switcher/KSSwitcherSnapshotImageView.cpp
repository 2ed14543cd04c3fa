/*
 * Shows an image fitted to the view's bounds by nesting the image view in a scaling view that
 * carries the transform. withImage joins the views and runs a first layout; each layout derives
 * the transform from the current bounds and then corrects the corner radius, which depends on the
 * same scale. A copy with fewer pixels can stand in for the image and is cached by its scale.
 */
#include "switcher/KSSwitcherSnapshotImageView.h"

#include "switcher/KSCornerAnimatingImageView.h"

#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Own length over the image's; 1 for an image without that dimension.
double scaleOfLength(double length, double imageLength) { return imageLength > 0 ? length / imageLength : 1; }

} // namespace

std::shared_ptr<KSSwitcherSnapshotImageView> KSSwitcherSnapshotImageView::withImage(std::shared_ptr<TKImage> image) {
    auto view = std::make_shared<KSSwitcherSnapshotImageView>(std::move(image));
    view->addSubview(view->_scalingView);
    view->_scalingView->addSubview(view->_imageView);
    view->layoutSubviews();
    return view;
}

KSSwitcherSnapshotImageView::KSSwitcherSnapshotImageView(std::shared_ptr<TKImage> image)
    : TKView(Rect{}), _scalingView(std::make_shared<TKView>(Rect{})), _image(std::move(image)),
      _imageView(std::make_shared<KSCornerAnimatingImageView>(_image)) {
    _imageView->setClipsToBounds(true);
    _imageView->layer()->setEdgeAntialiasingMask(0);
}

double KSSwitcherSnapshotImageView::_transformHorizontalScale() const {
    return scaleOfLength(bounds().size.width, _imageView->bounds().size.width);
}

double KSSwitcherSnapshotImageView::_transformVerticalScale() const {
    return scaleOfLength(bounds().size.height, _imageView->bounds().size.height);
}

double KSSwitcherSnapshotImageView::_transformScale() const {
    // The smaller factor makes the whole image fit: a 400 by 400 image in a 200 by 300 view has
    // factors 0.5 and 0.75, so it is drawn at 0.5, as 200 by 200.
    return std::min(_transformHorizontalScale(), _transformVerticalScale());
}

AffineTransform KSSwitcherSnapshotImageView::scalingTransform() const {
    if (_usesNonuniformScaling)
        return AffineTransform::makeScale(_transformHorizontalScale(), _transformVerticalScale());
    const double scale = _transformScale();
    return AffineTransform::makeScale(scale, scale);
}

void KSSwitcherSnapshotImageView::layoutSubviews() {
    const Rect own = bounds();
    // A frame is only meaningful under the identity transform, so the old scale is cleared before
    // the frame is set and the new one applied afterwards.
    _scalingView->setTransform(AffineTransform::identity());
    _scalingView->setCenter(Point{own.midX(), own.midY()});
    _scalingView->setFrame(own);
    const Rect scaling = _scalingView->bounds();
    // The image view is centred but not resized; the scale factors are computed from its unscaled
    // bounds.
    _imageView->setCenter(Point{scaling.midX(), scaling.midY()});
    _scalingView->setTransform(scalingTransform());
    _updateCornerRadius();
}

void KSSwitcherSnapshotImageView::setCornerRadius(double radius) {
    if (radius == _cornerRadius)
        return;
    _cornerRadius = radius;
    _updateCornerRadius();
}

void KSSwitcherSnapshotImageView::setHasOpaqueContents(bool opaque) {
    if (opaque == _hasOpaqueContents)
        return;
    _hasOpaqueContents = opaque;
    layer()->setContentsOpaque(opaque);
}

void KSSwitcherSnapshotImageView::setDrawsCopyAtPixelsPerPoint(std::optional<double> pixelsPerPoint) {
    std::shared_ptr<TKImage> shown = pixelsPerPoint ? _imageAtPixelsPerPoint(*pixelsPerPoint) : _image;
    if (shown != _imageView->image())
        _imageView->setImage(std::move(shown));
}

std::shared_ptr<TKImage> KSSwitcherSnapshotImageView::_imageAtPixelsPerPoint(double pixelsPerPoint) {
    // The copy's pixels per point of the image: this view shows the image
    // scaled by its transform scale.
    const double copyScale = _transformScale() * pixelsPerPoint;
    // Falls back to the image itself when a copy would save no pixels. At transform scale 0.5 and
    // 2 pixels per point the copy scale is 1: an image of scale 3 gets a copy, one of scale 1 is
    // used as it is.
    if (!_image || !std::isfinite(copyScale) || !(copyScale > 0) || copyScale >= _image->scale())
        return _image;
    // Only the last copy is kept, and it is redrawn when the wanted scale changes.
    if (!_copy || _copyScale != copyScale) {
        const std::shared_ptr<TKImage> image = _image;
        _copy = TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
            image->size(), copyScale, TKBitmapColorModel::RGB, image->alphaInfo() == TKImageAlphaInfo::None, nullptr,
            [&image](TKGraphicsContext& context) { context.drawImageInRect(*image, {{0, 0}, image->size()}); });
        _copyScale = copyScale;
    }
    return _copy ? _copy : _image;
}

void KSSwitcherSnapshotImageView::_updateCornerRadius() {
    // The image view is drawn scaled: its radius is divided by the scale so
    // that the corners keep the requested radius in this view's coordinates.
    const double scale = _transformScale();
    if (!(scale > 0))
        return;
    // For example, a radius of 10 at scale 0.5 is set as 20 on the image view and appears as 10.
    const double radius = _cornerRadius / scale;
    if (!SWFloatEqualToFloat(radius, _imageView->cornerRadius()))
        _imageView->setCornerRadius(radius);
}
