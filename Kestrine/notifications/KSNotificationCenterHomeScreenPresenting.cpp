/*
 * Reports whether the notification centre is visible and presents it with animation, fetching the
 * controllers afresh on each call.
 */
#include "notifications/KSNotificationCenterHomeScreenPresenting.h"

#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"

bool KSNotificationCenterHomeScreenPresenting::isNotificationCenterVisible() {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    return notificationCenter && notificationCenter->isVisible();
}

void KSNotificationCenterHomeScreenPresenting::presentNotificationCenterIfGestureAllowed() {
    const auto bulletins = KSShellServices::current().banners().bulletinWindowControllerIfExists();
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    // Permission comes from the bulletin window controller, so its absence counts as a refusal,
    // and the gesture is then ignored even if the notification centre exists.
    if (bulletins && bulletins->allowsShowNotificationsGesture() && notificationCenter) {
        notificationCenter->presentAnimated(true);
    }
}
