/*
 * Finds a localized table by trying one folder name after another until a file decodes to a
 * dictionary. Tables are not merged: a key the chosen language lacks is not looked up in the next
 * one, but falls back to the caller's value or the key.
 */
#include "foundation/StringTable.h"

#include "foundation/FileManager.h"
#include "foundation/Locale.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <optional>

namespace {

Logger& stringTableLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.foundation", "StringTable");
    return logger;
}

// A name that stays one path component inside the folder.
bool isPlainName(std::string_view name) {
    // The leading dot rules out ".." as well as hidden names, and a null byte would end the path
    // early in a C call.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The folder names to try for one language, most specific first: "zh-Hans-CN"
// gives "zh-Hans-CN", "zh_Hans_CN", "zh-Hans", "zh_Hans", "zh".
std::vector<std::string> folderNamesForLanguage(std::string language) {
    // With one separator, both spellings shorten alike: "de_AT" gives "de-AT", "de_AT", "de".
    std::ranges::replace(language, '_', '-');
    std::vector<std::string> names;
    while (!language.empty()) {
        names.push_back(language);
        std::string underscored = language;
        std::ranges::replace(underscored, '-', '_');
        // A name without a hyphen has one spelling, so it is listed once.
        if (underscored != language) {
            names.push_back(std::move(underscored));
        }
        const std::size_t hyphen = language.rfind('-');
        // Drops the last part; when no hyphen is left the name becomes empty, which ends the loop.
        language.resize(hyphen == std::string::npos ? 0 : hyphen);
    }
    return names;
}

// The table at `name` inside `folder` (a bundle), which it never leaves.
std::optional<std::map<std::string, std::string, std::less<>>> readStrings(const std::string& folder,
                                                                           const std::string& name) {
    const FileManager::ReadResult file =
        FileManager::readStoredFileInFolder(folder, name, StoredFileKind::InfoPropertyList);
    // No message here, since a language without the table is an ordinary step of the search; files
    // that are read but do not decode are logged below.
    if (!file) {
        return std::nullopt;
    }
    const std::string path = FileManager::join(folder, name);
    const PropertyList::ReadResult result = PropertyList::read(*file.bytes);
    if (!result) {
        stringTableLog().error("Skipping unreadable string table: %{public}@",
                               path + ": " + result.error->message);
        return std::nullopt;
    }
    if (!result.value.isDictionary()) {
        stringTableLog().error("Skipping string table %{public}@: not a dictionary", path);
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> strings;
    for (const auto& [key, value] : result.value.dictionaryValue()) {
        // Other values are left out, so their keys behave as missing ones.
        if (value.isString()) {
            strings.emplace(key, value.stringValue());
        }
    }
    return strings;
}

} // namespace

std::vector<std::string> StringTable::localizationCandidates(const std::vector<std::string>& preferredLanguages) {
    std::vector<std::string> candidates;
    for (const std::string& language : preferredLanguages) {
        // Repeats are kept: "de-AT" and "de" together list "de" twice, which does not change which
        // name comes first.
        std::ranges::move(folderNamesForLanguage(language), std::back_inserter(candidates));
    }
    candidates.insert(candidates.end(), {"en", "Base"});
    return candidates;
}

StringTable StringTable::load(const std::string& folder, const std::string& table,
                              const std::vector<std::string>& preferredLanguages) {
    StringTable loaded;
    if (!isPlainName(table)) {
        stringTableLog().error("Refusing string table name %{public}@", table);
        return loaded;
    }
    for (const std::string& language : localizationCandidates(preferredLanguages)) {
        // A language becomes part of the path too. A bad one is skipped and the next tried, while
        // a bad table name would spoil every candidate and so ends the load above.
        if (!isPlainName(language)) {
            continue;
        }
        // An empty dictionary also counts as found and ends the search.
        if (auto strings = readStrings(folder, language + ".lproj/" + table + ".strings")) {
            loaded._localization = language;
            loaded._strings = std::move(*strings);
            break;
        }
    }
    return loaded;
}

StringTable StringTable::load(const std::string& folder, const std::string& table) {
    return load(folder, table, Locale::preferredLanguages());
}

std::string StringTable::localizedStringForKeyValue(std::string_view key, std::string_view value) const {
    // An entry whose text is empty is returned as it is; `value` stands in only for a missing key.
    if (auto found = _strings.find(key); found != _strings.end()) {
        return found->second;
    }
    return std::string(value.empty() ? key : value);
}
