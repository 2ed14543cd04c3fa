#include "backlight/KSOrientationTransformWrapperView.h"

void KSOrientationTransformWrapperView::addContentView(const std::shared_ptr<TKView>& view) {
    if (!view) {
        return;
    }
    addSubview(view);
    setNeedsLayout();
}

void KSOrientationTransformWrapperView::setContentOrientation(TKInterfaceOrientation orientation) {
    // Content is always laid out in some orientation; an unset one stays portrait.
    const TKInterfaceOrientation contentOrientation =
        TKInterfaceOrientationIsValid(orientation) ? orientation : TKInterfaceOrientation::Portrait;
    _contentOrientation = contentOrientation;
    setNeedsLayout();
}

void KSOrientationTransformWrapperView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    const Size contentSize = TKSizeForInterfaceOrientation(bounds.size, _contentOrientation);
    for (const auto& view : subviews()) {
        view->setTransform(AffineTransform::identity());
        view->setBounds({{0, 0}, contentSize});
        view->setCenter({bounds.midX(), bounds.midY()});
        view->setTransform(TKInterfaceOrientationTransform(_contentOrientation));
    }
}
