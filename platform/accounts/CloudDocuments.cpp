/*
 * Records which outside documents were given to which application, and finds the registered
 * container that a file URL falls in. Adding a document checks the request and notes the pair; no
 * file is copied or moved. The lookup works on the text of the path, so a container must be
 * registered before its documents are matched. One mutex guards both lists.
 */
#include "accounts/CloudDocuments.h"

#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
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
    // Duplicates are kept: adding the same URL twice for one application gives two entries.
    _added.emplace_back(bundleIdentifier, url);
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> CloudDocuments::addedDocuments() const {
    std::lock_guard lock(_mutex);
    return _added;
}

void CloudDocuments::registerContainer(const std::string& identifier, std::vector<std::string> bundleIdentifiers) {
    std::lock_guard lock(_mutex);
    // Identifiers stay unique in the list: registering a known one replaces its applications
    // rather than merging them.
    const auto known = std::ranges::find(_containers, identifier, &Container::identifier);
    if (known != _containers.end()) {
        known->bundleIdentifiers = std::move(bundleIdentifiers);
    } else {
        _containers.push_back(Container{identifier, std::move(bundleIdentifiers)});
    }
}

std::optional<CloudDocuments::Container> CloudDocuments::containerForURL(const std::string& url) const {
    if (!url.starts_with(kFileScheme)) {
        return std::nullopt;
    }
    const std::string path = url.substr(kFileScheme.size());
    // The closing slash keeps a sibling folder such as "Cloud Documents Old" from passing the
    // prefix test.
    const std::string containers =
        FileManager::join(FileManager::libraryDirectory(), std::string(kContainersFolder)) + "/";
    if (!path.starts_with(containers)) {
        return std::nullopt;
    }
    const std::string rest = path.substr(containers.size());
    // For a rest of "abc/notes/a.txt" the slash is at 3 and the identifier is "abc". With no
    // slash, find gives npos and substr takes the whole rest, so the URL of the container's folder
    // itself matches too.
    const std::string identifier = rest.substr(0, rest.find('/'));
    std::lock_guard lock(_mutex);
    const auto known = std::ranges::find(_containers, identifier, &Container::identifier);
    if (known == _containers.end()) {
        return std::nullopt;
    }
    return *known;
}
