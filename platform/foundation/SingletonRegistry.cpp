#include "foundation/SingletonRegistry.h"

#include <vector>

namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void SingletonRegistry::registerReset(std::function<void()> reset) {
    std::lock_guard lock(registryMutex());
    resets().push_back(std::move(reset));
}

void SingletonRegistry::resetAll() {
    std::vector<std::function<void()>> list;
    {
        std::lock_guard lock(registryMutex());
        list.swap(resets());
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        (*it)();
    }
}
