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
    // Dropping one singleton can make another (a destructor that reaches for
    // a shared instance). Those are dropped in a further round, so that none
    // outlives the call; the bound stops two that keep remaking each other.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<std::function<void()>> list;
        {
            std::lock_guard lock(registryMutex());
            list.swap(resets());
        }
        if (list.empty()) {
            return;
        }
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            (*it)();
        }
    }
}
