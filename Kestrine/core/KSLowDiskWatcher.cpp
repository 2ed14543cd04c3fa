#include "core/KSLowDiskWatcher.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "base/KSShellServices.h"

#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/FileSystemEventQueue.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <limits>
#include <memory>
#include <string>

namespace {

constexpr double kMinimumAlertSpacing = 300.0;

// The time of the last alert starts as early as can be, so the first event always counts.
struct LowDiskState {
    std::shared_ptr<FileSystemEventQueue> queue;
    double lastAlertTime = std::numeric_limits<double>::lowest();
};

void handleLowDiskEvent(LowDiskState& state) {
    if (!state.queue->takeEvent()) {
        return;
    }
    const double now = Clock::current().mediaTime();
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    // A clock that went back (earlier than the last alert) counts as a new period.
    const bool spaced = now < state.lastAlertTime || now - state.lastAlertTime > kMinimumAlertSpacing;
    if (spaced && !alertItems->hasAlertOfClass<KSDiskSpaceAlertItem>()) {
        alertItems->activateAlertItem(std::make_shared<KSDiskSpaceAlertItem>());
        state.lastAlertTime = now;
    }
}

} // namespace

void KSStartLowDiskWatcher() {
    std::string error;
    auto queue = FileSystemEventQueue::create(error);
    if (!queue) {
        KSLogCommon().error("Unable to create a kqueue: %{public}s", error);
        return;
    }
    if (!queue->registerFilter(kFileSystemEventLowDiskSpace | kFileSystemEventQuotaReached, error)) {
        KSLogCommon().error("Unable to register for filesystem events: %{public}s", error);
        return;
    }
    const int descriptor = queue->fileDescriptor();
    auto state = std::make_shared<LowDiskState>(LowDiskState{std::move(queue)});
    // The source keeps the queue, which closes its descriptor when the source lets it go.
    auto source = std::make_shared<FileDescriptorSource>(
        descriptor, false, [state](FileDescriptorSource&) { handleLowDiskEvent(*state); });
    RunLoop::main().addSourceForMode(std::move(source), RunLoopMode::Default);
}
