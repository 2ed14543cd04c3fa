/*
 * Hosts a folder view and, for a folder opened inside it, a nested container filling the same
 * bounds. Status bar height and layout override travel down this chain, each container updating
 * its own folder view before passing the value to its child. Layout works frames out afresh from
 * the bounds, while a change of override adjusts the current frame at once.
 */
#include "homescreen/KSFolderContainerView.h"

#include "base/KSGeometryHelpers.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconLayoutOverrideStrategy.h"
#include "icons/KSIconView.h"

#include "toolkit/TKScreen.h"

KSFolderContainerView::KSFolderContainerView(std::shared_ptr<KSFolderView> folderView, double statusBarHeight)
    : TKView(TKScreen::mainScreen()->bounds()), _statusBarHeight(statusBarHeight), _folderView(std::move(folderView)) {
    setClipsToBounds(true);
    // Passed on directly, since the setter would see an unchanged height and return early.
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
    // The old child must leave the view tree before its pointer is overwritten, or it would stay
    // on screen with nothing here referring to it.
    if (_childFolderContainerView) _childFolderContainerView->removeFromSuperview();
    _childFolderContainerView = std::move(child);
    if (_childFolderContainerView) {
        addSubview(_childFolderContainerView);
        _childFolderContainerView->setStatusBarHeight(_statusBarHeight);
    }
    setNeedsLayout();
    // Laying out immediately gives the new child its frame before the caller continues, for
    // instance to animate it.
    layoutIfNeeded();
}

void KSFolderContainerView::setStatusBarHeight(double height) {
    if (height == _statusBarHeight) return;
    _statusBarHeight = height;
    if (_folderView) _folderView->setStatusBarHeight(height);
    if (_childFolderContainerView) _childFolderContainerView->setStatusBarHeight(height);
    setNeedsLayout();
}

void KSFolderContainerView::setIconLayoutOverrideStrategy(
    std::shared_ptr<const KSIconLayoutOverrideStrategy> strategy) {
    if (strategy == _iconLayoutOverrideStrategy) return;
    if (_folderView) {
        Rect frame = _folderView->frame();
        if (_iconLayoutOverrideStrategy) {
            // Takes the old insets back out before the new ones go in, so overrides never add up.
            // With a left inset of 20 replaced by 30, the folder's x goes from 20 to 0 to 30.
            frame = KSEdgeInsetsNegate(_iconLayoutOverrideStrategy->layoutInsets()).insetRect(frame);
        }
        if (strategy) frame = strategy->layoutInsets().insetRect(frame);
        _folderView->setFrame(frame);
    }
    _iconLayoutOverrideStrategy = std::move(strategy);
    if (_folderView) _folderView->setIconLayoutOverrideStrategy(_iconLayoutOverrideStrategy);
    if (_childFolderContainerView) {
        _childFolderContainerView->setIconLayoutOverrideStrategy(_iconLayoutOverrideStrategy);
    }
}

void KSFolderContainerView::layoutSubviews() {
    if (_folderView) {
        // An override lays the folder out by its insets for as long as it holds.
        _folderView->setFrame(_iconLayoutOverrideStrategy
                                  ? _iconLayoutOverrideStrategy->layoutInsets().insetRect(bounds())
                                  : bounds());
    }
    if (_childFolderContainerView) _childFolderContainerView->setFrame(bounds());
    // A background under a transform, such as a running zoom, keeps its frame; the first layout
    // after the transform returns to identity fits it to the bounds again.
    if (_backgroundView && _backgroundView->transform() == AffineTransform::identity()) {
        _backgroundView->setFrame(bounds());
    }
}

void KSIconContentView::setOrientation(TKInterfaceOrientation orientation) {
    // Only a switch between portrait and landscape forces layout; turning from portrait to upside
    // down just stores the value.
    const bool orthogonal = TKInterfaceOrientationIsPortrait(orientation) != TKInterfaceOrientationIsPortrait(_orientation);
    _orientation = orientation;
    if (orthogonal) {
        setNeedsLayout();
        layoutIfNeeded();
    }
}

void KSIconContentView::didAddSubview(const std::shared_ptr<TKView>& subview) {
    KSFolderContainerView::didAddSubview(subview);
    // Icon views added directly here are raised above the folder view and other siblings.
    if (std::dynamic_pointer_cast<KSIconView>(subview)) bringSubviewToFront(subview);
}
