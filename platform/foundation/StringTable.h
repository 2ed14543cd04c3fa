#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One table of localized strings ("Localizable"), from a folder laid out as
// "<folder>/<language>.lproj/<table>.strings", each ".strings" file a
// property-list dictionary from keys to strings.
//
// The table comes in one language: the first of the preferred languages that
// has it, where a language with a region or script also finds its base
// language ("de-AT" finds "de"); failing those "en", then "Base". A file that
// cannot be read is passed over like a missing one.
class StringTable {
public:
    // An empty table: every key answers itself.
    StringTable() = default;

    static StringTable load(const std::string& folder, const std::string& table,
                            const std::vector<std::string>& preferredLanguages);
    // The same in the user's preferred languages.
    static StringTable load(const std::string& folder, const std::string& table);

    // The localizations to look for, best first: each preferred language and
    // its shorter forms ("de-AT", "de_AT", "de"), then "en", then "Base".
    static std::vector<std::string> localizationCandidates(const std::vector<std::string>& preferredLanguages);

    // The language the table was found in ("de", "en", "Base"); empty when
    // none has it.
    const std::string& localization() const { return _localization; }

    // The string for `key`; when the table has none, `value`, or the key
    // itself when `value` is empty.
    std::string localizedStringForKeyValue(std::string_view key, std::string_view value = {}) const;

private:
    std::string _localization;
    std::map<std::string, std::string, std::less<>> _strings;
};
