#include "scenes/KSOrientationTransformWrapperView.h"

void KSOrientationTransformWrapperView::addContentView(const std::shared_ptr<TKView>& view) {
    if (!view) {
        return;
    }
    addSubview(view);
    setNeedsLayout();
}

namespace {

// Content and container are always in some orientation; an unset one is portrait.
TKInterfaceOrientation validOrPortrait(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationIsValid(orientation) ? orientation : TKInterfaceOrientation::Portrait;
}

} // namespace

void KSOrientationTransformWrapperView::setContentOrientation(TKInterfaceOrientation orientation) {
    _contentOrientation = validOrPortrait(orientation);
    setNeedsLayout();
}

void KSOrientationTransformWrapperView::setContainerOrientation(TKInterfaceOrientation orientation) {
    _containerOrientation = validOrPortrait(orientation);
    setNeedsLayout();
}

void KSOrientationTransformWrapperView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    // The turn from the container's orientation to the content's.
    const bool crossesAxes =
        TKInterfaceOrientationIsLandscape(_contentOrientation) != TKInterfaceOrientationIsLandscape(_containerOrientation);
    const Size contentSize = crossesAxes ? Size{bounds.size.height, bounds.size.width} : bounds.size;
    const AffineTransform turn = AffineTransform::makeRotation(TKInterfaceOrientationAngle(_contentOrientation) -
                                                               TKInterfaceOrientationAngle(_containerOrientation));
    for (const auto& view : subviews()) {
        view->setTransform(AffineTransform::identity());
        view->setBounds({{0, 0}, contentSize});
        view->setCenter({bounds.midX(), bounds.midY()});
        view->setTransform(turn);
    }
}
