#include "core/KSMemoryPressure.h"

#include "workspace/KSMainWorkspace.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/MemoryPressureSource.h"
#include "foundation/NotificationCenter.h"

#include <string>
#include <utility>

void KSMemoryPressure::startObserving() {
    _memoryPressureStatus = MemoryStatus::kNormal;
    _memoryPressureSource =
        MemoryPressureSource::withMask(MemoryStatus::kNormal | MemoryStatus::kWarning, DispatchQueue::main());
    const std::weak_ptr<KSMemoryPressure> weakSelf = sharedFromThis<KSMemoryPressure>();
    _memoryPressureSource->setEventHandler([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->memoryPressureChanged(self->_memoryPressureSource->data());
        }
    });
    _memoryPressureSource->resume();
}

void KSMemoryPressure::memoryPressureChanged(std::uint64_t status) {
    if (std::exchange(_memoryPressureStatus, status) == status) {
        return;
    }
    if (status == MemoryStatus::kNormal) {
        NotificationCenter::defaultCenter()->post(std::string(KSMemoryPressureReturnedToNormalNotification));
        // A block may ask to wait again, or the pressure may return meanwhile.
        for (auto& block : std::exchange(_blocksAwaitingAvailableMemory, {})) {
            performWhenMemoryIsAvailable(std::move(block));
        }
    } else if (status == MemoryStatus::kWarning) {
        NotificationCenter::defaultCenter()->post(std::string(KSMemoryPressureUnderPressureNotification));
    }
}

void KSMemoryPressure::performWhenMemoryIsAvailable(std::function<void()> block) {
    KS_ASSERT_MAIN_THREAD();
    if (underMemoryPressure()) {
        _blocksAwaitingAvailableMemory.push_back(std::move(block));
    } else {
        block();
    }
}
