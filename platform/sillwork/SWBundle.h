#pragma once

#include "foundation/Object.h"
#include "foundation/StringTable.h"
#include "foundation/Value.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A folder of code or data with an info dictionary ("Info.plist", read once
// when the bundle is opened) and string tables
// ("<language>.lproj/<table>.strings"). A missing or unreadable info
// dictionary reads as empty (an unreadable one is logged); the bundle's files
// are read only inside its folder (never through a symbolic link) and never
// changed. Safe from any thread.
class SWBundle : public Object {
public:
    static constexpr std::string_view kInfoDictionaryFileName = "Info.plist";
    static constexpr std::string_view kBundleIdentifierKey = "BundleIdentifier";
    static constexpr std::string_view kDefaultStringTable = "Localizable";

    // The bundle at `path`, or nullptr when there is no folder there.
    static std::shared_ptr<SWBundle> bundleWithPath(const std::string& path);
    // The same with the info dictionary read already (by whoever read the
    // bundle first), so that the file is not read again; anything but a
    // dictionary counts as an empty one.
    static std::shared_ptr<SWBundle> bundleWithPathInfoDictionary(const std::string& path,
                                                                  const Value& infoDictionary);

    // Reads the info dictionary.
    explicit SWBundle(std::string path);
    // A bundle whose info dictionary was read already: a dictionary.
    SWBundle(std::string path, Value infoDictionary);

    const std::string& bundlePath() const { return _bundlePath; }
    // "BundleIdentifier" of the info dictionary; nothing when it holds no string there.
    std::optional<std::string> bundleIdentifier() const;
    // Always a dictionary.
    const Value& infoDictionary() const { return _infoDictionary; }
    const Value& objectForInfoDictionaryKey(std::string_view key) const { return _infoDictionary[key]; }

    // "<bundle>/<name>.<type>" (or "<name>" alone for an empty type) when a
    // plain file is there (a symbolic link, which may lead out of the bundle,
    // is none). A name or type that would leave the bundle's folder (a "/",
    // or a name starting with ".") is refused and logged.
    std::optional<std::string> pathForResourceOfType(std::string_view name, std::string_view type) const;

    // The string for `key` from `table` ("Localizable" when empty) in the
    // user's preferred languages; when the table has none, `value`, or the key
    // itself when `value` is empty. Tables are read once per set of preferred
    // languages.
    std::string localizedStringForKeyValueTable(std::string_view key, std::string_view value,
                                                std::string_view table) const;

    std::string description() const override;

private:
    std::string _bundlePath;
    Value _infoDictionary;

    mutable std::mutex _mutex;
    mutable std::map<std::string, StringTable, std::less<>> _stringTables;
    // The preferred languages the tables were read for.
    mutable std::vector<std::string> _stringTableLanguages;
};
