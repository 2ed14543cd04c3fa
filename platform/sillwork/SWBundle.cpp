/*
 * Gives access to a bundle folder: its info dictionary, its resource files and its localized
 * strings. The info dictionary is set at construction, from the folder or from the caller, while
 * resources are looked up on the disk at each request. String tables are loaded on first use and
 * kept, under a mutex, for as long as the preferred languages stay the same.
 */
#include "sillwork/SWBundle.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Locale.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"

namespace {

Logger& SWLogBundle() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Bundle");
    return logger;
}

// Every failure gives an empty dictionary, so a bundle with absent or broken info can still be
// made and merely lacks its keys. Content that cannot be parsed or is no dictionary is logged as
// well.
Value readInfoDictionary(const std::string& bundlePath) {
    const std::string name(SWBundle::kInfoDictionaryFileName);
    const std::string path = FileManager::join(bundlePath, name);
    const FileManager::ReadResult file =
        FileManager::readStoredFileInFolder(bundlePath, name, StoredFileKind::InfoPropertyList);
    if (!file) {
        return Value::Dictionary();
    }
    PropertyList::ReadResult result = PropertyList::read(*file.bytes);
    if (!result) {
        SWLogBundle().error("Ignoring unreadable info dictionary %{public}@: %{public}@", path,
                            result.error->message);
        return Value::Dictionary();
    }
    if (!result.value.isDictionary()) {
        SWLogBundle().error("Ignoring info dictionary %{public}@: not a dictionary", path);
        return Value::Dictionary();
    }
    return result.value;
}

// A slash would make the name a path into another folder, and a NUL would end the path early in
// system calls that take C strings.
bool staysInFolder(std::string_view part) {
    return part.find('/') == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

} // namespace

std::shared_ptr<SWBundle> SWBundle::bundleWithPath(const std::string& path) {
    if (!FileManager::isDirectory(path)) {
        return nullptr;
    }
    return std::make_shared<SWBundle>(path);
}

std::shared_ptr<SWBundle> SWBundle::bundleWithPathInfoDictionary(const std::string& path,
                                                                 const Value& infoDictionary) {
    if (!FileManager::isDirectory(path)) {
        return nullptr;
    }
    // Anything but a dictionary is replaced by an empty one, which keeps the constructor's
    // assertion from firing.
    return std::make_shared<SWBundle>(path,
                                      infoDictionary.isDictionary() ? infoDictionary : Value::Dictionary());
}

// Reads from _bundlePath because path has been moved from; this relies on _bundlePath being
// declared before _infoDictionary.
SWBundle::SWBundle(std::string path) : _bundlePath(std::move(path)), _infoDictionary(readInfoDictionary(_bundlePath)) {}

SWBundle::SWBundle(std::string path, Value infoDictionary)
    : _bundlePath(std::move(path)), _infoDictionary(std::move(infoDictionary)) {
    KS_PARAMETER_ASSERT(_infoDictionary.isDictionary());
}

std::optional<std::string> SWBundle::bundleIdentifier() const {
    return objectForInfoDictionaryKey(kBundleIdentifierKey).asString();
}

std::optional<std::string> SWBundle::pathForResourceOfType(std::string_view name, std::string_view type) const {
    // The leading dot rules out ".." and hidden files. The type needs no such check, as it always
    // follows the name and a dot: "icon" with type ".." is just the file name "icon...".
    if (name.empty() || name.front() == '.' || !staysInFolder(name) || !staysInFolder(type)) {
        SWLogBundle().error("Refusing resource name %{public}@ of type %{public}@ in %{public}@", name, type,
                            _bundlePath);
        return std::nullopt;
    }
    std::string fileName(name);
    // An empty type adds no dot: "icon" stays "icon", while "icon" with "png" becomes "icon.png".
    if (!type.empty()) {
        fileName += ".";
        fileName += type;
    }
    std::string path = FileManager::join(_bundlePath, fileName);
    if (!FileManager::isPlainFile(path)) {
        return std::nullopt;
    }
    return path;
}

std::string SWBundle::localizedStringForKeyValueTable(std::string_view key, std::string_view value,
                                                      std::string_view table) const {
    std::string tableName(table.empty() ? kDefaultStringTable : table);
    std::vector<std::string> languages = Locale::preferredLanguages();
    std::lock_guard lock(_mutex);
    // Tables are loaded for a particular list of languages, so a change in the list, even of order
    // alone, discards them all.
    if (languages != _stringTableLanguages) {
        _stringTables.clear();
        _stringTableLanguages = std::move(languages);
    }
    auto found = _stringTables.find(tableName);
    if (found == _stringTables.end()) {
        // Loading under the lock means a table is read once even if several threads ask for it
        // together; the others wait. The key is the resolved name, so an empty table name and the
        // default's own name share one entry.
        found = _stringTables
                    .emplace(tableName, StringTable::load(_bundlePath, tableName, _stringTableLanguages))
                    .first;
    }
    return found->second.localizedStringForKeyValue(key, value);
}

std::string SWBundle::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundlePath, "path");
    builder.appendObjectWithName(objectForInfoDictionaryKey(kBundleIdentifierKey), "identifier");
    return builder.build();
}
