/*
 * Keeps a registry of the live gesture managers and passes a simulated gesture to their handlers.
 * Managers enter the registry when constructed and leave it when destroyed; the registry's mutex
 * guards the list.
 */
#include "motion/CMGestureManager.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The managers alive in the process; one registry per test.
struct CMGestureManagerRegistry final : Object {
    std::mutex mutex;
    // Plain pointers that own nothing; they stay valid because the destructor takes each manager
    // out.
    std::vector<CMGestureManager*> managers;
};

std::shared_ptr<CMGestureManagerRegistry> registry() {
    return SharedInstance<CMGestureManagerRegistry>::get(
        [] { return std::make_shared<CMGestureManagerRegistry>(); });
}

} // namespace

CMGestureManager::CMGestureManager(std::int64_t priority) : _priority(priority) {
    auto shared = registry();
    std::lock_guard lock(shared->mutex);
    shared->managers.push_back(this);
}

CMGestureManager::~CMGestureManager() {
    // Asks for an existing registry only, so that destroying a manager after the registry has gone
    // does not make a new one.
    if (auto shared = SharedInstance<CMGestureManagerRegistry>::ifExists()) {
        std::lock_guard lock(shared->mutex);
        std::erase(shared->managers, this);
    }
}

void CMGestureManager::setGestureHandler(GestureHandler handler) {
    _handler = std::move(handler);
}

void CMGestureManager::simulateGesture(CMGestureType type) {
    // Handlers are copied under the lock and called after it is released. The mutex is not
    // recursive, so a handler that creates a manager or asks for liveManagerCount would otherwise
    // lock up.
    std::vector<GestureHandler> handlers;
    {
        auto shared = registry();
        std::lock_guard lock(shared->mutex);
        for (CMGestureManager* manager : shared->managers) {
            if (manager->_handler) {
                handlers.push_back(manager->_handler);
            }
        }
    }
    for (const GestureHandler& handler : handlers) {
        handler(type);
    }
}

std::size_t CMGestureManager::liveManagerCount() {
    auto shared = registry();
    std::lock_guard lock(shared->mutex);
    return shared->managers.size();
}
