/*
 * Notes each requested name in one shared list, repeats included, and resolves nothing; a mutex
 * lets threads add and read at once.
 */
#include "connections/HostNameResolver.h"

#include "foundation/SingletonRegistry.h"

#include <memory>
#include <mutex>

namespace {

struct Lookups {
    std::mutex mutex;
    std::vector<std::string> names;
};

Lookups& lookups() {
    return *SharedInstance<Lookups>::get([] { return std::make_shared<Lookups>(); });
}

} // namespace

void HostNameResolver::resolveAndForget(const std::string& hostName) {
    Lookups& noted = lookups();
    std::lock_guard lock(noted.mutex);
    noted.names.push_back(hostName);
}

std::vector<std::string> HostNameResolver::lookedUpHostNames() {
    Lookups& noted = lookups();
    std::lock_guard lock(noted.mutex);
    // The copy is made before the lock is released, so later lookups do not disturb the caller's
    // list.
    return noted.names;
}
