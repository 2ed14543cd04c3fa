#include "notifications/KSNotificationCenterDestination.h"

#include "usernotifications/NCNotificationDispatcher.h"

void KSNotificationCenterDestination::postNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().debug("Destination %{public}@ received notification %{public}@", className(),
                          NCLogDigest(request->notificationIdentifier()));
}

void KSNotificationCenterDestination::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().debug("Destination %{public}@ modifying notification %{public}@", className(),
                          NCLogDigest(request->notificationIdentifier()));
}

void KSNotificationCenterDestination::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().debug("Destination %{public}@ withdrawing notification %{public}@", className(),
                          NCLogDigest(request->notificationIdentifier()));
}
