#pragma once

#include "foundation/Logger.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// A persistent key-value store of one application: a property-list dictionary
// in "<home>/Library/<folder>/<bundle identifier>.plist", read when the store
// is opened and written again (to a temporary name, then renamed into place)
// with every change, so that its values survive restarts. A file that cannot
// be read is moved aside, logged, and the store starts empty. While a store is
// in use, opening it again answers the same object, so every user sees every
// change. Safe from any thread.
//
// The scene host's and the event server's stores are thin subclasses that name
// their folders.
class WKApplicationKeyValueStore : public Object {
public:
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    const std::string& path() const { return _path; }

    // Null when the key has no value.
    Value objectForKey(std::string_view key) const;
    // Null when the key has no value of that type.
    Value safeObjectForKeyOfType(std::string_view key, Value::Type type) const;
    // Null removes the key. A value that cannot be stored (an object
    // reference) or a file that cannot be written leaves the store as it was,
    // with an error in the log.
    void setObjectForKey(const Value& object, const std::string& key);
    void removeObjectForKey(std::string_view key);

    std::string description() const override;

protected:
    WKApplicationKeyValueStore(std::string bundleIdentifier, std::string path, Logger& log);

    // The store of `bundleIdentifier` in `folderName`, made when none is open.
    // nullptr for an identifier that is not safe as a file name (empty, with a
    // "/", starting with "." or with ".."), logged. `Store` befriends this class.
    template <class Store>
    static std::shared_ptr<Store> _storeInFolderForApplication(std::string_view folderName,
                                                               const std::string& bundleIdentifier,
                                                               Logger& log) {
        return std::static_pointer_cast<Store>(
            _openStore(folderName, bundleIdentifier, log, [&](const std::string& path) {
                return std::shared_ptr<WKApplicationKeyValueStore>(new Store(bundleIdentifier, path, log));
            }));
    }

private:
    using Maker = std::function<std::shared_ptr<WKApplicationKeyValueStore>(const std::string& path)>;

    static std::shared_ptr<WKApplicationKeyValueStore> _openStore(std::string_view folderName,
                                                                  const std::string& bundleIdentifier,
                                                                  Logger& log, const Maker& make);
    void _load();
    // Writes `values` and takes them when the write succeeds. Called with the lock held.
    void _store(Value::Dictionary values);

    const std::string _bundleIdentifier;
    const std::string _path;
    Logger& _log;

    mutable std::mutex _mutex;
    Value::Dictionary _values;
    // An unreadable file that could not be moved aside is never written over.
    bool _unreadableFileInPlace = false;
};
