/*
 * Gives the icon image and the snapshot a parent each inside the container, so the two can be
 * faded, clipped and rounded separately. Most overrides let the base class act first and then
 * adjust the parents. Subclasses must return the same parent on every call, because installation,
 * layout, fading and cleanup each ask for it anew.
 */
#include "icons/KSIconImageAppCrossfadeView.h"

#include "icons/KSAnimatableCorneredView.h"
#include "icons/KSIconImageView.h"

namespace {

constexpr double kSnapshotCornerRadius = 6;

} // namespace

KSIconImageAppCrossfadeView::KSIconImageAppCrossfadeView(const std::shared_ptr<KSIconImageView>& imageView,
                                                         const std::shared_ptr<TKView>& crossfadeView)
    : KSIconImageCrossfadeView(imageView, crossfadeView) {}

void KSIconImageAppCrossfadeView::_installViews() {
    KSIconImageCrossfadeView::_installViews();
    const auto imageParent = imageViewParentView();
    const auto crossfadeParent = crossfadeViewParentView();
    containerView()->addSubview(imageParent);
    containerView()->addSubview(crossfadeParent);
    imageParent->addSubview(iconImageView());
    crossfadeParent->addSubview(crossfadeView());
}

void KSIconImageAppCrossfadeView::layoutSubviews() {
    KSIconImageCrossfadeView::layoutSubviews();
    const Rect bounds = containerView()->bounds();
    for (const auto& parent : {imageViewParentView(), crossfadeViewParentView()}) {
        // Bounds and centre are set rather than the frame, so a transform on a parent is not
        // disturbed by layout.
        parent->setBounds(Rect{{0, 0}, bounds.size});
        parent->setCenter({bounds.midX(), bounds.midY()});
    }
    _centerContentInParents(*imageViewParentView(), *crossfadeViewParentView());
}

void KSIconImageAppCrossfadeView::setCrossfadeFraction(double fraction) {
    KSIconImageCrossfadeView::setCrossfadeFraction(fraction);
    if (performsTrueCrossfade()) imageViewParentView()->setAlpha(1 - fraction);
}

void KSIconImageAppCrossfadeView::setAppSnapshotCornerRadiusFraction(double fraction) {
    // At fraction 0.25 the radius is 0.75 * 6 = 4.5 points. Without corner masking the radius is
    // left alone.
    if (masksCorners()) applyCornerRadius((1 - fraction) * kSnapshotCornerRadius);
}

// The base version is deliberately not called: only the snapshot's parent clips, while the
// container and the icon's own corners stay as they are.
void KSIconImageAppCrossfadeView::setCornerRadiusEnabled(bool enabled) {
    crossfadeViewParentView()->setClipsToBounds(enabled);
}

void KSIconImageAppCrossfadeView::cleanup() {
    KSIconImageCrossfadeView::cleanup();
    imageViewParentView()->setAlpha(1);
    crossfadeViewParentView()->setAlpha(1);
    crossfadeViewParentView()->setTransform(AffineTransform::identity());
}
