/*
 * Logs a failed opening to the application library's log, writing "(none)" for whichever of the
 * two values is absent.
 */
#include "welkin/WKOpenApplicationFailure.h"

#include "welkin/WKApplicationLibrary.h"

void WKApplicationLibraryNoteOpenFailure(const std::optional<std::string>& url,
                                         const std::optional<std::string>& bundleIdentifier) {
    WKLogAppLibrary().info("Opening failed: URL %{public}@, bundle identifier %{public}@", url.value_or("(none)"),
                           bundleIdentifier.value_or("(none)"));
}
