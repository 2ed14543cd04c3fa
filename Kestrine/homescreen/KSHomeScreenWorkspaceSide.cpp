#include "homescreen/KSHomeScreenWorkspaceSide.h"

#include "base/KSShellServices.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"
#include "homescreen/KSUIController.h"

#include <utility>

std::shared_ptr<KSUIAnimationZoomApp>
KSHomeScreenWorkspaceSide::makeZoomAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                             KSUIAnimationZoomApp::ZoomDirection direction) {
    return std::make_shared<KSUIAnimationHomeScreenZoomApp>(std::move(request), direction);
}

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

float KSHomeScreenWorkspaceSide::batteryCapacity() const {
    const auto ui = _services.homeScreen().uiControllerIfExists();
    return ui ? ui->batteryCapacity() : 0.0F;
}
