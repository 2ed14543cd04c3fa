#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WKApplicationInfo;
class WKApplicationLibrary;

// The URL schemes an application declares it opens: the "BundleURLSchemes"
// strings of every entry of its info dictionary's "BundleURLTypes", in lower
// case, in the order declared.
std::vector<std::string> WKApplicationURLSchemes(const WKApplicationInfo& application);

// The installed applications of `library` that open URLs of `url`'s scheme
// (compared without regard to case), in the library's order; none for a URL
// without a scheme. Safe from any thread.
std::vector<std::shared_ptr<WKApplicationInfo>>
WKApplicationsAvailableForOpeningURL(const WKApplicationLibrary& library, std::string_view url);

// The URL to open in place of `url`: the first installed application (in the
// library's order) whose info dictionary's "BundleURLOverrides" has an entry
// whose "Prefix" begins `url` (the scheme compared without regard to case)
// rewrites that prefix to the entry's "Replacement"; else `url` itself. Safe
// from any thread.
std::string WKApplicationURLOverride(const WKApplicationLibrary& library, std::string_view url);
