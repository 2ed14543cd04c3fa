/*
 * Fades one view in over another inside a shared container and stretches that container between
 * their proportions. The factory builds the object and then installs the views, which lets a
 * subclass's own installation run. After a first layout, prepareGeometry stores the container
 * scales that the morph fraction later interpolates towards. Corner masking is split into two
 * virtual steps, clipping and radius, so that subclasses can direct either to another view.
 */
#include "icons/KSIconImageCrossfadeView.h"

#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"
#include "icons/KSAnimatableCorneredView.h"
#include "icons/KSIconImageView.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kFloatTolerance = 1.1920928955078125e-7;

// Sets bounds and position from `frame`, so a transform on the view survives.
// The position is where the layer's anchor point goes, which the stretch moves
// off the centre.
void setFrameKeepingTransform(TKView& view, const Rect& frame) {
    view.setBounds(Rect{{0, 0}, frame.size});
    const Point anchor = view.layer()->anchorPoint();
    view.setCenter({frame.minX() + anchor.x * frame.width(), frame.minY() + anchor.y * frame.height()});
}

Point centerOfBounds(const TKView& view) {
    const Rect bounds = view.bounds();
    return {bounds.midX(), bounds.midY()};
}

// With no platform controller the answer is false.
bool isSingleCoreDevice() {
    const auto platform = KSShellServices::current().applications().platformControllerIfExists();
    return platform && platform->isSingleCoreDevice();
}

} // namespace

KSIconImageCrossfadeView::KSIconImageCrossfadeView(const std::shared_ptr<KSIconImageView>& imageView,
                                                   const std::shared_ptr<TKView>& crossfadeView)
    : _containerView(std::make_shared<KSAnimatableCorneredView>()), _iconImageView(imageView),
      _crossfadeView(crossfadeView) {}

void KSIconImageCrossfadeView::_installViews() {
    addSubview(_containerView);
    _containerView->addSubview(_iconImageView);
    _containerView->addSubview(_crossfadeView);
}

std::shared_ptr<TKView> KSIconImageCrossfadeView::scalingView() const { return _containerView; }

void KSIconImageCrossfadeView::prepareGeometry() {
    const Size visible = _iconImageView->visibleBounds().size;
    const Size other = _crossfadeView->bounds().size;
    // An empty view would cause a division by zero, so the transform and the stored scales stay as
    // they were.
    if (other.width <= 0 || other.height <= 0) return;
    const double sx = visible.width / other.width;
    const double sy = visible.height / other.height;
    _crossfadeView->setTransform(AffineTransform::makeScale(sx, sy));
    _containerScaleX = 1;
    _containerScaleY = 1;
    if (std::abs(sx - sy) <= kFloatTolerance) return;
    // The container's scale cancels the uneven part of the other view's scale, on the axis scaled
    // further from 1. For a 60 x 60 icon and a 320 x 480 view, sx is 0.1875 and sy 0.125, so the
    // container's y scale becomes 1.5. At morph fraction 1 the view is then scaled by 0.125 * 1.5
    // = 0.1875 vertically, the same as horizontally, and has its true proportions.
    if (std::abs(sx - 1) > std::abs(sy - 1)) {
        _containerScaleX = sy / sx;
    } else {
        _containerScaleY = sx / sy;
    }
}

void KSIconImageCrossfadeView::layoutSubviews() {
    KSFTouchPassThroughView::layoutSubviews();
    // The container is placed first because the image view's centre is then converted into its
    // coordinates.
    setFrameKeepingTransform(*_containerView, _iconImageView->visibleBounds());
    _centerContentInParents(*_containerView, *_containerView);
}

void KSIconImageCrossfadeView::_centerContentInParents(TKView& imageViewParent, TKView& crossfadeViewParent) {
    _iconImageView->setCenter(convertPointToView(centerOfBounds(*this), imageViewParent.sharedFromThis<TKView>()));
    _crossfadeView->setCenter(centerOfBounds(crossfadeViewParent));
}

void KSIconImageCrossfadeView::setCrossfadeFraction(double fraction) {
    _crossfadeView->setAlpha(fraction);
    if (isSingleCoreDevice()) _iconImageView->setBrightness(1);
    // Otherwise the icon keeps its alpha beneath the other view, so the background does not show
    // through halfway.
    if (_performsTrueCrossfade) _iconImageView->setAlpha(1 - fraction);
}

void KSIconImageCrossfadeView::setMorphFractionTotalScale(double fraction, double totalScale) {
    (void)totalScale;
    const auto scaling = scalingView();
    const bool layoutOnChange = scaling->layer()->needsLayoutOnGeometryChange();
    // Layout on geometry changes is turned off while the transform is set, so that a morph step
    // does not trigger a layout pass, and the earlier setting is put back afterwards.
    scaling->layer()->setNeedsLayoutOnGeometryChange(false);
    // Fraction 0 gives scale 1 and fraction 1 the stored scale; a stored 1.5 at fraction 0.5 gives
    // 1.25.
    scaling->setTransform(AffineTransform::makeScale(1 - (1 - _containerScaleX) * fraction,
                                                     1 - (1 - _containerScaleY) * fraction));
    scaling->layer()->setNeedsLayoutOnGeometryChange(layoutOnChange);
}

void KSIconImageCrossfadeView::setStretchAnchorPoint(const Point& anchorPoint) {
    _stretchAnchorPoint = anchorPoint;
    // The frame is kept so that the view does not jump when its anchor moves.
    scalingView()->layer()->setAnchorPointKeepingFrame(anchorPoint);
}

void KSIconImageCrossfadeView::setMasksCorners(bool masksCorners) {
    if (masksCorners == _masksCorners) return;
    // A refused request is stored as off, so asking again later tests the radius afresh.
    _masksCorners = masksCorners && KSIconImageView::cornerRadius() >= kFloatTolerance;
    _updateCornerMask();
}

void KSIconImageCrossfadeView::_updateCornerMask() {
    setCornerRadiusEnabled(_masksCorners);
    // Switching masking on sets no radius here; that comes from the fraction setters.
    if (!_masksCorners) applyCornerRadius(0);
}

void KSIconImageCrossfadeView::setCornerRadiusEnabled(bool enabled) {
    // The icon is drawn square while the container clips, so the rounding comes from the container
    // alone.
    _iconImageView->setShowsSquareCorners(enabled);
    _containerView->setClipsToBounds(enabled);
}

void KSIconImageCrossfadeView::applyCornerRadius(double radius) { _containerView->setCornerRadius(radius); }

void KSIconImageCrossfadeView::cleanup() {
    _iconImageView->setAlpha(1);
    _iconImageView->setShowsSquareCorners(false);
    _crossfadeView->setAlpha(1);
    _crossfadeView->setTransform(AffineTransform::identity());
}
