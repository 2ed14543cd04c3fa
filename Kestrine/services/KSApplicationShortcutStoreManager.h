#pragma once

#include "kestrineservices/KSSApplicationShortcutItem.h"

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class KSApplicationShortcutStore;
class Notification;

// Keeps one shortcut store per application. Stored items count only while
// the system's preferred languages and the application's shortcut version are
// those they were set under; an uninstalled application's items go. Made at
// start-up; safe from any thread (the manager's lock is taken before a
// store's).
class KSApplicationShortcutStoreManager final : public Object {
public:
    static constexpr const char* kStateLockName = "com.orvane.kestrine.ksapplicationshortcutstoremanager";

    static std::shared_ptr<KSApplicationShortcutStoreManager> create();

    KSApplicationShortcutStoreManager();
    ~KSApplicationShortcutStoreManager() override;

    // The stored items when they were set under the current preferred
    // languages and `version`; none otherwise (and none for no bundle identifier).
    std::optional<std::vector<KSSApplicationShortcutItem>>
    applicationShortcutItemsForBundleIdentifierWithVersion(const std::string& bundleIdentifier,
                                                           std::uint64_t version);
    // Stores `items` under the current preferred languages and `version`.
    void setApplicationShortcutItemsForBundleIdentifierWithVersion(
        std::optional<std::vector<KSSApplicationShortcutItem>> items, const std::string& bundleIdentifier,
        std::uint64_t version);
    // Forgets every store's items and deletes the store folder.
    void invalidateCache();
    // Writes what every store has not written yet before it returns.
    void saveSynchronously();

    void _installedAppsDidChange(const Notification& notification);

private:
    std::shared_ptr<KSApplicationShortcutStore>
    _stateLock_storeForBundleIdentifier(const std::string& bundleIdentifier);

    std::mutex _stateLock;
    std::map<std::string, std::shared_ptr<KSApplicationShortcutStore>> _storesKeyedByBundleIdentifier;
};
