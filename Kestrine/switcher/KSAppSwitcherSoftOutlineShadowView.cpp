/*
 * Shows a soft shadow image through a clipping frame that can be moved and rounded. withFrame
 * joins the view, its clipping view and the image into one tree. The clip flag, frame and corner
 * radius live on the clipping view itself, so there is no second copy to keep in step, and moving
 * the frame asks for a layout that puts the image back in place.
 */
#include "switcher/KSAppSwitcherSoftOutlineShadowView.h"

#include "base/KSResourceImage.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"

#include <optional>
#include <string>

namespace {

// None when the artwork is not installed.
std::shared_ptr<TKImage> shadowImage() {
    return KSResourceImageNamed("Kestrine", "Multitasking_Shadow");
}

} // namespace

std::shared_ptr<KSAppSwitcherSoftOutlineShadowView> KSAppSwitcherSoftOutlineShadowView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSAppSwitcherSoftOutlineShadowView>(frame);
    // The constructor only makes the two inner views; without these calls neither would be in the
    // tree.
    view->addSubview(view->_clippingView);
    view->_clippingView->addSubview(view->_shadowImageView);
    return view;
}

KSAppSwitcherSoftOutlineShadowView::KSAppSwitcherSoftOutlineShadowView(const Rect& frame)
    : TKView(frame), _clippingView(std::make_shared<TKView>(Rect{{0, 0}, frame.size})),
      _shadowImageView(std::make_shared<TKImageView>(shadowImage())) {
    setUserInteractionEnabled(false);
}

bool KSAppSwitcherSoftOutlineShadowView::shouldClip() const { return _clippingView->clipsToBounds(); }

void KSAppSwitcherSoftOutlineShadowView::setShouldClip(bool clip) { _clippingView->setClipsToBounds(clip); }

Rect KSAppSwitcherSoftOutlineShadowView::clippingFrame() const { return _clippingView->frame(); }

void KSAppSwitcherSoftOutlineShadowView::setClippingFrame(const Rect& frame) {
    _clippingView->setFrame(frame);
    // The image's frame is relative to the clipping view, so it must be worked out again: with the
    // clip at (0, 100) it starts at (0, -100).
    setNeedsLayout();
}

double KSAppSwitcherSoftOutlineShadowView::clippingCornerRadius() const {
    return _clippingView->layer()->cornerRadius();
}

void KSAppSwitcherSoftOutlineShadowView::setClippingCornerRadius(double radius) {
    _clippingView->layer()->setCornerRadius(radius);
}

void KSAppSwitcherSoftOutlineShadowView::layoutSubviews() {
    TKView::layoutSubviews();
    // The image keeps covering the whole view wherever the clipping frame lies.
    _shadowImageView->setFrame(convertRectToView(bounds(), _clippingView));
}
