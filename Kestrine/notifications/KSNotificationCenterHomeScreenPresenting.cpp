#include "notifications/KSNotificationCenterHomeScreenPresenting.h"

#include "banners/KSBulletinWindowController.h"
#include "notifications/KSNotificationCenterController.h"

bool KSNotificationCenterHomeScreenPresenting::isNotificationCenterVisible() {
    const auto notificationCenter = KSNotificationCenterController::sharedInstanceIfExists();
    return notificationCenter && notificationCenter->isVisible();
}

void KSNotificationCenterHomeScreenPresenting::presentNotificationCenterIfGestureAllowed() {
    const auto bulletins = KSBulletinWindowController::sharedInstanceIfExists();
    const auto notificationCenter = KSNotificationCenterController::sharedInstanceIfExists();
    if (bulletins && bulletins->allowsShowNotificationsGesture() && notificationCenter) {
        notificationCenter->presentAnimated(true);
    }
}
