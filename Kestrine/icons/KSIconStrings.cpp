/*
 * Looks up strings in the shell's bundle and fills names into formats. Lookups fall back to the
 * key when there is no bundle; formatting is a plain left-to-right scan that never hands the
 * format to a printf-style function.
 */
#include "icons/KSIconStrings.h"

#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"
#include "sillwork/SWBundle.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kShellBundleName = "Kestrine";

// The shell's bundle, looked for on every call: the resources folder is a
// setting of the environment that tests change.
std::shared_ptr<SWBundle> shellBundle() {
    const auto resources = ResourceDirectory::path();
    return resources ? SWBundle::bundleWithPath(FileManager::join(*resources, std::string(kShellBundleName)))
                     : nullptr;
}

} // namespace

std::string KSIconLocalizedString(std::string_view key) {
    return KSIconLocalizedStringFromTable(key, KSIconStringTable);
}

std::string KSIconLocalizedStringFromTable(std::string_view key, std::string_view table) {
    const auto bundle = shellBundle();
    // The empty second argument is the value slot of the lookup.
    return bundle ? bundle->localizedStringForKeyValueTable(key, {}, table) : std::string(key);
}

std::string KSIconStringWithName(std::string_view format, std::string_view name) {
    return KSIconStringWithNames(format, {name});
}

std::string KSIconStringWithNames(std::string_view format, std::initializer_list<std::string_view> names) {
    const std::vector<std::string_view> arguments(names);
    std::string text;
    std::size_t next = 0;
    std::size_t position = 0;
    while (position < format.size()) {
        const std::string_view rest = format.substr(position);
        // Tested before the placeholders, so "%%@" gives "%@" as text and uses up no name.
        if (rest.starts_with("%%")) {
            text += '%';
            position += 2;
            continue;
        }
        if (next < arguments.size()) {
            // The number must be that of the next name: with "3" and "7", "%@ of %2$@" becomes "3
            // of 7", while a leading "%2$@" stays as written.
            const std::string numbered = "%" + std::to_string(next + 1) + "$@";
            const std::string_view placeholder = rest.starts_with("%@")       ? std::string_view("%@")
                                                 : rest.starts_with(numbered) ? std::string_view(numbered)
                                                                              : std::string_view();
            if (!placeholder.empty()) {
                // Inserted names are not scanned again, so a "%@" inside a name stays text.
                text += arguments[next++];
                position += placeholder.size();
                continue;
            }
        }
        text += format[position++];
    }
    return text;
}
