/*
 * Writes each event to the system log as one line and keeps its separate lines in a bounded queue.
 */
#include "power/ServiceEventLog.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

namespace {

Logger& serviceEventLogger() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.diagnostics", "ServiceEvent");
    return logger;
}

} // namespace

std::shared_ptr<ServiceEventLog> ServiceEventLog::sharedInstance() {
    return SharedInstance<ServiceEventLog>::get([] { return std::make_shared<ServiceEventLog>(); });
}

void ServiceEventLog::logEvent(std::vector<std::string> lines) {
    std::string joined;
    for (const auto& line : lines) {
        // The lines "a", "b" and "c" become "a | b | c".
        joined += (joined.empty() ? "" : " | ") + line;
    }
    serviceEventLogger().log("%{public}@", joined);
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(lines));
    // Each call adds one event, so removing one is enough: the 101st pushes out the oldest.
    if (_events.size() > kKeptEvents) {
        _events.pop_front();
    }
}

std::vector<std::vector<std::string>> ServiceEventLog::recentEvents() const {
    std::lock_guard lock(_mutex);
    return {_events.begin(), _events.end()};
}
