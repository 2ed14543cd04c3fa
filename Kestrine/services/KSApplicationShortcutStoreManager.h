#pragma once

#include "foundation/Object.h"

#include <memory>

// Keeps every application's shortcut items. Made on first use; main thread.
class KSApplicationShortcutStoreManager final : public Object {
public:
    static std::shared_ptr<KSApplicationShortcutStoreManager> sharedManager();
    static std::shared_ptr<KSApplicationShortcutStoreManager> sharedManagerIfExists();

    KSApplicationShortcutStoreManager() = default;

    // Writes the shortcut items not yet stored before it returns.
    void saveSynchronously();
};
