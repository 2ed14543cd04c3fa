#include "homescreen/KSFolderContainerView.h"

#include "homescreen/KSFolderView.h"

#include "toolkit/TKScreen.h"

KSFolderContainerView::KSFolderContainerView(std::shared_ptr<KSFolderView> folderView, double statusBarHeight)
    : TKView(TKScreen::mainScreen()->bounds()), _statusBarHeight(statusBarHeight), _folderView(std::move(folderView)) {
    setClipsToBounds(true);
    if (_folderView) _folderView->setStatusBarHeight(statusBarHeight);
}

std::shared_ptr<KSFolderContainerView> KSFolderContainerView::make(std::shared_ptr<KSFolderView> folderView,
                                                                   double statusBarHeight) {
    auto container = std::make_shared<KSFolderContainerView>(folderView, statusBarHeight);
    if (folderView) container->addSubview(folderView);
    return container;
}

void KSFolderContainerView::setChildFolderContainerView(std::shared_ptr<KSFolderContainerView> child) {
    if (child == _childFolderContainerView) return;
    if (_childFolderContainerView) _childFolderContainerView->removeFromSuperview();
    _childFolderContainerView = std::move(child);
    if (_childFolderContainerView) {
        addSubview(_childFolderContainerView);
        _childFolderContainerView->setStatusBarHeight(_statusBarHeight);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void KSFolderContainerView::setStatusBarHeight(double height) {
    if (height == _statusBarHeight) return;
    _statusBarHeight = height;
    if (_folderView) _folderView->setStatusBarHeight(height);
    if (_childFolderContainerView) _childFolderContainerView->setStatusBarHeight(height);
    setNeedsLayout();
}

void KSFolderContainerView::layoutSubviews() {
    if (_folderView) _folderView->setFrame(bounds());
    if (_childFolderContainerView) _childFolderContainerView->setFrame(bounds());
    if (_backgroundView && _backgroundView->transform() == AffineTransform::identity()) {
        _backgroundView->setFrame(bounds());
    }
}
