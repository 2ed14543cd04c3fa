/*
 * Keeps each triggered emergency-call attempt as a stored completion until the simulation ends it.
 * A trigger adds to both the pending list and a running total; ending the attempts empties the
 * list but leaves the total.
 */
#include "simulator/SimulatedEmergencyCallManager.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<SimulatedEmergencyCallManager> SimulatedEmergencyCallManager::sharedInstance() {
    return SharedInstance<SimulatedEmergencyCallManager>::get(
        [] { return std::make_shared<SimulatedEmergencyCallManager>(); });
}

void SimulatedEmergencyCallManager::setLibraryInstalled(bool installed) {
    EmergencyCallManager::install(installed ? sharedInstance() : nullptr);
}

bool SimulatedEmergencyCallManager::deviceSupportsSOS() const {
    std::lock_guard lock(_mutex);
    return _deviceSupportsSOS;
}

void SimulatedEmergencyCallManager::setDeviceSupportsSOS(bool supports) {
    std::lock_guard lock(_mutex);
    _deviceSupportsSOS = supports;
}

void SimulatedEmergencyCallManager::triggerSOSWithCompletion(Completion completion) {
    std::lock_guard lock(_mutex);
    ++_triggered;
    // A missing completion is replaced by an empty one, so endPendingCalls can run each entry
    // without testing it.
    _pending.push_back(completion ? std::move(completion) : Completion([] {}));
}

std::size_t SimulatedEmergencyCallManager::pendingCallCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

std::size_t SimulatedEmergencyCallManager::triggeredCallCount() const {
    std::lock_guard lock(_mutex);
    return _triggered;
}

void SimulatedEmergencyCallManager::endPendingCalls() {
    // The attempts are taken out under the lock and run after it is released. The mutex is not
    // recursive, so a completion that triggers another attempt or reads a count would otherwise
    // deadlock. An attempt added meanwhile waits for the next call.
    std::vector<Completion> ending;
    {
        std::lock_guard lock(_mutex);
        ending.swap(_pending);
    }
    for (const auto& completion : ending) {
        completion();
    }
}
