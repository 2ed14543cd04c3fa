#pragma once

#include <optional>
#include <string>

// Tells the application registry that an application or a URL could not be
// opened: the URL asked for (none when an application was named) and the
// bundle identifier (none when the URL had no application). The registry
// logs it. Any thread.
void WKApplicationLibraryNoteOpenFailure(const std::optional<std::string>& url,
                                         const std::optional<std::string>& bundleIdentifier);
