#include "accounts/CloudDocuments.h"

#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"

#include <string_view>

namespace {

constexpr std::string_view kFileScheme = "file://";

} // namespace

std::shared_ptr<CloudDocuments> CloudDocuments::sharedInstance() {
    return SharedInstance<CloudDocuments>::get([] { return std::make_shared<CloudDocuments>(); });
}

std::optional<std::string>
CloudDocuments::addExternalDocumentAtURLToApplicationWithBundleIdentifier(const std::string& url,
                                                                       const std::string& bundleIdentifier) {
    if (bundleIdentifier.empty()) {
        return "no application to add the document to";
    }
    if (!url.starts_with(kFileScheme)) {
        return "not a file URL: " + url;
    }
    const std::string path = url.substr(kFileScheme.size());
    if (!FileManager::fileExists(path)) {
        return "no document at " + path;
    }
    std::lock_guard lock(_mutex);
    _added.emplace_back(bundleIdentifier, url);
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> CloudDocuments::addedDocuments() const {
    std::lock_guard lock(_mutex);
    return _added;
}
