/*
 * Searches the identifier's text for a named system, then falls back on its language.
 */
#include "foundation/NumberingSystem.h"

#include <string_view>

std::string NumberingSystemForLocale(const Locale& locale) {
    const std::string& identifier = locale.localeIdentifier();
    for (const std::string_view marker : {std::string_view("-u-nu-"), std::string_view("@numbers=")}) {
        if (const std::size_t at = identifier.find(marker); at != std::string::npos) {
            const std::string named = identifier.substr(at + marker.size());
            // "hi@numbers=deva;calendar=indian" gives "deva"; without a delimiter the rest is
            // taken whole. An empty name falls through to the next marker, then to the language.
            const std::string system = named.substr(0, named.find_first_of("-_;@"));
            if (!system.empty()) {
                return system;
            }
        }
    }
    const std::string language = identifier.substr(0, identifier.find_first_of("-_@"));
    if (language == "ar") {
        return "arab";
    }
    if (language == "fa") {
        return "arabext";
    }
    return "latn";
}
