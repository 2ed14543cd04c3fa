#include "services/KSApplicationShortcutStore.h"

#include "base/KSLibraryDirectory.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/FileProtection.h"
#include "foundation/Locale.h"
#include "foundation/PropertyList.h"

#include <sstream>
#include <variant>

namespace {

std::string describe(const std::optional<KSApplicationShortcutStore::Items>& items) {
    return items ? KSSApplicationShortcutItem::propertyListForItems(*items).description() : "(null)";
}

} // namespace

std::string KSApplicationShortcutStore::_storeURL() {
    return FileManager::join(KSLibraryDirectoryPath(), "ApplicationShortcuts");
}

void KSApplicationShortcutStore::clearStore() {
    FileManager::removeItem(_storeURL());
}

KSApplicationShortcutStore::KSApplicationShortcutStore(std::string bundleIdentifier)
    : _bundleIdentifier(std::move(bundleIdentifier)), _saveQueue(DispatchQueue::serial(kSaveQueueLabel)) {}

std::string KSApplicationShortcutStore::description() const {
    std::ostringstream text;
    text << "<KSApplicationShortcutStore: " << this << "; bundleIdentifier = " << _bundleIdentifier << ">";
    return text.str();
}

std::optional<std::string> KSApplicationShortcutStore::_url() const {
    if (_bundleIdentifier.empty()) {
        return std::nullopt;
    }
    return FileManager::join(_storeURL(), _bundleIdentifier + ".plist");
}

std::optional<KSApplicationShortcutStore::Items> KSApplicationShortcutStore::applicationShortcutItems() {
    std::lock_guard lock(_stateLock);
    _stateLock_loadFromDiskIfNeeded();
    return _cachedApplicationShortcutItems;
}

std::optional<KSApplicationShortcutStore::Languages> KSApplicationShortcutStore::languages() {
    std::lock_guard lock(_stateLock);
    _stateLock_loadFromDiskIfNeeded();
    return _cachedLanguages;
}

std::uint64_t KSApplicationShortcutStore::version() {
    std::lock_guard lock(_stateLock);
    _stateLock_loadFromDiskIfNeeded();
    return _cachedVersion;
}

void KSApplicationShortcutStore::_stateLock_setCache(std::optional<Items> items,
                                                     std::optional<Languages> languages,
                                                     std::uint64_t version) {
    _cachedApplicationShortcutItems = std::move(items);
    _cachedLanguages = std::move(languages);
    _cachedVersion = version;
}

void KSApplicationShortcutStore::_stateLock_loadFromDiskIfNeeded() {
    if (_isLoaded) {
        return;
    }
    const std::optional<std::string> url = _url();
    _stateLock_setCache(std::nullopt, std::nullopt, 0);
    if (!url) {
        return;
    }
    const bool exists = FileManager::fileExists(*url);
    KSLogCommon().info("%@: Reading from disk at url: %@", description(), *url);
    if (!exists) {
        KSLogCommon().info("%@: File doesn't exist", description());
        _isLoaded = true;
        return;
    }
    const std::variant<Value::Bytes, std::string> read =
        FileProtection::readFile(*url, StoredFileKind::PreferenceDomain);
    if (const auto* error = std::get_if<std::string>(&read)) {
        KSLogCommon().error(
            "%@: Failed to read application shortcuts for bundleID: %@ from URL: %@. Error: %{public}@",
            description(), _bundleIdentifier, *url, *error);
        return;
    }
    const Value::Bytes* data = std::get_if<Value::Bytes>(&read);
    const PropertyList::ReadResult parsed = PropertyList::read(*data);
    Value items;
    Value languages;
    std::uint64_t version = 0;
    if (parsed && parsed.value.isDictionary()) {
        items = parsed.value[kItemsKey];
        languages = parsed.value[kLanguagesKey];
        version = parsed.value[kVersionKey].unsignedIntegerValue(0);
    } else if (parsed) {
        items = parsed.value;
    }
    if (!items.isArray()) {
        if (items.isNull()) {
            KSLogCommon().info("%@: Failed to convert application shortcut data to plist. Data length:%ld",
                               description(), static_cast<long>(data->size()));
        } else {
            KSLogCommon().info("%@: Found unexpected application shortcut plist on disk: %@", description(),
                               items.description());
        }
        // What cannot be read as items is of no use to anyone: the
        // application starts again with none.
        KSLogCommon().info("Removing file at url: %@", *url);
        if (const std::optional<std::string> error = FileManager::removeItem(*url)) {
            KSLogCommon().info("Failed to remove file at url: %@. Error: %{public}@", *url, *error);
            return;
        }
        _isLoaded = true;
        return;
    }
    Languages stored;
    if (languages.isArray()) {
        for (const Value& language : languages.arrayValue()) {
            if (language.isString()) {
                stored.push_back(language.stringValue());
            }
        }
    } else {
        stored = Locale::preferredLanguages();
    }
    Items decoded = KSSApplicationShortcutItem::itemsFromPropertyList(items);
    KSLogCommon().info("%@: Read from disk. Count=%d", description(), static_cast<int>(decoded.size()));
    _stateLock_setCache(std::move(decoded), std::move(stored), version);
    _isLoaded = true;
}

