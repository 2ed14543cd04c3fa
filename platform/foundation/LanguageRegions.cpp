#include "foundation/LanguageRegions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

struct RegionLanguages {
    std::string_view region;
    std::vector<std::string> languages;
};

const std::vector<RegionLanguages>& regionTable() {
    static const std::vector<RegionLanguages> table = {
        {"AR", {"es"}},
        {"AT", {"de"}},
        {"AU", {"en"}},
        {"BE", {"nl", "fr", "de"}},
        {"BR", {"pt"}},
        {"CA", {"en", "fr"}},
        {"CH", {"de", "fr", "it"}},
        {"CL", {"es"}},
        {"CN", {"zh-Hans"}},
        {"CO", {"es"}},
        {"DE", {"de"}},
        {"DK", {"da"}},
        {"ES", {"es", "ca"}},
        {"FI", {"fi", "sv"}},
        {"FR", {"fr"}},
        {"GB", {"en", "cy"}},
        {"GR", {"el"}},
        {"HK", {"zh-Hant", "en"}},
        {"IE", {"en", "ga"}},
        {"IN", {"hi", "en"}},
        {"IT", {"it"}},
        {"JP", {"ja"}},
        {"KR", {"ko"}},
        {"MX", {"es"}},
        {"NL", {"nl"}},
        {"NO", {"nb"}},
        {"NZ", {"en"}},
        {"PL", {"pl"}},
        {"PT", {"pt"}},
        {"RU", {"ru"}},
        {"SE", {"sv"}},
        {"TR", {"tr"}},
        {"TW", {"zh-Hant"}},
        {"US", {"en", "es"}},
    };
    return table;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kParentLocales = {{
    {"en-AU", "en-GB"},
    {"en-IE", "en-GB"},
    {"en-IN", "en-GB"},
    {"en-NZ", "en-GB"},
    {"es-AR", "es-419"},
    {"es-CL", "es-419"},
    {"es-CO", "es-419"},
    {"es-MX", "es-419"},
    {"es-US", "es-419"},
    {"pt-PT", "pt"},
    {"zh-Hant-HK", "zh-Hant"},
    {"zh-HK", "zh-Hant"},
    {"zh-TW", "zh-Hant"},
    {"zh-CN", "zh-Hans"},
}};

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return result;
}

} // namespace

std::vector<std::string> LanguageRegions::preferredLanguagesForRegion(std::string_view region) {
    const std::string key = upper(region);
    for (const auto& entry : regionTable()) {
        if (entry.region == key) {
            return entry.languages;
        }
    }
    return {};
}

std::optional<std::string> LanguageRegions::parentLocaleIdentifierForIdentifier(std::string_view identifier) {
    for (const auto& [child, parent] : kParentLocales) {
        if (child == identifier) {
            return std::string(parent);
        }
    }
    return std::nullopt;
}
