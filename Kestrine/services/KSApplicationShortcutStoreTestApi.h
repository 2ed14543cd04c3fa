#pragma once

#include "services/KSApplicationShortcutStore.h"

// What tests reach inside KSApplicationShortcutStore.
class KSApplicationShortcutStoreTestApi {
public:
    static decltype(auto) storeURL() { return KSApplicationShortcutStore::_storeURL(); }
};
