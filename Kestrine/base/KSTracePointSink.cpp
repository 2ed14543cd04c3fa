/*
 * Records emitted trace points in two parallel queues under one mutex, dropping the oldest at
 * capacity, and logs them. KSTracePoint feeds the shared sink that the base services make on first
 * use.
 */
#include "base/KSTracePointSink.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSTracePointSink> KSTracePointSink::create() {
    return std::make_shared<KSTracePointSink>();
}

std::shared_ptr<KSTracePointSink> KSBaseServices::tracePointSink() {
    return _made(_tracePointSink, &KSTracePointSink::create);
}

void KSTracePointSink::emit(std::uint32_t code, const Arguments& arguments) {
    {
        std::lock_guard lock(_mutex);
        // Both queues lose their front together, so equal positions still belong to the same trace
        // point.
        if (_codes.size() == kCapacity) {
            _codes.pop_front();
            _arguments.pop_front();
        }
        _codes.push_back(code);
        _arguments.push_back(arguments);
    }
    // Logged after the lock is released, so other threads don't wait for the log.
    KSLogCommon().debug("Trace point 0x%08X", code);
}

std::vector<std::uint32_t> KSTracePointSink::emittedCodes() const {
    std::lock_guard lock(_mutex);
    return {_codes.begin(), _codes.end()};
}

std::vector<KSTracePointSink::Arguments> KSTracePointSink::emittedArguments() const {
    std::lock_guard lock(_mutex);
    return {_arguments.begin(), _arguments.end()};
}

void KSTracePoint(std::uint32_t code, const KSTracePointSink::Arguments& arguments) {
    KSShellServices::current().base().tracePointSink()->emit(code, arguments);
}
