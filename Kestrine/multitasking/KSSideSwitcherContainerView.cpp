/*
 * Holds a replaceable background view in a wrapper that takes on the container's orientation and
 * stays behind the other subviews. init() creates the wrapper; from then on orientation changes
 * are passed on to it and each layout pass stretches it over the bounds.
 */
#include "multitasking/KSSideSwitcherContainerView.h"

#include "scenes/KSOrientationTransformWrapperView.h"

void KSSideSwitcherContainerView::init() {
    KSLayoutElementContainerView::init();
    setSideSwitcherGrabberStyle(2);
    _backgroundWrapperView = std::make_shared<KSOrientationTransformWrapperView>(bounds());
    _backgroundWrapperView->setContentOrientation(orientation());
    addSubview(_backgroundWrapperView);
}

void KSSideSwitcherContainerView::setOrientation(TKInterfaceOrientation orientation) {
    KSLayoutElementContainerView::setOrientation(orientation);
    // There is no wrapper until init() makes one. A call before that reaches just the base class,
    // and init() then takes over the orientation it stored.
    if (_backgroundWrapperView) {
        _backgroundWrapperView->setContentOrientation(orientation);
    }
    setNeedsLayout();
}

Rect KSSideSwitcherContainerView::contentRectForLayout() const {
    const Size size = bounds().size;
    // Bounds of 300 by 800 give 800 by 300 in landscape and stay 300 by 800 in portrait.
    return TKInterfaceOrientationIsLandscape(orientation()) ? Rect::make(0, 0, size.height, size.width)
                                                             : Rect::make(0, 0, size.width, size.height);
}

void KSSideSwitcherContainerView::layoutSubviews() {
    KSLayoutElementContainerView::layoutSubviews();
    if (_backgroundWrapperView) {
        _backgroundWrapperView->setFrame(bounds());
        // Repeated on each pass, so that a subview added beneath the background since the last one
        // does not stay hidden by it.
        sendSubviewToBack(_backgroundWrapperView);
    }
}

void KSSideSwitcherContainerView::setBackgroundView(const std::shared_ptr<TKView>& view) {
    if (view == _backgroundView) {
        return;
    }
    if (_backgroundView) {
        _backgroundView->removeFromSuperview();
    }
    _backgroundView = view;
    if (_backgroundView && _backgroundWrapperView) {
        _backgroundWrapperView->addContentView(_backgroundView);
    }
    setNeedsLayout();
}
