/*
 * Keeps one dictionary per application in memory and mirrors it to a property-list file.
 * _openStore finds or makes the store for a path, and the constructor loads the file; reads are
 * then served from memory. A change builds a new dictionary and passes it to _store, which
 * replaces the one in memory only after the file was written. One mutex guards the table of open
 * stores, another the values of each store.
 */
#include "welkin/WKApplicationKeyValueStore.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKApplicationProfile.h"

#include <map>
#include <utility>

namespace {

// The stores in use, by path; dropped with the singletons, as when the host is rebuilt.
class OpenStores {
public:
    std::mutex mutex;
    // Weak pointers let a store go when its last user does; the table alone keeps none alive.
    std::map<std::string, std::weak_ptr<WKApplicationKeyValueStore>, std::less<>> stores;
};

} // namespace

WKApplicationKeyValueStore::WKApplicationKeyValueStore(std::string bundleIdentifier, std::string path,
                                                       Logger& log)
    : _bundleIdentifier(std::move(bundleIdentifier)), _path(std::move(path)), _log(log) {
    // Loading takes no lock, since nobody else can hold the store before its constructor has
    // finished.
    _load();
}

std::shared_ptr<WKApplicationKeyValueStore>
WKApplicationKeyValueStore::_openStore(std::string_view folderName, const std::string& bundleIdentifier,
                                       Logger& log, const Maker& make) {
    // The identifier becomes part of the path, so this check must come before the path is built.
    if (!ApplicationProfile::isSafeBundleIdentifier(bundleIdentifier)) {
        log.error(
            "Refusing a data store for the bundle identifier \"%{public}@\": it is not safe as a file name",
            bundleIdentifier);
        return nullptr;
    }
    const std::string path =
        FileManager::join(FileManager::join(FileManager::libraryDirectory(), std::string(folderName)),
                          bundleIdentifier + ".plist");
    auto open = SharedInstance<OpenStores>::get([] { return std::make_shared<OpenStores>(); });
    // Held until the new store is entered, so two threads opening the same path cannot each make
    // one and then overwrite each other's changes.
    std::lock_guard lock(open->mutex);
    // A path seen for the first time gets an empty entry here; lock() gives null for that one and
    // for a store already gone, and both are then made anew.
    std::weak_ptr<WKApplicationKeyValueStore>& entry = open->stores[path];
    std::shared_ptr<WKApplicationKeyValueStore> store = entry.lock();
    if (!store) {
        store = make(path);
        entry = store;
    }
    return store;
}

Value WKApplicationKeyValueStore::objectForKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    auto found = _values.find(key);
    return found == _values.end() ? Value() : found->second;
}

Value WKApplicationKeyValueStore::safeObjectForKeyOfType(std::string_view key, Value::Type type) const {
    Value object = objectForKey(key);
    return object.type() == type ? object : Value();
}

void WKApplicationKeyValueStore::setObjectForKey(const Value& object, const std::string& key) {
    if (object.isNull()) {
        // Must happen before the lock is taken: removeObjectForKey locks the same mutex, which is
        // not recursive.
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(_mutex);
    // The change is made on a copy, so a failed write leaves the values in memory as they were, in
    // step with the file.
    Value::Dictionary values = _values;
    values.insert_or_assign(key, object);
    _store(std::move(values));
}

void WKApplicationKeyValueStore::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    auto found = _values.find(key);
    // Removing an absent key returns early and does not write the file.
    if (found == _values.end()) {
        return;
    }
    Value::Dictionary values = _values;
    values.erase(std::string(key));
    _store(std::move(values));
}

std::string WKApplicationKeyValueStore::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundleIdentifier, "bundleIdentifier");
    builder.appendStringWithName(_path, "path");
    return builder.build();
}

void WKApplicationKeyValueStore::_load() {
    if (!FileManager::fileExists(_path)) {
        return;
    }
    PropertyList::ReadResult read = PropertyList::readFile(_path, StoredFileKind::PreferenceDomain);
    if (read && read.value.isDictionary()) {
        _values = read.value.dictionaryValue();
        return;
    }
    const std::string reason = read ? "not a dictionary" : read.error->message;
    // Moving the file away frees the path, so the next change can write a new file without
    // destroying the unreadable one.
    if (std::optional<std::string> aside = FileManager::moveAside(_path)) {
        _log.error(
            "The data store %{public}@ of %{public}@ is unreadable (%{public}@); kept aside as %{public}@, "
            "starting empty",
            _path, _bundleIdentifier, reason, *aside);
        return;
    }
    // From here on _store refuses every change, as writing would replace the file that could not
    // be read; the store stays empty.
    _unreadableFileInPlace = true;
    _log.error(
        "The data store %{public}@ of %{public}@ is unreadable (%{public}@) and cannot be moved aside; "
        "it stays as it is and takes no changes",
        _path, _bundleIdentifier, reason);
}

void WKApplicationKeyValueStore::_store(Value::Dictionary values) {
    if (_unreadableFileInPlace) {
        _log.error(
            "Not changing the data store %{public}@ of %{public}@: its unreadable file is still in place",
            _path, _bundleIdentifier);
        return;
    }
    // Copies the dictionary, because values itself is still needed to become the stored state
    // after the write.
    Value contents(values);
    if (std::optional<PropertyList::Error> error =
            PropertyList::writeFile(contents, _path, PropertyList::Format::Binary)) {
        _log.error("Not changing the data store %{public}@ of %{public}@: %{public}@", _path,
                   _bundleIdentifier, error->message);
        return;
    }
    _values = std::move(values);
}
