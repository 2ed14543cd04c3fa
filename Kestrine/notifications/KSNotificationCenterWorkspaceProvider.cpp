#include "notifications/KSNotificationCenterWorkspaceProvider.h"

#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationBannerWindow.h"
#include "notifications/KSNotificationCenterController.h"
#include "workspace/KSPresentationHost.h"

namespace {

// The notification centre's controller, when made.
std::shared_ptr<KSNotificationCenterController> notificationCenterIfMade() {
    return KSShellServices::current().notifications().notificationCenterControllerIfExists();
}

// The banners' destination of the presentation host's dispatcher, when there is one.
std::shared_ptr<KSNotificationBannerDestination> bannerDestination() {
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto& dispatcher = host ? host->notificationDispatcher() : nullptr;
    return dispatcher ? dispatcher->bannerDestination() : nullptr;
}

} // namespace

bool KSNotificationCenterWorkspaceProvider::isNotificationCenterVisible() const {
    const auto notificationCenter = notificationCenterIfMade();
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
    if (const auto notificationCenter = notificationCenterIfMade(); notificationCenter && notificationCenter->isVisible()) {
        notificationCenter->dismissAnimated(true);
    }
}

void KSNotificationCenterWorkspaceProvider::dismissNotificationCenterAnimated(bool animated) {
    if (const auto notificationCenter = notificationCenterIfMade()) {
        notificationCenter->dismissAnimated(animated);
    }
}

std::shared_ptr<TKWindow> KSNotificationCenterWorkspaceProvider::visibleNotificationCenterWindow() const {
    const auto notificationCenter = notificationCenterIfMade();
    return notificationCenter && notificationCenter->isVisible() ? notificationCenter->window() : nullptr;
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
    const auto banners = bannerDestination();
    return banners && banners->isPresentingBannerInLongLook();
}

std::shared_ptr<TKWindow> KSNotificationCenterWorkspaceProvider::longLookBannerWindow() const {
    const auto banners = bannerDestination();
    return banners && banners->isPresentingBannerInLongLook() && !banners->isDismissingBanner() ? banners->bannerWindow()
                                                                                                : nullptr;
}
