/*
 * Supplies the two parents as cornered views, made when first asked for and then kept, so that
 * later calls reach the views already installed. Corner rounding goes to the snapshot's parent
 * instead of the container.
 */
#include "icons/KSIconImageAppLowQualityCrossfadeView.h"

#include "icons/KSAnimatableCorneredView.h"

KSIconImageAppLowQualityCrossfadeView::KSIconImageAppLowQualityCrossfadeView(
    const std::shared_ptr<KSIconImageView>& imageView, const std::shared_ptr<TKView>& crossfadeView)
    : KSIconImageAppCrossfadeView(imageView, crossfadeView) {}

std::shared_ptr<TKView> KSIconImageAppLowQualityCrossfadeView::imageViewParentView() {
    if (!_imageViewCornerView) _imageViewCornerView = std::make_shared<KSAnimatableCorneredView>();
    return _imageViewCornerView;
}

std::shared_ptr<TKView> KSIconImageAppLowQualityCrossfadeView::crossfadeViewParentView() {
    if (!_crossfadeViewCornerView) _crossfadeViewCornerView = std::make_shared<KSAnimatableCorneredView>();
    return _crossfadeViewCornerView;
}

void KSIconImageAppLowQualityCrossfadeView::applyCornerRadius(double radius) {
    // Called only to make sure the corner view exists, since the next line dereferences it.
    crossfadeViewParentView();
    _crossfadeViewCornerView->setCornerRadius(radius);
}

void KSIconImageAppLowQualityCrossfadeView::cleanup() {
    KSIconImageAppCrossfadeView::cleanup();
    // The inherited cleanup resets alpha and transform but not the radius, so it is cleared here.
    applyCornerRadius(0);
}
