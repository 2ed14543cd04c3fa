/*
 * Keeps one process-wide registry of sinks and settings and passes log records on to the sinks.
 * The sink list is read and changed under a mutex, while the private-data setting is an atomic
 * used without it. Writing works on a snapshot of the list, so a sink that another thread removes
 * meanwhile may still receive that record.
 */
#include "foundation/Log.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/StandardErrorLogSink.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    // Declared before sinks, whose initializer copies this pointer; members are initialized in
    // declaration order.
    std::shared_ptr<StandardErrorLogSink> standardError = std::make_shared<StandardErrorLogSink>();
    std::vector<std::shared_ptr<LogSink>> sinks{standardError};
    std::atomic<bool> privateDataEnabled{false};
};

// Never destroyed: code may log while the process exits.
Registry& registry() {
    static Registry* shared = new Registry;
    return *shared;
}

} // namespace

void Log::addSink(std::shared_ptr<LogSink> sink) {
    KS_PARAMETER_ASSERT(sink != nullptr);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.sinks.begin(), r.sinks.end(), sink) == r.sinks.end()) {
        r.sinks.push_back(std::move(sink));
    }
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase(r.sinks, sink);
}

std::vector<std::shared_ptr<LogSink>> Log::sinks() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.sinks;
}

std::shared_ptr<StandardErrorLogSink> Log::standardErrorSink() {
    return registry().standardError;
}

bool Log::isPrivateDataEnabled() {
    return registry().privateDataEnabled.load();
}

void Log::setPrivateDataEnabled(bool enabled) {
    registry().privateDataEnabled.store(enabled);
}

bool Log::acceptsLevel(LogLevel level) {
    auto& r = registry();
    // The lock is held while the sinks answer, so a sink's acceptsLevel must not call a Log
    // function that takes this non-recursive mutex.
    std::lock_guard lock(r.mutex);
    return std::any_of(r.sinks.begin(), r.sinks.end(),
                       [level](const auto& sink) { return sink->acceptsLevel(level); });
}

void Log::write(const LogRecord& record) {
    // Sinks are called outside the lock, so one may log or change the sinks.
    for (const auto& sink : sinks()) {
        if (sink->acceptsLevel(record.level)) {
            sink->write(record);
        }
    }
}
