#include "toolkit/TKApplicationRestoration.h"

#include "foundation/FileManager.h"

namespace {

// The saved-state folder of the application, or nothing when the bundle
// identifier cannot name a folder or there is no data container.
std::optional<std::string> savedStatePath(const std::string& bundleIdentifier, const std::string& dataContainerPath) {
    if (bundleIdentifier.empty() || bundleIdentifier == "." || bundleIdentifier == ".." ||
        bundleIdentifier.find('/') != std::string::npos || dataContainerPath.empty() ||
        !FileManager::isDirectory(dataContainerPath)) {
        return std::nullopt;
    }
    return FileManager::join(
        FileManager::join(FileManager::join(dataContainerPath, "Library"), "Saved Application State"),
        bundleIdentifier + ".savedState");
}

} // namespace

bool TKApplicationCheckSavedRestorationState(const std::string& bundleIdentifier,
                                             const std::string& dataContainerPath, bool* hasSavedState) {
    const std::optional<std::string> savedState = savedStatePath(bundleIdentifier, dataContainerPath);
    if (!hasSavedState || !savedState) {
        return false;
    }
    *hasSavedState = FileManager::isDirectory(*savedState);
    return true;
}

bool TKApplicationDeleteRestorationArchive(const std::string& bundleIdentifier, const std::string& dataContainerPath) {
    const std::optional<std::string> savedState = savedStatePath(bundleIdentifier, dataContainerPath);
    if (!savedState || !FileManager::isDirectory(*savedState)) {
        return false;
    }
    return !FileManager::removeItem(*savedState);
}
