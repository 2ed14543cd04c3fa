/*
 * Writes each reported installation step to the log and to a bounded in-memory queue, of which
 * entries() hands out a copy.
 */
#include "welkin/WKAppLibraryLogger.h"

#include "welkin/WKApplicationLibrary.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<WKAppLibraryLogger> WKAppLibraryLogger::sharedInstance() {
    return SharedInstance<WKAppLibraryLogger>::get([] { return std::make_shared<WKAppLibraryLogger>(); });
}

void WKAppLibraryLogger::logToAggregateInstallationLogStepSuccessBundleIDDescription(int log, int step, bool success,
                                                                                     const std::string& bundleID,
                                                                                     std::string_view description) {
    WKLogAppLibrary().log("[installation log %d] step %d %{public}@ %{public}@: %{public}@", log, step,
                          success ? "succeeded" : "failed", bundleID, description);
    // The lock covers the queue but not the log call above, so two threads' steps may stand in the
    // log in another order than in the queue.
    std::lock_guard lock(_mutex);
    _entries.push_back({log, step, success, bundleID, std::string(description)});
    // One entry comes in per call, so dropping one is enough: the 501st pushes out the first.
    if (_entries.size() > kCapacity) {
        _entries.pop_front();
    }
}

std::vector<WKAppLibraryLogger::Entry> WKAppLibraryLogger::entries() const {
    std::lock_guard lock(_mutex);
    return {_entries.begin(), _entries.end()};
}
