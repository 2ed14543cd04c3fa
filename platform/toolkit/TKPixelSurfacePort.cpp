/*
 * Keeps a process-wide table from send right numbers to the surfaces they hold, under one mutex.
 * Creating a right adds an entry and sweeps out those no longer valid; a lookup drops its own
 * entry once the right is invalid or dead.
 */
#include "toolkit/TKPixelSurfacePort.h"

#include "dispatch/DeadNameSource.h"
#include "graphics/TKPixelSurface.h"

#include <map>
#include <mutex>

namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::uint32_t, std::shared_ptr<TKPixelSurface>>& registry() {
    static std::map<std::uint32_t, std::shared_ptr<TKPixelSurface>> surfaces;
    return surfaces;
}

} // namespace

std::uint32_t TKPixelSurfaceCreateSendRight(const std::shared_ptr<TKPixelSurface>& surface) {
    if (!surface) {
        return SendRights::kNull;
    }
    const std::uint32_t right = SendRights::insert();
    const std::lock_guard lock(registryMutex());
    auto& surfaces = registry();
    // Rights released since the last one was made let their surfaces go.
    std::erase_if(surfaces, [](const auto& entry) { return !SendRights::isValid(entry.first); });
    // Assignment, unlike insert, also replaces an entry still standing under the same number.
    surfaces[right] = surface;
    return right;
}

std::shared_ptr<TKPixelSurface> TKPixelSurfaceLookupFromSendRight(std::uint32_t right) {
    const std::lock_guard lock(registryMutex());
    auto& surfaces = registry();
    const auto found = surfaces.find(right);
    if (found == surfaces.end()) {
        return nullptr;
    }
    // The sweep tests validity alone, so a right that is valid but dead loses its entry only here.
    if (!SendRights::isValid(right) || !SendRights::isAlive(right)) {
        // The right went away: so does the surface it kept.
        surfaces.erase(found);
        return nullptr;
    }
    return found->second;
}
