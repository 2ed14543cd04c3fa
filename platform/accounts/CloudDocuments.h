#pragma once

#include "foundation/Object.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The cloud-documents library: documents kept in the user's cloud
// containers. An application may be given an outside document, which it
// then opens from its own container. A singleton of the registry; safe from
// any thread.
class CloudDocuments final : public Object {
public:
    static std::shared_ptr<CloudDocuments> sharedInstance();

    // Adds the document at the file URL ("file:///...") to the container of
    // the application; the error, when the URL is no file URL, the file does
    // not exist or no application is named.
    std::optional<std::string> addExternalDocumentAtURLToApplicationWithBundleIdentifier(const std::string& url,
                                                                                        const std::string& bundleIdentifier);

    // What was added, oldest first: (bundle identifier, URL).
    std::vector<std::pair<std::string, std::string>> addedDocuments() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, std::string>> _added;
};
