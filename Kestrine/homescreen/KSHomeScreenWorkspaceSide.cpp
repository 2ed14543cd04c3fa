/*
 * Answers the workspace's questions about the home screen by forwarding them to the icon
 * controller and the UI controller that the shell services hold, keeping no state beyond a
 * reference to those services. How a controller is reached matters: iconController() makes one
 * when it is missing, while the IfExists getters leave an unmade home screen unmade and the method
 * then falls back to doing nothing or to null, false or 0. The getter a method uses therefore
 * decides whether merely asking has side effects. Methods that look at the pages go through one
 * helper, which gives no view until the root folder has been built.
 */
#include "homescreen/KSHomeScreenWorkspaceSide.h"

#include "base/KSShellServices.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"
#include "homescreen/KSUIController.h"

#include "toolkit/TKStatusBar.h"

#include <utility>

namespace {

// The root list's view, once the icons and their root folder are made.
std::shared_ptr<KSRootFolderView> rootFolderViewOf(const std::shared_ptr<KSIconController>& icons) {
    // One branch is nullptr, so the conditional yields a new shared_ptr, and the const reference
    // keeps that copy alive to the end of the function.
    const auto& rootController = icons ? icons->_rootFolderController() : nullptr;
    return rootController ? rootController->rootFolderView() : nullptr;
}

} // namespace

std::shared_ptr<KSUIAnimationZoomApp>
KSHomeScreenWorkspaceSide::makeZoomAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                             KSUIAnimationZoomApp::ZoomDirection direction) {
    return std::make_shared<KSUIAnimationHomeScreenZoomApp>(std::move(request), direction);
}

// Makes the icon controller when there is none yet, except in a login session, where
// iconController() gives null and so does this. model() also lays the model out on its first use;
// existingIconModel() avoids making the controller but not that layout.
std::shared_ptr<KSIconModel> KSHomeScreenWorkspaceSide::iconModel() {
    const auto icons = _services.homeScreen().iconController();
    return icons ? icons->model() : nullptr;
}

std::shared_ptr<KSIcon> KSHomeScreenWorkspaceSide::expandedIcon() {
    return _services.homeScreen().iconController()->expandedIcon();
}

void KSHomeScreenWorkspaceSide::popToCurrentRootIconList() {
    _services.homeScreen().iconController()->popToCurrentRootIconList();
}

std::shared_ptr<TKView> KSHomeScreenWorkspaceSide::iconListView() {
    return _services.homeScreen().iconController()->view();
}

std::shared_ptr<KSIconModel> KSHomeScreenWorkspaceSide::existingIconModel() {
    const auto icons = _services.homeScreen().iconControllerIfExists();
    return icons ? icons->model() : nullptr;
}

void KSHomeScreenWorkspaceSide::scrollToIconListContainingIcon(const std::shared_ptr<KSIcon>& icon, bool animate) {
    if (const auto icons = _services.homeScreen().iconControllerIfExists()) {
        icons->scrollToIconListContainingIconAnimate(icon, animate);
    }
}

void KSHomeScreenWorkspaceSide::disableReachabilityImmediately(bool immediately) {
    if (const auto icons = _services.homeScreen().iconControllerIfExists()) {
        icons->disableReachabilityImmediately(immediately);
    }
}

// A leaf child (an application) fails the cast, so this concerns folders alone. currentOperation()
// is the direction the animator heads in now: an opening that was turned round counts as closing,
// and a closing that was turned round does not.
bool KSHomeScreenWorkspaceSide::isClosingFolder() const {
    const auto icons = _services.homeScreen().iconControllerIfExists();
    const auto& animator = icons ? icons->currentTransitionAnimator() : nullptr;
    return animator && std::dynamic_pointer_cast<KSFolderController>(animator->childViewController()) &&
           animator->currentOperation() == KSHomeScreenIconTransitionOperation::Closing;
}

void KSHomeScreenWorkspaceSide::dismissApplicationShareSheet() {
    if (const auto icons = _services.homeScreen().iconControllerIfExists()) {
        icons->dismissApplicationShareSheetIfPresentedCompletion(false, nullptr);
    }
}

