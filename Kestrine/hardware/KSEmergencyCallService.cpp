#include "hardware/KSEmergencyCallService.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "telephony/EmergencyCallManager.h"

#include <memory>
#include <string>

namespace {

std::shared_ptr<EmergencyCallManager> loadedEmergencyCallManager() {
    auto manager = EmergencyCallManager::loadedManager();
    if (!manager) {
        KSLogLock().error("### Failed to Soft Linked: %@", std::string(EmergencyCallManager::kLibraryPath));
    }
    return manager;
}

} // namespace

bool KSDeviceSupportsSOS() {
    const auto manager = loadedEmergencyCallManager();
    return manager && manager->deviceSupportsSOS();
}

void KSTriggerSOSWithCompletion(std::function<void()> completion) {
    DispatchQueue::global()->async([completion = std::move(completion)] {
        if (const auto manager = loadedEmergencyCallManager()) {
            manager->triggerSOSWithCompletion(completion);
        }
    });
}
