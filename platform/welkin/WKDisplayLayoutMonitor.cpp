#include "welkin/WKDisplayLayoutMonitor.h"

#include "welkin/WKDisplayLayoutLog.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace {

struct SharedMonitors {
    std::mutex mutex;
    std::map<WKSDisplayType, std::shared_ptr<WKDisplayLayoutMonitor>> monitors;
};

} // namespace

std::shared_ptr<WKDisplayLayoutMonitor> WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType displayType) {
    if (!WKSDisplayTypeNumber::forDisplayType(displayType)) {
        return monitorForDisplayType(displayType);
    }
    const auto shared = SharedInstance<SharedMonitors>::get([] { return std::make_shared<SharedMonitors>(); });
    std::lock_guard lock(shared->mutex);
    std::shared_ptr<WKDisplayLayoutMonitor>& monitor = shared->monitors[displayType];
    if (!monitor) {
        monitor = monitorForDisplayType(displayType);
    }
    return monitor;
}

std::shared_ptr<WKDisplayLayoutMonitor> WKDisplayLayoutMonitor::monitorForDisplayType(WKSDisplayType displayType) {
    if (!WKSDisplayTypeNumber::forDisplayType(displayType)) {
        WKLogDisplayLayout().error("Refusing a display-layout monitor for display type %d: not a display type",
                                   displayType);
        return nullptr;
    }
    auto monitor = std::make_shared<WKDisplayLayoutMonitor>(displayType);
    monitor->_startWatching();
    return monitor;
}

WKDisplayLayoutMonitor::~WKDisplayLayoutMonitor() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void WKDisplayLayoutMonitor::_startWatching() {
    const std::weak_ptr<WKDisplayLayoutMonitor> weakSelf = sharedFromThis<WKDisplayLayoutMonitor>();
    NotificationCenter::defaultCenter()->addObserver(weakSelf, std::string(WKDisplayLayoutDidUpdateNotification),
                                                     WKSDisplayTypeNumber::forDisplayType(_displayType),
                                                     [weakSelf](const Notification&) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->_layoutDidUpdate();
                                                         }
                                                     });
}

std::shared_ptr<const WKDisplayLayout> WKDisplayLayoutMonitor::currentLayout() const {
    return WKDisplayLayoutTransition::layoutForDisplayType(_displayType);
}

void WKDisplayLayoutMonitor::addObserver(const std::shared_ptr<WKDisplayLayoutObserver>& observer) {
    _observers.add(observer);
}

void WKDisplayLayoutMonitor::removeObserver(const WKDisplayLayoutObserver* observer) {
    _observers.remove(observer);
}

void WKDisplayLayoutMonitor::_layoutDidUpdate() {
    const auto self = sharedFromThis<WKDisplayLayoutMonitor>();
    const std::shared_ptr<const WKDisplayLayout> layout = currentLayout();
    _observers.enumerate(
        [&](WKDisplayLayoutObserver& observer) { observer.layoutMonitorDidUpdateDisplayLayout(self, layout); });
}

std::string WKDisplayLayoutMonitor::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(static_cast<std::int64_t>(_displayType), "displayType");
    return builder.build();
}
