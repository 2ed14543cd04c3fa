#include "motion/CMPocketStateManager.h"

#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedDevice.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct CMPocketStateManagerRegistry final : Object {
    std::mutex mutex;
    std::vector<CMPocketStateManager*> managers;
};

std::shared_ptr<CMPocketStateManagerRegistry> registry() {
    return SharedInstance<CMPocketStateManagerRegistry>::get(
        [] { return std::make_shared<CMPocketStateManagerRegistry>(); });
}

} // namespace

CMPocketStateManager::CMPocketStateManager() {
    auto shared = registry();
    std::lock_guard lock(shared->mutex);
    shared->managers.push_back(this);
}

CMPocketStateManager::~CMPocketStateManager() {
    if (auto shared = SharedInstance<CMPocketStateManagerRegistry>::ifExists()) {
        std::lock_guard lock(shared->mutex);
        std::erase(shared->managers, this);
    }
}

bool CMPocketStateManager::isPocketStateAvailable() {
    return SimulatedDevice::capabilityAnswer("pocket-state").asBool().value_or(false);
}

void CMPocketStateManager::simulatePocketState(CMPocketState state) {
    if (!isPocketStateAvailable()) {
        return;
    }
    std::vector<std::pair<CMPocketStateManager*, std::shared_ptr<CMPocketStateDelegate>>> targets;
    {
        auto shared = registry();
        std::lock_guard lock(shared->mutex);
        for (CMPocketStateManager* manager : shared->managers) {
            if (auto delegate = manager->delegate()) {
                targets.emplace_back(manager, std::move(delegate));
            }
        }
    }
    for (auto& [manager, delegate] : targets) {
        delegate->pocketStateManagerDidUpdateState(*manager, state);
    }
}
