#include "services/KSApplicationShortcutStoreManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSApplicationShortcutStoreManager> KSApplicationShortcutStoreManager::sharedManager() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSApplicationShortcutStoreManager>::get(
        [] { return std::make_shared<KSApplicationShortcutStoreManager>(); });
}

std::shared_ptr<KSApplicationShortcutStoreManager>
KSApplicationShortcutStoreManager::sharedManagerIfExists() {
    return SharedInstance<KSApplicationShortcutStoreManager>::ifExists();
}

void KSApplicationShortcutStoreManager::saveSynchronously() {
    KS_ASSERT_MAIN_THREAD();
    // No application has published shortcut items yet, so none wait to be written.
}
