/*
 * Cuts the fragment off a URL, then walks its query items from left to right and returns the first
 * non-empty value under one fixed name.
 */
#include "searchui/QSUISearchResultURL.h"

namespace {

constexpr std::string_view kSearchResultDomainItem = "searchResultDomain";

} // namespace

std::optional<std::string> QSUISearchResultDomainForURL(std::string_view url) {
    url = url.substr(0, url.find('#'));
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view items = url.substr(query + 1);
    while (!items.empty()) {
        const std::size_t end = items.find('&');
        const std::string_view item = items.substr(0, end);
        const std::size_t equals = item.find('=');
        // The whole name must match, so "xsearchResultDomain=a" is passed over. An empty value is
        // too, and a later duplicate can still answer.
        if (equals != std::string_view::npos && item.substr(0, equals) == kSearchResultDomainItem &&
            equals + 1 < item.size()) {
            return std::string(item.substr(equals + 1));
        }
        items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
    }
    return std::nullopt;
}