std::shared_ptr<KSSearchableIcons> KSHomeScreenWorkspaceSide::existingSearchableIcons() {
    return _services.homeScreen().iconControllerIfExists();
}

bool KSHomeScreenWorkspaceSide::isEditingIcons() const {
    const auto icons = _services.homeScreen().iconControllerIfExists();
    return icons && icons->isEditing();
}

// Adds the first list's top inset to the difference between the status bar and its default height.
// An inset of 30 under a bar 20 taller than the default gives 50; without a first list just the 20
// remains, and without a root view the answer is 0.
double KSHomeScreenWorkspaceSide::firstIconListTopOffset() const {
    const auto view = rootFolderViewOf(_services.homeScreen().iconControllerIfExists());
    if (!view) {
        return 0;
    }
    double offset = 0;
    if (const auto first = view->iconListViewAtIndex(0)) {
        offset += first->topIconInset();
    }
    // The home screen's status bar shows at its default height.
    offset += view->statusBarHeight() - TKStatusBar::kDefaultHeight;
    return offset;
}

double KSHomeScreenWorkspaceSide::dockDefaultHeight() const {
    return KSDockIconListView::defaultHeight();
}

void KSHomeScreenWorkspaceSide::setAllowIconRotationForReason(bool allow, const std::string& reason) {
    if (const auto ui = _services.homeScreen().uiControllerIfExists()) {
        ui->setAllowIconRotationForReason(allow, reason);
    }
}

void KSHomeScreenWorkspaceSide::restoreContent() {
    _services.homeScreen().uiController()->restoreContent();
}

void KSHomeScreenWorkspaceSide::restoreContentAndUnscatterIconsAnimatedWithCompletion(
    bool animated, std::function<void(bool finished)> completion) {
    _services.homeScreen().uiController()->restoreContentAndUnscatterIconsAnimatedWithCompletion(animated, std::move(completion));
}

bool KSHomeScreenWorkspaceSide::isUIMade() const {
    return _services.homeScreen().uiControllerIfExists() != nullptr;
}

void KSHomeScreenWorkspaceSide::tearDownIconListAndBar() {
    if (const auto ui = _services.homeScreen().uiControllerIfExists()) {
        ui->tearDownIconListAndBar();
    }
}

void KSHomeScreenWorkspaceSide::clearSwitchAppList() {
    if (const auto ui = _services.homeScreen().uiControllerIfExists()) {
        ui->clearSwitchAppList();
    }
}

bool KSHomeScreenWorkspaceSide::isAppSwitcherShowing() const {
    const auto ui = _services.homeScreen().uiControllerIfExists();
    return ui && ui->isAppSwitcherShowing();
}

// The 0 also stands for "no UI controller yet", so ask isUIMade() first where the difference
// matters.
float KSHomeScreenWorkspaceSide::batteryCapacity() const {
    const auto ui = _services.homeScreen().uiControllerIfExists();
    return ui ? ui->batteryCapacity() : 0.0F;
}

bool KSHomeScreenWorkspaceSide::hasTodayPage() const {
    const auto root = rootFolderViewOf(_services.homeScreen().iconControllerIfExists());
    return root && root->_minusPageCount() != 0;
}

// The completion must hold a function, because it is called without a check. Without a root view
// it runs before this method returns; otherwise it runs when the scroll ends.
void KSHomeScreenWorkspaceSide::scrollToTodayPage(std::function<void(bool shown)> completion) {
    const auto icons = _services.homeScreen().iconControllerIfExists();
    const auto root = rootFolderViewOf(icons);
    if (!root) {
        completion(false);
        return;
    }
    icons->searchPresentation().dismissTopEdgeQuesa(false);
    // Held weakly so that a scroll under way does not keep a replaced root view alive. Once the
    // view is gone the completion hears false.
    const std::weak_ptr<KSRootFolderView> weakRoot = root;
    root->setCurrentPageIndexAnimatedCompletion(-1, true, [weakRoot, completion = std::move(completion)] {
        const auto view = weakRoot.lock();
        // Reports where the view came to rest rather than that the scroll ended: a scroll taken to
        // another page on its way answers false.
        completion(view && view->currentPageIndex() == -1);
    });
}
