/*
 * Finds which installed applications open a URL, and rewrites a URL that one of them overrides,
 * from what their info dictionaries declare. Both lookups walk the library anew at each call and
 * keep nothing between calls. Entries of the wrong type are skipped, so a malformed declaration
 * does not hide the well-formed ones beside it.
 */
#include "welkin/WKApplicationURLHandlers.h"

#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowercased(std::string_view text) {
    std::string lower(text);
    // Taking the character as unsigned matters: std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Whether `url` begins with `prefix`, the scheme (up to the first colon)
// compared without regard to case and the rest exactly.
bool beginsWith(std::string_view url, std::string_view prefix) {
    // An empty prefix matches nothing; otherwise it would rewrite whatever URL came in.
    if (prefix.empty() || url.size() < prefix.size()) {
        return false;
    }
    const std::size_t colon = prefix.find(':');
    const std::size_t schemeLength = colon == std::string_view::npos ? 0 : colon;
    return lowercased(url.substr(0, schemeLength)) == lowercased(prefix.substr(0, schemeLength)) &&
           url.substr(schemeLength, prefix.size() - schemeLength) == prefix.substr(schemeLength);
}

} // namespace

std::vector<std::string> WKApplicationURLSchemes(const WKApplicationInfo& application) {
    std::vector<std::string> schemes;
    const Value& types = application.infoDictionary()["BundleURLTypes"];
    for (const Value& type : types.isArray() ? types.arrayValue() : Value::Array{}) {
        const Value& list = type.isDictionary() ? type["BundleURLSchemes"] : Value::null();
        for (const Value& scheme : list.isArray() ? list.arrayValue() : Value::Array{}) {
            if (scheme.isString() && !scheme.stringValue().empty()) {
                schemes.push_back(lowercased(scheme.stringValue()));
            }
        }
    }
    return schemes;
}

std::vector<std::shared_ptr<WKApplicationInfo>>
WKApplicationsAvailableForOpeningURL(const WKApplicationLibrary& library, std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    const std::string scheme = lowercased(url.substr(0, colon));
    std::vector<std::shared_ptr<WKApplicationInfo>> handlers;
    for (const auto& application : library.allInstalledApplications()) {
        const std::vector<std::string> schemes = WKApplicationURLSchemes(*application);
        // An application that declares the scheme twice is still added once.
        if (std::find(schemes.begin(), schemes.end(), scheme) != schemes.end()) {
            handlers.push_back(application);
        }
    }
    return handlers;
}

std::string WKApplicationURLOverride(const WKApplicationLibrary& library, std::string_view url) {
    for (const auto& application : library.allInstalledApplications()) {
        const Value& overrides = application->infoDictionary()["BundleURLOverrides"];
        for (const Value& entry : overrides.isArray() ? overrides.arrayValue() : Value::Array{}) {
            const Value& prefix = entry.isDictionary() ? entry["Prefix"] : Value::null();
            const Value& replacement = entry.isDictionary() ? entry["Replacement"] : Value::null();
            if (prefix.isString() && replacement.isString() && beginsWith(url, prefix.stringValue())) {
                return replacement.stringValue() + std::string(url.substr(prefix.stringValue().size()));
            }
        }
    }
    return std::string(url);
}
