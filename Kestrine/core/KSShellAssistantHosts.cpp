#include "core/KSShellAssistantHosts.h"

#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterViewController.h"

#include "toolkit/TKScreen.h"

#include <utility>

namespace {

std::shared_ptr<KSCorvidScreenController> currentCorvidScreenController() {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    return manager ? manager->currentScreenController() : nullptr;
}

} // namespace

bool KSShellAssistantCorvidScreenHost::isCorvidActive() {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    return manager && manager->isCorvidActive();
}

std::shared_ptr<KSAssistantCorvidPresenting> KSShellAssistantCorvidScreenHost::currentCorvidPresenter() {
    return currentCorvidScreenController();
}

std::shared_ptr<TKScreen> KSShellAssistantCorvidScreenHost::currentCorvidScreen() {
    return currentCorvidScreenController()->sessionConfiguration()->screen();
}

int KSShellAssistantCorvidScreenHost::currentCorvidScreenState() {
    const auto controller = currentCorvidScreenController();
    return controller ? static_cast<int>(controller->state()) : -1;
}

std::string KSShellAssistantCorvidScreenHost::corvidClientIdentifier() {
    return KSCorvidScreenController::kClientIdentifier;
}

bool KSShellAssistantNotificationCenterHost::isNotificationCenterShowing() {
    const auto center = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    return center && center->isVisible() &&
           (center->isTransitioning() ? !center->viewController()->isGrabberLocked()
                                      : !center->isGrabberVisible());
}

Rect KSShellAssistantNotificationCenterHost::notificationCenterContentFrame() {
    const auto center = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    return center ? center->viewController()->contentFrame() : Rect{};
}

void KSShellAssistantNotificationCenterHost::dismissNotificationCenterWithStepperCompletion(
    std::function<void(double)> stepper, std::function<void()> completion) {
    if (const auto center = KSShellServices::current().notifications().notificationCenterControllerIfExists()) {
        center->dismissAnimatedFromCurrentStateWithStepperCompletion(true, false, std::move(stepper),
                                                                     std::move(completion));
    }
}

void KSShellAssistantNotificationCenterHost::setBannerWindowAboveAssistant(bool above) {
    if (const auto controller = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
        controller->setWindowAboveAssistant(above);
    }
}

TKInterfaceOrientation KSShellAssistantNotificationCenterHost::bannerWindowOrientation() {
    const auto controller = KSShellServices::current().banners().bulletinWindowControllerIfExists();
    const auto window = controller ? controller->window() : nullptr;
    return window ? window->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}
