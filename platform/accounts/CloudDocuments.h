#pragma once

#include "foundation/Object.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

    // A cloud container: its documents lie in its folder, kContainersFolder
    // of the user's Library followed by its identifier, and the applications
    // that share it are registered with it.
    static constexpr std::string_view kContainersFolder = "Cloud Documents";
    struct Container {
        std::string identifier;
        std::vector<std::string> bundleIdentifiers;
    };
    // Makes the container known, or changes the applications that share it.
    void registerContainer(const std::string& identifier, std::vector<std::string> bundleIdentifiers);
    // The known container whose folder holds the document at the file URL;
    // none for a document outside every container.
    std::optional<Container> containerForURL(const std::string& url) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, std::string>> _added;
    std::vector<Container> _containers;
};
