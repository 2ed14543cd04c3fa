#include "icons/KSIconStrings.h"

#include "foundation/FileManager.h"
#include "sillwork/SWBundle.h"
#include "simulator/ResourceDirectory.h"

#include <array>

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
    return bundle ? bundle->localizedStringForKeyValueTable(key, {}, table) : std::string(key);
}

std::string KSIconStringWithName(std::string_view format, std::string_view name) {
    constexpr std::array<std::string_view, 2> kPlaceholders = {"%@", "%1$@"};
    std::string text;
    bool filled = false;
    std::size_t position = 0;
    while (position < format.size()) {
        const std::string_view rest = format.substr(position);
        if (rest.starts_with("%%")) {
            text += '%';
            position += 2;
            continue;
        }
        bool replaced = false;
        for (const std::string_view placeholder : kPlaceholders) {
            if (!filled && rest.starts_with(placeholder)) {
                text += name;
                position += placeholder.size();
                filled = replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += format[position++];
        }
    }
    return text;
}
