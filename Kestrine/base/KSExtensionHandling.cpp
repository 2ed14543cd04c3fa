/*
 * Keeps one table, shared by its callers, from extension point identifier to handler, and
 * registers, removes and looks up entries under the table's mutex. Looking up does not launch
 * anything: the caller gets the handler and launches through it after the lock is released.
 */
#include "base/KSExtensionHandling.h"

#include "foundation/SingletonRegistry.h"

#include <map>
#include <mutex>

namespace {

struct KSExtensionPointHandlers {
    std::mutex mutex;
    // Held here until unregistered: a handler need not be kept alive by anyone else.
    std::map<std::string, std::shared_ptr<KSExtensionHandling>, std::less<>> handlers;

    static std::shared_ptr<KSExtensionPointHandlers> shared() {
        return SharedInstance<KSExtensionPointHandlers>::get([] { return std::make_shared<KSExtensionPointHandlers>(); });
    }
};

} // namespace

bool KSWorkspaceRegisterExtensionPointHandler(const std::shared_ptr<KSExtensionHandling>& handler,
                                              const std::string& extensionPointIdentifier) {
    if (!handler || extensionPointIdentifier.empty()) {
        return false;
    }
    const auto table = KSExtensionPointHandlers::shared();
    std::lock_guard lock(table->mutex);
    // try_emplace does not overwrite: when the identifier is already a key, the entry stays as it
    // is and `second` is false, which becomes the answer.
    return table->handlers.try_emplace(extensionPointIdentifier, handler).second;
}

void KSWorkspaceUnregisterExtensionPointHandler(const std::string& extensionPointIdentifier) {
    const auto table = KSExtensionPointHandlers::shared();
    std::lock_guard lock(table->mutex);
    // Erasing an identifier that has no entry changes nothing, so unregistering twice does no
    // harm.
    table->handlers.erase(extensionPointIdentifier);
}

std::shared_ptr<KSExtensionHandling> KSWorkspaceExtensionPointHandler(const std::string& extensionPointIdentifier) {
    const auto table = KSExtensionPointHandlers::shared();
    std::lock_guard lock(table->mutex);
    const auto found = table->handlers.find(extensionPointIdentifier);
    // The pointer is copied while the lock is held, so the caller's handler stays alive even if
    // another thread unregisters it straight afterwards.
    return found == table->handlers.end() ? nullptr : found->second;
}