void KSApplicationShortcutStore::setApplicationShortcutItemsWithLanguagesVersion(
    std::optional<Items> items, std::optional<Languages> languages, std::uint64_t version) {
    std::lock_guard lock(_stateLock);
    _stateLock_loadFromDiskIfNeeded();
    if (!_isLoaded) {
        KSLogCommon().error("%@: Ignoring request to save shortcut items because existing shortcuts could "
                            "not be read from disk: %@",
                            description(), describe(items));
        return;
    }
    // Absent lists never count as equal, so setting none always saves.
    const bool sameItems =
        items && _cachedApplicationShortcutItems && *items == *_cachedApplicationShortcutItems;
    const bool sameLanguages = languages && _cachedLanguages && *languages == *_cachedLanguages;
    if (sameItems && sameLanguages && version == _cachedVersion) {
        return;
    }
    _stateLock_setCache(std::move(items), std::move(languages), version);
    _stateLock_markDirty();
}

void KSApplicationShortcutStore::invalidateCache() {
    std::lock_guard lock(_stateLock);
    _isLoaded = false;
    _stateLock_setCache(std::nullopt, std::nullopt, 0);
}

void KSApplicationShortcutStore::saveSynchronously() {
    _saveQueue->sync([this] { _saveQueue_save(); });
}

void KSApplicationShortcutStore::_stateLock_markDirty() {
    if (_isDirty) {
        return;
    }
    _isDirty = true;
    const std::weak_ptr<KSApplicationShortcutStore> weakSelf = sharedFromThis<KSApplicationShortcutStore>();
    _saveQueue->after(kSaveDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_saveQueue_save();
        }
    });
}

void KSApplicationShortcutStore::_saveQueue_save() {
    std::optional<Value::Bytes> data;
    bool nothingToSave = false;
    {
        std::lock_guard lock(_stateLock);
        if (!_isDirty || !_isLoaded) {
            KSLogCommon().info("%@: Ignoring save request because not dirty", description());
            return;
        }
        const Value items = KSSApplicationShortcutItem::propertyListForItems(
            _cachedApplicationShortcutItems.value_or(Items()));
        if (items.count() == 0) {
            nothingToSave = true;
        } else {
            Value root{{kItemsKey, items},
                       {kVersionKey, Value(static_cast<unsigned long long>(_cachedVersion))}};
            if (_cachedLanguages) {
                Value::Array languages(_cachedLanguages->begin(), _cachedLanguages->end());
                root.set(kLanguagesKey, Value(std::move(languages)));
            }
            PropertyList::WriteResult written = PropertyList::write(root, PropertyList::Format::Binary);
            if (!written) {
                KSLogCommon().debug("%@: Faled to serialize shortcuts to property list. Error: %@",
                                    description(), written.error->message);
            } else if (written.bytes.size() > kMaximumDataLength) {
                KSLogCommon().error(
                    "%@: Ignoring save request because the client requested to save too much data. "
                    "Size = %ld bytes. Limit = %ld bytes.",
                    description(), static_cast<long>(written.bytes.size()),
                    static_cast<long>(kMaximumDataLength));
            } else {
                data = std::move(written.bytes);
            }
        }
        _isDirty = false;
    }
    const std::optional<std::string> url = _url();
    if (!url) {
        return;
    }
    if (data) {
        KSLogCommon().info("%@: Saving data (length=%ld) to url: %@", description(),
                           static_cast<long>(data->size()), *url);
        if (const auto error = FileManager::createDirectory(_storeURL())) {
            KSLogCommon().error(
                "%@: Failed to create directory for saving application shortcuts at url: %@. Error: "
                "%{public}@",
                description(), _storeURL(), *error);
        }
        if (const auto error = FileProtection::writeAtomically(*url, *data,
                                                                    FileProtectionClass::CompleteUntilFirstUserAuthentication)) {
            KSLogCommon().error("%@: Failed to write shortcuts to url: %@. Error: %{public}@", description(),
                                *url, *error);
        }
    } else if (nothingToSave) {
        if (FileManager::fileExists(*url)) {
            KSLogCommon().info("%@: No shortcuts to save, so deleting file at: %@", description(), *url);
            FileManager::removeItem(*url);
        } else {
            KSLogCommon().info("%@: No shortcuts to save", description());
        }
    }
}
