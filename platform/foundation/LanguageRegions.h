#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the platform knows of the languages of regions: the languages people
// in a region are likely to prefer, most preferred first, and the parent of
// a locale identifier ("es-MX" falls back to "es-419", "en-AU" to "en-GB").
// Region codes are two letters, in either case. Safe from any thread.
class LanguageRegions {
public:
    // Empty for a region the table does not know.
    static std::vector<std::string> preferredLanguagesForRegion(std::string_view region);
    // Nothing for an identifier without a parent of its own.
    static std::optional<std::string> parentLocaleIdentifierForIdentifier(std::string_view identifier);
};
