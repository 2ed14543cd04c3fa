#include "notifications/KSNotificationCenterController.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSNotificationCenterController> KSNotificationCenterController::sharedInstance() {
    return SharedInstance<KSNotificationCenterController>::get(
        [] { return std::make_shared<KSNotificationCenterController>(); });
}

std::shared_ptr<KSNotificationCenterController> KSNotificationCenterController::sharedInstanceIfExists() {
    return SharedInstance<KSNotificationCenterController>::ifExists();
}
