#include "homescreen/KSRootFolderController.h"

#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSRootIconListView.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSRootFolder.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"

#include <algorithm>

namespace {

// The home-screen rotation style of large phones, whose dock moves to the side in landscape.
constexpr int kSideDockRotationStyle = 2;
// Over a side dock the outermost points at the screen's edge still start auto-scroll.
constexpr double kSideDockAutoscrollMargin = 8;

bool isLandscape(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::LandscapeRight || orientation == TKInterfaceOrientation::LandscapeLeft;
}

} // namespace

KSRootFolderController::KSRootFolderController(TKInterfaceOrientation orientation,
                                               std::shared_ptr<KSIconViewMap> viewMap)
    : KSFolderController(orientation, std::move(viewMap)) {}

std::shared_ptr<KSRootFolderController> KSRootFolderController::make(std::shared_ptr<KSRootFolder> folder,
                                                                     TKInterfaceOrientation orientation,
                                                                     std::shared_ptr<KSIconViewMap> viewMap) {
    auto controller = std::make_shared<KSRootFolderController>(orientation, std::move(viewMap));
    controller->_setUpWithFolder(std::move(folder));
    if (KSIconListView::homeScreenRotationStyle() == kSideDockRotationStyle) {
        if (const auto view = controller->rootFolderView()) {
            view->setDockEdge(dockEdgeForOrientationRotationStyle(orientation, kSideDockRotationStyle));
        }
        if (const auto dock = controller->dockListView()) {
            dock->setLayoutReversed(dockLayoutReversedForOrientationRotationStyle(orientation, kSideDockRotationStyle));
        }
        controller->_managesStatusBarWidth = true;
    }
    // The view's pull-down search and today hosts are this controller's children.
    if (const auto view = controller->rootFolderView();
        view && view->pullDownSearchViewController() && view->searchableTodayViewController()) {
        const std::shared_ptr<TKViewController> pullDown = view->pullDownSearchViewController();
        const std::shared_ptr<TKViewController> today = view->searchableTodayViewController();
        controller->addChildViewController(pullDown);
        controller->addChildViewController(today);
        today->didMoveToParentViewController(controller);
        pullDown->didMoveToParentViewController(controller);
    }
    return controller;
}

std::shared_ptr<KSRootFolder> KSRootFolderController::rootFolder() const {
    return std::dynamic_pointer_cast<KSRootFolder>(folder());
}

std::shared_ptr<KSRootFolderView> KSRootFolderController::rootFolderView() const {
    return std::dynamic_pointer_cast<KSRootFolderView>(contentView());
}

void KSRootFolderController::setIdleText(const std::optional<std::string>& text) {
    if (const auto view = rootFolderView()) view->setIdleText(text);
}

std::shared_ptr<KSFolderView> KSRootFolderController::_makeContentView() {
    auto view = std::make_shared<KSRootFolderView>(rootFolder(), orientation(), viewMap());
    view->_setUpRootFolderView();
    return view;
}

KSIconListViewClass KSRootFolderController::listViewClass() const {
    return KSIconListViewClass::of<KSRootIconListView>();
}

bool KSRootFolderController::setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                                   Completion completion) {
    if (index == kDockListIndex) {
        if (completion) completion();
        return false;
    }
    return KSFolderController::setCurrentPageIndexAnimatedCompletion(index, animated, std::move(completion));
}

bool KSRootFolderController::isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const {
    if (KSFolderController::isDisplayingIcon(icon)) return true;
    const auto dock = dockListView();
    return dock && icon && dock->containsIcon(icon.get());
}

bool KSRootFolderController::_listIndexIsVisible(std::size_t index) const {
    return index == static_cast<std::size_t>(kDockListIndex) || KSFolderController::_listIndexIsVisible(index);
}

std::shared_ptr<KSDockIconListView> KSRootFolderController::dockListView() const {
    const auto view = rootFolderView();
    return view ? view->dockListView() : nullptr;
}

std::uint64_t KSRootFolderController::dockEdge() const {
    const auto view = rootFolderView();
    const auto& dock = view ? view->dockView() : nullptr;
    return dock ? dock->dockEdge() : KSDockView::kEdgeBottom;
}

Rect KSRootFolderController::_autoscrollExclusionRegion() const {
    const auto view = rootFolderView();
    const auto& dock = view ? view->dockView() : nullptr;
    if (!dock || !dock->superview()) return Rect{};
    Rect region = dock->superview()->convertRectToView(dock->frame(), view);
    if (dock->dockEdge() == KSDockView::kEdgeRight) {
        region.size.width = std::max(0.0, region.size.width - kSideDockAutoscrollMargin);
    }
    return region;
}

std::vector<std::shared_ptr<KSFolderController>> KSRootFolderController::folderControllers() {
    std::vector<std::shared_ptr<KSFolderController>> controllers;
    for (auto controller = sharedFromThis<KSFolderController>(); controller;
         controller = controller->innerFolderController()) {
        controllers.push_back(controller);
    }
    return controllers;
}

std::uint64_t KSRootFolderController::dockEdgeForOrientationRotationStyle(TKInterfaceOrientation orientation,
                                                                          int rotationStyle) {
    return rotationStyle == kSideDockRotationStyle && isLandscape(orientation) ? KSDockView::kEdgeRight
                                                                               : KSDockView::kEdgeBottom;
}

bool KSRootFolderController::dockLayoutReversedForOrientationRotationStyle(TKInterfaceOrientation orientation,
                                                                          int rotationStyle) {
    return rotationStyle == kSideDockRotationStyle && isLandscape(orientation);
}

EdgeInsets KSRootFolderController::statusBarInsetsForOrientation(TKInterfaceOrientation orientation) const {
    return KSRootFolderView::_statusBarInsetsForDockEdgeDockOffscreenPercentage(
        dockEdgeForOrientationRotationStyle(orientation, KSIconListView::homeScreenRotationStyle()), 0);
}

bool KSRootFolderController::shouldOpenFolderIcon(const std::shared_ptr<KSFolderIcon>& folderIcon) const {
    if (KSFolderController::shouldOpenFolderIcon(folderIcon)) return true;
    const auto root = rootFolder();
    const auto dock = root ? root->dock() : nullptr;
    return folderIcon && dock && folderIcon->parent() == std::static_pointer_cast<KSTreeNode>(dock);
}

void KSRootFolderController::prepareToOpen() {
    KSFolderController::prepareToOpen();
    _managesStatusBarWidth = KSIconListView::homeScreenRotationStyle() == kSideDockRotationStyle;
}

void KSRootFolderController::prepareToClose() {
    KSFolderController::prepareToClose();
    _managesStatusBarWidth = false;
}

bool KSRootFolderController::hasDock() const {
    const auto root = rootFolder();
    return root && root->supportsDock();
}

void KSRootFolderController::beginAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    if (const auto view = rootFolderView()) view->beginAnimatingDockOffscreenFractionForReason(reason);
}

void KSRootFolderController::setDockOffscreenFraction(double fraction) {
    if (const auto view = rootFolderView()) view->setDockOffscreenFraction(fraction);
}

void KSRootFolderController::endAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    if (const auto view = rootFolderView()) view->endAnimatingDockOffscreenFractionForReason(reason);
}
