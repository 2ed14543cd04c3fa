/*
 * Holds the simulated pocket state and tells the delegates of the live managers when it is set.
 * The state belongs to a shared registry, not to a manager, so one created after a change still
 * answers it. Queries reply through the caller's queue, while delegates are called directly inside
 * simulatePocketState. Both paths first check the device's capability.
 */
#include "motion/CMPocketStateManager.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct CMPocketStateManagerRegistry final : Object {
    std::mutex mutex;
    std::vector<CMPocketStateManager*> managers;
    // Stays 0, unknown, until a state is simulated on a device that has the capability.
    CMPocketState state = 0;
};

std::shared_ptr<CMPocketStateManagerRegistry> pocketRegistry() {
    return SharedInstance<CMPocketStateManagerRegistry>::get(
        [] { return std::make_shared<CMPocketStateManagerRegistry>(); });
}

} // namespace

CMPocketStateManager::CMPocketStateManager() {
    auto shared = pocketRegistry();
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
    return DeviceInfo::capabilityAnswer("pocket-state").asBool().value_or(false);
}

// The first interval, how long to monitor, has no effect here. Without a queue or a handler the
// call does nothing, so no answer comes.
void CMPocketStateManager::queryStateOntoQueueAndMonitorForWithTimeoutAndHandler(
    std::shared_ptr<DispatchQueue> queue, TimeInterval, TimeInterval timeout, std::function<void(CMPocketState)> handler) {
    if (!queue || !handler) {
        return;
    }
    if (!isPocketStateAvailable()) {
        // Only this branch waits for the timeout; where the state is available the answer is
        // queued at once.
        queue->after(timeout, [handler = std::move(handler)] { handler(0); });
        return;
    }
    CMPocketState state = 0;
    {
        auto shared = pocketRegistry();
        std::lock_guard lock(shared->mutex);
        // Read now and carried into the block: if 1 is current at the call and 2 is set before the
        // queue runs, the handler still gets 1.
        state = shared->state;
    }
    queue->async([handler = std::move(handler), state] { handler(state); });
}

void CMPocketStateManager::simulatePocketState(CMPocketState state) {
    if (!isPocketStateAvailable()) {
        return;
    }
    // Strong references keep the delegates alive through the calls below, which run without the
    // lock so that a delegate may query the state from its callback.
    std::vector<std::pair<CMPocketStateManager*, std::shared_ptr<CMPocketStateDelegate>>> targets;
    {
        auto shared = pocketRegistry();
        std::lock_guard lock(shared->mutex);
        shared->state = state;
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
