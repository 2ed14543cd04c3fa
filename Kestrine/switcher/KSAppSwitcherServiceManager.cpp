/*
 * Keeps the registered switcher services and announces changes to them. The set is made by the
 * first registration and stays from then on, so before it the snapshot is null, while after the
 * last removal it is an empty set. Registering and unregistering change the set first and post
 * afterwards, so that an observer reading services() finds the new state.
 */
#include "switcher/KSAppSwitcherServiceManager.h"

#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceSet.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kCreationBeganTracePoint = 730083104;
constexpr std::uint32_t kCreationEndedTracePoint = 730083108;

} // namespace

std::shared_ptr<KSAppSwitcherServiceManager> KSAppSwitcherServiceManager::create() {
    KS_ASSERT_MAIN_THREAD();
    // The registry's making is timed between two trace points.
    KSTracePoint(kCreationBeganTracePoint);
    auto manager = std::make_shared<KSAppSwitcherServiceManager>();
    KSTracePoint(kCreationEndedTracePoint);
    return manager;
}

std::shared_ptr<KSAppSwitcherServiceManager> KSSwitcherServices::appSwitcherServiceManager() {
    return _made(_appSwitcherServiceManager, &KSAppSwitcherServiceManager::create);
}

// One static empty vector stands in before the first registration, so that two calls in a row give
// iterators into the same list, which the searches below compare.
const std::vector<std::shared_ptr<KSAppSwitcherService>>& KSAppSwitcherServiceManager::services() const {
    static const std::vector<std::shared_ptr<KSAppSwitcherService>> none;
    return _services ? _services->services() : none;
}

std::shared_ptr<KSAppSwitcherServiceSet> KSAppSwitcherServiceManager::registeredServicesSnapshot() const {
    return _services ? _services->copy() : nullptr;
}

void KSAppSwitcherServiceManager::registerService(const std::shared_ptr<KSAppSwitcherService>& service) {
    if (!service || std::ranges::find(services(), service) != services().end()) {
        return;
    }
    if (!_services) {
        _services = std::make_shared<KSAppSwitcherServiceSet>();
    }
    _services->addService(service);
    _post(KSAppSwitcherServiceAddedNotification, service);
}

void KSAppSwitcherServiceManager::unregisterService(const std::shared_ptr<KSAppSwitcherService>& service) {
    if (!service || std::ranges::find(services(), service) == services().end()) {
        return;
    }
    _services->removeService(service);
    _post(KSAppSwitcherServiceRemovedNotification, service);
}

// sharedFromThis needs the manager to be owned by a shared pointer, as create() makes it.
void KSAppSwitcherServiceManager::_post(std::string_view name, const std::shared_ptr<KSAppSwitcherService>& service) {
    NotificationCenter::defaultCenter()->post(std::string(name), sharedFromThis<KSAppSwitcherServiceManager>(),
                                              Value(Value::Dictionary{{std::string(KSAppSwitcherServiceKey),
                                                                       Value(std::static_pointer_cast<Object>(service))}}));
}
