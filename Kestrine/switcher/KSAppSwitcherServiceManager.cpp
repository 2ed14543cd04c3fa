#include "switcher/KSAppSwitcherServiceManager.h"

#include "switcher/KSAppSwitcherService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

std::shared_ptr<KSAppSwitcherServiceManager> KSAppSwitcherServiceManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSAppSwitcherServiceManager>::get(
        [] { return std::make_shared<KSAppSwitcherServiceManager>(); });
}

void KSAppSwitcherServiceManager::registerService(const std::shared_ptr<KSAppSwitcherService>& service) {
    if (!service || std::ranges::find(_services, service) != _services.end()) {
        return;
    }
    _services.push_back(service);
    _post(KSAppSwitcherServiceAddedNotification, service);
}

void KSAppSwitcherServiceManager::unregisterService(const std::shared_ptr<KSAppSwitcherService>& service) {
    const auto found = std::ranges::find(_services, service);
    if (found == _services.end()) {
        return;
    }
    _services.erase(found);
    _post(KSAppSwitcherServiceRemovedNotification, service);
}

void KSAppSwitcherServiceManager::_post(std::string_view name, const std::shared_ptr<KSAppSwitcherService>& service) {
    NotificationCenter::defaultCenter()->post(std::string(name), sharedFromThis<KSAppSwitcherServiceManager>(),
                                              Value(Value::Dictionary{{std::string(KSAppSwitcherServiceKey),
                                                                       Value(std::static_pointer_cast<Object>(service))}}));
}
