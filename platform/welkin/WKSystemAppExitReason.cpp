/*
 * Holds one number in a registry singleton that the getter and the setter both reach through
 * shared(). The number starts at 0, so a read before any store gives 0.
 */
#include "welkin/WKSystemAppExitReason.h"

#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <memory>

namespace {

struct WKSystemAppExitRecord {
    std::atomic<std::uint32_t> lastExitReason{0};

    static std::shared_ptr<WKSystemAppExitRecord> shared() {
        return SharedInstance<WKSystemAppExitRecord>::get([] { return std::make_shared<WKSystemAppExitRecord>(); });
    }
};

} // namespace

std::uint32_t WKSystemAppLastExitReason() {
    return WKSystemAppExitRecord::shared()->lastExitReason.load();
}

void WKSystemAppSetLastExitReason(std::uint32_t exitReason) {
    WKSystemAppExitRecord::shared()->lastExitReason.store(exitReason);
}
