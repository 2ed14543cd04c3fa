/*
 * Reduces a language tag to its lower-case base and looks it up in a fixed table; the
 * application's direction applies this to the first preferred language.
 */
#include "toolkit/TKLayoutDirection.h"

#include "foundation/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// Base languages written right to left.
constexpr std::array<std::string_view, 11> kRightToLeftLanguages{
    "ar", "arc", "ckb", "dv", "fa", "he", "iw", "ps", "sd", "ur", "yi",
};

} // namespace

TKUserInterfaceLayoutDirection TKLayoutDirectionForLanguage(std::string_view language) {
    // "he-IL" is cut at 2 to "he". Without a separator find_first_of gives npos and substr keeps
    // the whole tag; an empty tag matches nothing and reads left to right.
    const std::size_t end = language.find_first_of("-_");
    std::string base(language.substr(0, end));
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool rightToLeft =
        std::find(kRightToLeftLanguages.begin(), kRightToLeftLanguages.end(), base) != kRightToLeftLanguages.end();
    return rightToLeft ? TKUserInterfaceLayoutDirection::RightToLeft : TKUserInterfaceLayoutDirection::LeftToRight;
}

TKUserInterfaceLayoutDirection TKApplicationUserInterfaceLayoutDirection() {
    const std::vector<std::string> languages = Locale::preferredLanguages();
    return languages.empty() ? TKUserInterfaceLayoutDirection::LeftToRight
                             : TKLayoutDirectionForLanguage(languages.front());
}
