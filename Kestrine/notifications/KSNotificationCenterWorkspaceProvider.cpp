#include "notifications/KSNotificationCenterWorkspaceProvider.h"

#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "workspace/KSPresentationHost.h"

bool KSNotificationCenterWorkspaceProvider::isNotificationCenterVisible() const {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    return notificationCenter && notificationCenter->isVisible();
}

bool KSNotificationCenterWorkspaceProvider::isNotificationCenterVisibleOnceMade() {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    return notificationCenter && notificationCenter->isVisible();
}

void KSNotificationCenterWorkspaceProvider::presentNotificationCenter() {
    KSShellServices::current().notifications().notificationCenterController()->presentAnimated(true);
}

void KSNotificationCenterWorkspaceProvider::dismissNotificationCenterIfVisible() {
    if (const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
        notificationCenter && notificationCenter->isVisible()) {
        notificationCenter->dismissAnimated(true);
    }
}

double KSNotificationCenterWorkspaceProvider::notificationCenterTransitionDuration() const {
    return KSNotificationCenterController::kTransitionAnimationDuration;
}

void KSNotificationCenterWorkspaceProvider::dismissNotificationCenterWithStepper(
    std::function<void(double)> stepper, std::function<void()> completion) {
    KSShellServices::current()
        .notifications()
        .notificationCenterController()
        ->dismissAnimatedFromCurrentStateWithStepperCompletion(true, false, std::move(stepper),
                                                               std::move(completion));
}

bool KSNotificationCenterWorkspaceProvider::isPresentingBannerInLongLook() const {
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto& dispatcher = host ? host->notificationDispatcher() : nullptr;
    const auto& banners = dispatcher ? dispatcher->bannerDestination() : nullptr;
    return banners && banners->isPresentingBannerInLongLook();
}
