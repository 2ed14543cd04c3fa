/*
 * Wraps the property-list file store with two legacy slots in the user defaults that take
 * precedence over the desired-state file. Loading asks the legacy slots first, and a successful
 * save or delete of the desired state clears them, so that an old value can't hide a newer file.
 * The current state comes from the file store alone.
 */
#include "icons/KSDefaultIconModelStore.h"

#include "base/KSDefaults.h"
#include "base/KSLibraryDirectory.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSLocalDefaults.h"

std::shared_ptr<KSDefaultIconModelStore> KSDefaultIconModelStore::create() {
    return std::make_shared<KSDefaultIconModelStore>();
}

std::shared_ptr<KSDefaultIconModelStore> KSIconServices::defaultIconModelStore() {
    return _made(_defaultIconModelStore, &KSDefaultIconModelStore::create);
}

KSDefaultIconModelStore::KSDefaultIconModelStore()
    : KSIconModelPropertyListFileStore(
          FileManager::join(KSLibraryDirectoryPath(), std::string(kCurrentIconStateFileName)),
          FileManager::join(KSLibraryDirectoryPath(), std::string(kDesiredIconStateFileName))) {}

Value KSDefaultIconModelStore::loadCurrentIconState(KSIconModelStoreError* error) {
    Value state = KSIconModelPropertyListFileStore::loadCurrentIconState(error);
    if (!state.isNull()) {
        KSLogIcon().info("Read current icon state from disk.");
    }
    return state;
}

bool KSDefaultIconModelStore::deleteDesiredIconState(KSIconModelStoreError* error) {
    // The legacy slots are cleared after the file store has succeeded; on a failure they stay, and
    // loadDesiredIconState still finds them.
    if (!KSIconModelPropertyListFileStore::deleteDesiredIconState(error)) {
        return false;
    }
    _deleteLegacyState();
    return true;
}

bool KSDefaultIconModelStore::saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) {
    // A legacy state left in place after a good save would win over the new file at the next load.
    if (!KSIconModelPropertyListFileStore::saveDesiredIconStateError(state, error)) {
        return false;
    }
    _deleteLegacyState();
    return true;
}

Value KSDefaultIconModelStore::loadDesiredIconState(KSIconModelStoreError* error) {
    const std::shared_ptr<KSIconDefaults> defaults =
        KSShellServices::current().base().localDefaults()->iconDefaults();
    // The first slot wins over the second, and both win over the file. A legacy hit returns
    // without touching `error`.
    if (Value legacy = defaults->legacyIconState(); !legacy.isNull()) {
        KSLogIcon().info("Read desired icon state from legacy user-defaults [1].");
        return legacy;
    }
    if (Value legacy = defaults->legacyIconState2(); !legacy.isNull()) {
        KSLogIcon().info("Read desired icon state from legacy user-defaults [2].");
        return legacy;
    }
    Value state = KSIconModelPropertyListFileStore::loadDesiredIconState(error);
    if (!state.isNull()) {
        KSLogIcon().info("Read desired icon state from disk.");
    }
    return state;
}

void KSDefaultIconModelStore::discardDesiredIconState() {
    const std::shared_ptr<KSIconDefaults> defaults =
        KSShellServices::current().base().localDefaults()->iconDefaults();
    // Loading prefers a legacy state, so if one exists it is the one being discarded. The file
    // then stays, and a later load can read it.
    if (!defaults->legacyIconState().isNull() || !defaults->legacyIconState2().isNull()) {
        KSLogIcon().error("The legacy icon state in the preferences is unusable; removed.");
        _deleteLegacyState();
        return;
    }
    KSIconModelPropertyListFileStore::discardDesiredIconState();
}

void KSDefaultIconModelStore::_deleteLegacyState() {
    KSShellServices::current().base().localDefaults()->iconDefaults()->clearLegacyDefaults();
}
