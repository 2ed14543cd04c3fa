/*
 * Creates uniquely named empty files and folders in the temporary folder. Both public functions
 * first turn the template into a full path pattern, a step that checks the name and makes the
 * folder, and then pass it to mkstemp or mkdtemp. Those calls rewrite the trailing XXXXXX in
 * place, so the string that held the pattern becomes the returned path.
 */
#include "sillwork/SWTemporaryFiles.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

Logger& SWLogTemporaryFiles() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "TemporaryFiles");
    return logger;
}

// The full path pattern for `nameTemplate`, or nothing (logged) when it is refused.
std::optional<std::string> pathTemplateFor(std::string_view nameTemplate) {
    std::string name(nameTemplate);
    // A slash could place the item in another folder, and an embedded NUL would make the C calls
    // see a shorter path than the string holds. "b.XXXXXX" passes, "a/b.XXXXXX" is refused.
    if (!name.ends_with("XXXXXX") || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
        SWLogTemporaryFiles().error("Refusing temporary name template \"%{public}s\": expected a name ending in XXXXXX",
                                    name);
        return std::nullopt;
    }
    std::string folder = FileManager::temporaryDirectory();
    if (auto error = FileManager::createDirectory(folder)) {
        SWLogTemporaryFiles().error("Cannot make the temporary folder %{public}s: %{public}s", folder, *error);
        return std::nullopt;
    }
    return FileManager::join(folder, name);
}

} // namespace

std::optional<std::string> SWCreateTemporaryFileWithTemplate(std::string_view nameTemplate) {
    std::optional<std::string> path = pathTemplateFor(nameTemplate);
    if (!path) {
        return std::nullopt;
    }
    // Creates and opens the file in one step. Only the path is wanted, so the descriptor is closed
    // below; kept open, it would leak one per call.
    int descriptor = ::mkstemp(path->data());
    if (descriptor < 0) {
        SWLogTemporaryFiles().error("Cannot make a temporary file from %{public}s: %{public}s", *path,
                                    std::strerror(errno));
        return std::nullopt;
    }
    ::close(descriptor);
    return path;
}

std::optional<std::string> SWCreateTemporaryDirectoryWithTemplate(std::string_view nameTemplate) {
    std::optional<std::string> path = pathTemplateFor(nameTemplate);
    if (!path) {
        return std::nullopt;
    }
    if (!::mkdtemp(path->data())) {
        SWLogTemporaryFiles().error("Cannot make a temporary folder from %{public}s: %{public}s", *path,
                                    std::strerror(errno));
        return std::nullopt;
    }
    return path;
}
