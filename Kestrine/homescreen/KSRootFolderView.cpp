#include "homescreen/KSRootFolderView.h"

#include "core/KSCommon.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "icons/KSRootFolder.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScrollView.h"

#include <cmath>

KSRootFolderView::KSRootFolderView(std::shared_ptr<KSRootFolder> folder, TKInterfaceOrientation orientation,
                                   std::shared_ptr<KSIconViewMap> viewMap)
    : KSFolderView(folder, orientation, std::move(viewMap)) {}

void KSRootFolderView::_setUpRootFolderView() {
    _setUp();
    scalingView()->addSubview(scrollView());
    scalingView()->addSubview(pageControl());
    const auto root = std::dynamic_pointer_cast<KSRootFolder>(folder());
    if (root && root->supportsDock()) {
        auto dockList = std::make_shared<KSDockIconListView>(root->dock(), orientation(), viewMap());
        _dockView = KSDockView::withDockListViewForSnapshot(std::move(dockList), false);
        scalingView()->addSubview(_dockView);
    }
}

std::shared_ptr<KSDockIconListView> KSRootFolderView::dockListView() const {
    return _dockView ? _dockView->dockListView() : nullptr;
}

void KSRootFolderView::resetIconListViews() {
    KSFolderView::resetIconListViews();
    if (const auto dock = dockListView()) {
        dock->setPurged(false);
        dock->showAllIcons();
        dock->layoutIconsNow();
    }
}

void KSRootFolderView::tearDownListViews() {
    KSFolderView::tearDownListViews();
    if (const auto dock = dockListView()) {
        dock->showIconImagesFromColumnToColumn(KSNotFound, KSNotFound, dock->iconColumnsForCurrentOrientation(), false);
        dock->setPurged(true);
    }
}

void KSRootFolderView::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) {
    KSFolderView::layoutIconListsDominoForceRelayout(duration, domino, force);
    if (const auto dock = dockListView()) {
        if (force) dock->setIconsNeedLayout();
        dock->layoutIconsIfNeeded(duration, domino);
    }
}

void KSRootFolderView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    KSFolderView::setLegibilitySettings(settings);
    if (_dockView) _dockView->setLegibilitySettings(legibilitySettings());
}

void KSRootFolderView::_updateEditingStateAnimated(bool animated) {
    KSFolderView::_updateEditingStateAnimated(animated);
    if (const auto dock = dockListView()) {
        dock->setEditing(isEditing());
        dock->updateEditingStateAnimated(animated);
    }
}

void KSRootFolderView::_layoutSubviews() {
    const Rect bounds = scalingView()->bounds();
    const double dockHeight = _dockView ? KSDockView::defaultHeight() : 0;
    const double pagesHeight = std::max(bounds.height() - dockHeight, 0.0);
    scrollView()->setFrame({{0, 0}, {bounds.width(), pagesHeight}});
    const double controlHeight = pageControl()->defaultHeight();
    const double scale = KSScreenScale();
    const double controlY = std::round((pagesHeight - controlHeight) * scale) / scale;
    pageControl()->setFrame({{0, controlY}, {bounds.width(), controlHeight}});
    if (_dockView) {
        _dockView->setFrame({{0, pagesHeight}, {bounds.width(), dockHeight}});
        _dockView->layoutIfNeeded();
        if (const auto dock = dockListView()) dock->layoutIconsIfNeeded(0, false);
    }
}

std::shared_ptr<KSIconListView> KSRootFolderView::iconListViewAtPoint(const Point& point) const {
    if (const auto dock = dockListView()) {
        const Point inDock =
            dock->convertPointFromView(point, std::const_pointer_cast<KSRootFolderView>(sharedFromThis<KSRootFolderView>()));
        if (dock->bounds().containsPoint(inDock)) return dock;
    }
    return KSFolderView::iconListViewAtPoint(point);
}

void KSRootFolderView::fadeContentForMinificationFraction(double) {
    RaiseInternalInconsistency("The root folder view must not be minified");
}

void KSRootFolderView::beginAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    _dockOffscreenProgressSettingReasons.insert(reason);
}

void KSRootFolderView::setDockOffscreenFraction(double fraction) {
    if (!_dockOffscreenProgressSettingReasons.empty()) _setDockOffscreenFraction(fraction);
}

void KSRootFolderView::endAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    if (_dockOffscreenProgressSettingReasons.erase(reason) && _dockOffscreenProgressSettingReasons.empty()) {
        _setDockOffscreenFraction(0);
    }
}

void KSRootFolderView::_setDockOffscreenFraction(double fraction) {
    if (!_dockView) return;
    AffineTransform dock;
    AffineTransform control;
    const double length = _dockView->dockEdge() == KSDockView::kEdgeLeft || _dockView->dockEdge() == KSDockView::kEdgeRight
                              ? _dockView->frame().width()
                              : _dockView->frame().height();
    switch (_dockView->dockEdge()) {
    case 0:
    case KSDockView::kEdgeBottom:
    case 15:
        // From where the page control stands untransformed.
        dock = control = AffineTransform::makeTranslation(
            0, (scalingView()->bounds().maxY() - (pageControl()->center().y - pageControl()->bounds().height() / 2)) *
                   fraction);
        break;
    case KSDockView::kEdgeTop: dock = AffineTransform::makeTranslation(0, -length * fraction); break;
    case KSDockView::kEdgeLeft: dock = AffineTransform::makeTranslation(-length * fraction, 0); break;
    case KSDockView::kEdgeRight: dock = AffineTransform::makeTranslation(length * fraction, 0); break;
    default: break;
    }
    _dockView->setTransform(dock);
    pageControl()->setTransform(control);
}
