#include "alerts/KSAppSwitcherRemoteAlertManager.h"

#include "alerts/KSRemoteAlertAdapter.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <string>

std::shared_ptr<KSAppSwitcherRemoteAlertManager> KSAppSwitcherRemoteAlertManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSAppSwitcherRemoteAlertManager>::get(
        [] { return std::make_shared<KSAppSwitcherRemoteAlertManager>(); });
}

void KSAppSwitcherRemoteAlertManager::addRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    _remoteAlerts.push_back(alert);
    _post(KSAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, alert);
}

void KSAppSwitcherRemoteAlertManager::removeRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    std::erase(_remoteAlerts, alert);
    _post(KSAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification, alert);
}

void KSAppSwitcherRemoteAlertManager::_post(std::string_view name,
                                            const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    Value userInfo;
    userInfo.set(std::string(KSAppSwitcherRemoteAlertManagerRemoteAlertKey), Value(std::static_pointer_cast<Object>(alert)));
    NotificationCenter::defaultCenter()->post(std::string(name), nullptr, std::move(userInfo));
}
