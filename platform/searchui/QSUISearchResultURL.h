#pragma once

#include <optional>
#include <string>
#include <string_view>

// The search-result domain a URL opened from a search result carries: the
// value of its "searchResultDomain" query item ("maps://open?q=x&searchResultDomain=places"
// carries "places"), percent escapes left as they are. Nothing for a URL
// without one or with an empty one.
std::optional<std::string> QSUISearchResultDomainForURL(std::string_view url);
