#include "usernotifications/UserNotificationServer.h"

#include "usernotifications/UserNotificationCenter.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<UserNotificationServer> UserNotificationServer::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<UserNotificationServer>::get([] { return std::make_shared<UserNotificationServer>(); });
}

std::shared_ptr<UserNotificationServer> UserNotificationServer::sharedInstanceIfExists() {
    return SharedInstance<UserNotificationServer>::ifExists();
}

bool UserNotificationServer::startWithSystemStateProvider(
    std::shared_ptr<UserNotificationSystemStateProviding> provider) {
    KS_ASSERT_MAIN_THREAD();
    if (isRunning() || !provider) {
        Logger::forSubsystemCategory("com.orvane.usernotifications", "Server")
            .error(isRunning() ? "The notification server already runs" : "No system-state provider");
        return false;
    }
    _systemStateProvider = std::move(provider);
    return true;
}

void UserNotificationServer::removeAllDeliveredNotificationsForBundleIdentifier(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    UserNotificationCenter::centerForBundleIdentifier(bundleIdentifier)->removeAllDeliveredNotifications();
}
