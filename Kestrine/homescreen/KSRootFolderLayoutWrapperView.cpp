/*
 * Places one child view from a stored extended size, status bar adjustment and header offset; a
 * setter asks for layout when its value changes, and layoutSubviews does the placing.
 */
#include "homescreen/KSRootFolderLayoutWrapperView.h"

void KSRootFolderLayoutWrapperView::setStatusBarHeightAdjustment(double adjustment) {
    if (adjustment == _statusBarHeightAdjustment) return;
    _statusBarHeightAdjustment = adjustment;
    setNeedsLayout();
}

void KSRootFolderLayoutWrapperView::setHeaderOffset(double offset) {
    if (offset == _headerOffset) return;
    _headerOffset = offset;
    setNeedsLayout();
}

void KSRootFolderLayoutWrapperView::setWrappedView(std::shared_ptr<TKView> view) {
    if (view == _wrappedView) return;
    if (_wrappedView) _wrappedView->removeFromSuperview();
    _wrappedView = std::move(view);
    if (_wrappedView) addSubview(_wrappedView);
    setNeedsLayout();
}

void KSRootFolderLayoutWrapperView::setExtendedSize(const Size& size) {
    if (size == _extendedSize) return;
    _extendedSize = size;
    setNeedsLayout();
}

void KSRootFolderLayoutWrapperView::layoutSubviews() {
    TKView::layoutSubviews();
    if (!_wrappedView) return;
    const Rect box = bounds();
    // With no adjustment, a box from 0 to 600, an extended height of 40 and a header offset of 40
    // give height 640 and centre 280, so the child runs from -40 to 600.
    const double height = box.height() + _extendedSize.height;
    _wrappedView->setBounds({box.origin, {box.width(), height - _statusBarHeightAdjustment}});
    _wrappedView->setCenter({box.midX(), box.minY() + height / 2 + (_statusBarHeightAdjustment - _headerOffset)});
}
