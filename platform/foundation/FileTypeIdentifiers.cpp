#include "foundation/FileTypeIdentifiers.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

constexpr std::pair<std::string_view, std::string_view> kRegisteredTypes[] = {
    {"txt", "public.plain-text"}, {"text", "public.plain-text"}, {"jpg", "public.jpeg"},
    {"jpeg", "public.jpeg"},      {"png", "public.png"},         {"pdf", "public.pdf"},
    {"html", "public.html"},      {"htm", "public.html"},        {"plist", "public.property-list"},
    {"zip", "public.zip-archive"}, {"mov", "public.movie"},      {"mp3", "public.mp3"},
};

} // namespace

std::optional<std::string> FileTypePreferredIdentifierForFilenameExtension(std::string_view extension) {
    if (extension.empty() ||
        !std::ranges::all_of(extension, [](unsigned char c) { return std::isalnum(c) != 0; })) {
        return std::nullopt;
    }
    std::string lowered(extension);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [registered, identifier] : kRegisteredTypes) {
        if (registered == lowered) {
            return std::string(identifier);
        }
    }
    return "dyn.ext." + lowered;
}

std::string FileTypePathExtensionOfURL(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const auto slash = url.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? std::string() : std::string(name.substr(dot + 1));
}
