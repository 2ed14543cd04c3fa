#include "notifications/KSNotificationBannerDestination.h"

#include "usernotifications/NCNotificationDispatcher.h"

bool KSNotificationBannerDestination::canReceiveNotificationRequest(
    const NCNotificationRequestRef& request) const {
    NCLogDispatch().log("Destination %{public}@ can receive notification %{public}@: %d", className(),
                        NCLogDigest(request->notificationIdentifier()), false);
    return false;
}

void KSNotificationBannerDestination::presentModalBannerForNotificationRequest(
    const NCNotificationRequestRef& request, const NCNotificationActionRef&) {
    if (!request) {
        return;
    }
    NCLogDispatch().error("Destination %{public}@ cannot present notification %{public}@ as a modal banner",
                          className(), NCLogDigest(request->notificationIdentifier()));
}
