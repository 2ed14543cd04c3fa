#include "services/KSApplicationShortcutStoreManager.h"

#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "services/KSApplicationShortcutStore.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "foundation/Locale.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <sstream>

namespace {

std::string describeStores(const std::map<std::string, std::shared_ptr<KSApplicationShortcutStore>>& stores) {
    std::ostringstream text;
    text << "{";
    for (const auto& [bundleIdentifier, store] : stores) {
        text << " " << bundleIdentifier << " = " << store->description() << ";";
    }
    text << " }";
    return text.str();
}

} // namespace

std::shared_ptr<KSApplicationShortcutStoreManager> KSApplicationShortcutStoreManager::create() {
    auto manager = std::make_shared<KSApplicationShortcutStoreManager>();
    const std::weak_ptr<KSApplicationShortcutStoreManager> weakManager = manager;
    NotificationCenter::defaultCenter()->addObserver(
        manager, std::string(KSInstalledApplicationsDidChangeNotification), nullptr,
        [weakManager](const Notification& notification) {
            if (const auto self = weakManager.lock()) {
                self->_installedAppsDidChange(notification);
            }
        });
    return manager;
}

std::shared_ptr<KSApplicationShortcutStoreManager> KSServerServices::applicationShortcutStoreManager() {
    return _made(_applicationShortcutStoreManager, &KSApplicationShortcutStoreManager::create);
}

KSApplicationShortcutStoreManager::KSApplicationShortcutStoreManager() = default;

KSApplicationShortcutStoreManager::~KSApplicationShortcutStoreManager() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<KSApplicationShortcutStore>
KSApplicationShortcutStoreManager::_stateLock_storeForBundleIdentifier(const std::string& bundleIdentifier) {
    auto& store = _storesKeyedByBundleIdentifier[bundleIdentifier];
    if (!store) {
        KSLogCommon().info("%@: Creating store for bundle identifier: %{public}@", description(),
                           bundleIdentifier);
        store = std::make_shared<KSApplicationShortcutStore>(bundleIdentifier);
    }
    return store;
}

std::optional<std::vector<KSSApplicationShortcutItem>>
KSApplicationShortcutStoreManager::applicationShortcutItemsForBundleIdentifierWithVersion(
    const std::string& bundleIdentifier, std::uint64_t version) {
    if (bundleIdentifier.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> preferredLanguages = Locale::preferredLanguages();
    std::lock_guard lock(_stateLock);
    const auto store = _stateLock_storeForBundleIdentifier(bundleIdentifier);
    if (store->languages() == preferredLanguages && store->version() == version) {
        return store->applicationShortcutItems();
    }
    // The items were set for other languages or another version of the
    // application: they stay on disk, hidden, until it sets new ones.
    store->invalidateCache();
    return std::nullopt;
}

void KSApplicationShortcutStoreManager::setApplicationShortcutItemsForBundleIdentifierWithVersion(
    std::optional<std::vector<KSSApplicationShortcutItem>> items, const std::string& bundleIdentifier,
    std::uint64_t version) {
    if (bundleIdentifier.empty()) {
        return;
    }
    std::vector<std::string> preferredLanguages = Locale::preferredLanguages();
    std::lock_guard lock(_stateLock);
    _stateLock_storeForBundleIdentifier(bundleIdentifier)
        ->setApplicationShortcutItemsWithLanguagesVersion(std::move(items), std::move(preferredLanguages),
                                                          version);
}

void KSApplicationShortcutStoreManager::invalidateCache() {
    std::lock_guard lock(_stateLock);
    KSLogCommon().info("%@: Request to invalidate all stores immediately: %@", description(),
                       describeStores(_storesKeyedByBundleIdentifier));
    for (const auto& [bundleIdentifier, store] : _storesKeyedByBundleIdentifier) {
        store->invalidateCache();
    }
    KSApplicationShortcutStore::clearStore();
}

void KSApplicationShortcutStoreManager::saveSynchronously() {
    std::lock_guard lock(_stateLock);
    KSLogCommon().info("%@: Request to save all stores immediately: %@", description(),
                       describeStores(_storesKeyedByBundleIdentifier));
    for (const auto& [bundleIdentifier, store] : _storesKeyedByBundleIdentifier) {
        store->saveSynchronously();
    }
}

void KSApplicationShortcutStoreManager::_installedAppsDidChange(const Notification& notification) {
    const Value& removed = notification.userInfo()[KSInstalledApplicationsRemovedBundleIDs];
    if (!removed.isArray()) {
        return;
    }
    for (const Value& bundleIdentifier : removed.arrayValue()) {
        if (!bundleIdentifier.isString()) {
            continue;
        }
        KSLogCommon().info("%@: Removing shortcut items for %{public}@ because it was uninstalled",
                           description(), bundleIdentifier.stringValue());
        setApplicationShortcutItemsForBundleIdentifierWithVersion(std::nullopt,
                                                                  bundleIdentifier.stringValue(), 0);
    }
}
