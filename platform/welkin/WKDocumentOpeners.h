#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WKApplicationInfo;
class WKApplicationLibrary;

// The info-dictionary key of the documents an application opens: an array of
// dictionaries, each with "ContentTypes", an array of type identifiers.
inline constexpr std::string_view WKDocumentTypesKey = "TKDocumentTypes";
inline constexpr std::string_view WKDocumentContentTypesKey = "ContentTypes";

// The installed applications of the library that say they open a document of
// the type of the file at `path` (by its extension), in the order they were
// installed; none for a file of no known type. Safe from any thread.
std::vector<std::shared_ptr<WKApplicationInfo>>
WKApplicationsForOpeningDocumentAtPath(const WKApplicationLibrary& library, const std::string& path);
