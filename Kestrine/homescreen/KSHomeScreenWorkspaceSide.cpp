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
    const auto icons = _services.iconController();
    return icons ? icons->model() : nullptr;
}

std::shared_ptr<KSIcon> KSHomeScreenWorkspaceSide::expandedIcon() {
    return _services.iconController()->expandedIcon();
}

void KSHomeScreenWorkspaceSide::popToCurrentRootIconList() {
    _services.iconController()->popToCurrentRootIconList();
}

std::shared_ptr<TKView> KSHomeScreenWorkspaceSide::iconListView() {
    return _services.iconController()->view();
}

std::shared_ptr<KSIconModel> KSHomeScreenWorkspaceSide::existingIconModel() {
    const auto icons = _services.iconControllerIfExists();
    return icons ? icons->model() : nullptr;
}

void KSHomeScreenWorkspaceSide::scrollToIconListContainingIcon(const std::shared_ptr<KSIcon>& icon, bool animate) {
    if (const auto icons = _services.iconControllerIfExists()) {
        icons->scrollToIconListContainingIconAnimate(icon, animate);
    }
}

void KSHomeScreenWorkspaceSide::disableReachabilityImmediately(bool immediately) {
    if (const auto icons = _services.iconControllerIfExists()) {
        icons->disableReachabilityImmediately(immediately);
    }
}

bool KSHomeScreenWorkspaceSide::isClosingFolder() const {
    const auto icons = _services.iconControllerIfExists();
    const auto& animator = icons ? icons->currentTransitionAnimator() : nullptr;
    return animator && std::dynamic_pointer_cast<KSFolderController>(animator->childViewController()) &&
           animator->currentOperation() == KSHomeScreenIconTransitionOperation::Closing;
}

void KSHomeScreenWorkspaceSide::dismissApplicationShareSheet() {
    if (const auto icons = _services.iconControllerIfExists()) {
        icons->dismissApplicationShareSheetIfPresentedCompletion(false, nullptr);
    }
}

void KSHomeScreenWorkspaceSide::restoreContent() {
    _services.uiController()->restoreContent();
}

void KSHomeScreenWorkspaceSide::restoreContentAndUnscatterIconsAnimatedWithCompletion(
    bool animated, std::function<void(bool finished)> completion) {
    _services.uiController()->restoreContentAndUnscatterIconsAnimatedWithCompletion(animated, std::move(completion));
}

bool KSHomeScreenWorkspaceSide::isUIMade() const {
    return _services.uiControllerIfExists() != nullptr;
}

void KSHomeScreenWorkspaceSide::tearDownIconListAndBar() {
    if (const auto ui = _services.uiControllerIfExists()) {
        ui->tearDownIconListAndBar();
    }
}

void KSHomeScreenWorkspaceSide::clearSwitchAppList() {
    if (const auto ui = _services.uiControllerIfExists()) {
        ui->clearSwitchAppList();
    }
}

bool KSHomeScreenWorkspaceSide::isAppSwitcherShowing() const {
    const auto ui = _services.uiControllerIfExists();
    return ui && ui->isAppSwitcherShowing();
}

float KSHomeScreenWorkspaceSide::batteryCapacity() const {
    const auto ui = _services.uiControllerIfExists();
    return ui ? ui->batteryCapacity() : 0.0F;
}
