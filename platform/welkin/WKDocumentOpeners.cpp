/*
 * Finds the type identifier of a file from its extension, then filters the library's installed
 * applications by the content types their info dictionaries declare.
 */
#include "welkin/WKDocumentOpeners.h"

#include "foundation/FileTypeIdentifiers.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include <algorithm>
#include <iterator>

namespace {

// Compares identifiers for equality only, so declaring a broader type does not match a file of a
// narrower one. A missing or non-array entry counts as opening nothing, and one matching document
// type is enough.
bool opensType(const WKApplicationInfo& application, const std::string& type) {
    const Value& documentTypes = application.infoDictionary()[WKDocumentTypesKey];
    if (!documentTypes.isArray()) {
        return false;
    }
    return std::ranges::any_of(documentTypes.arrayValue(), [&](const Value& documentType) {
        const Value& contentTypes = documentType[WKDocumentContentTypesKey];
        return contentTypes.isArray() &&
               std::ranges::any_of(contentTypes.arrayValue(),
                                   [&](const Value& contentType) { return contentType.asString() == type; });
    });
}

} // namespace

std::vector<std::shared_ptr<WKApplicationInfo>>
WKApplicationsForOpeningDocumentAtPath(const WKApplicationLibrary& library, const std::string& path) {
    std::vector<std::shared_ptr<WKApplicationInfo>> openers;
    const auto type = FileTypePreferredIdentifierForFilenameExtension(FileTypePathExtensionOfURL(path));
    // An extension without a known type ends here with an empty result, before the filter
    // dereferences `type`.
    if (!type) {
        return openers;
    }
    std::ranges::copy_if(library.allInstalledApplications(), std::back_inserter(openers),
                         [&](const auto& application) { return opensType(*application, *type); });
    return openers;
}
